#pragma once

#include "Engine.h"

#include <string>
#include <string_view>
#include <vector>

// The `ovel` command without its process: arguments in, texts and exit status
// out, so that main() only deals with the locale and the streams.
namespace ovel::cli {

enum ExitStatus { Success = 0, Failure = 1, UsageError = 2 };

struct Outcome
{
    int status = Success;
    std::string out; // for standard output
    std::string err; // for standard error
};

// Runs the command line (arguments after the program name); the separators
// are the user's locale ones, which options may override.
Outcome run(const std::vector<std::string_view> &arguments,
            const engine::Separators &localeSeparators);

// The unit index a UNIT argument names (selector text, row-label symbol or
// index 0..13), or -1.
int unitFromArgument(std::string_view argument);

} // namespace ovel::cli
