#pragma once

#include "engine/Engine.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The `ovel` command without its process: arguments, an input descriptor and
// output streams in, exit status out, so that main() only finds the locale
// and the streams.
namespace ovel::cli {

enum ExitStatus { Success = 0, Failure = 1, UsageError = 2 };

// What the command takes from its process's locale.
struct Environment
{
    engine::Separators separators; // the numeric locale's, UTF-8
    std::string charset = "UTF-8"; // LC_CTYPE's set: arguments and input come in it, output goes out in it
    bool outputIsTerminal = false; // flush after every input line
};

// Runs the command line (arguments after the program name). Values come from
// the arguments, or one per line from `input` when none is given; listings
// and number texts go to `out`, messages (each starting with "ovel: ") to
// `err`. Returns the exit status: 0, 1 when something failed (a value that
// is not a number, overflow, a file that cannot be measured, an input line
// in error), 2 on a usage error. The first write to `out` that fails ends
// the run at once with "ovel: write error: <reason>" and 1.
int run(const std::vector<std::string_view> &arguments, const Environment &environment, int input,
        std::FILE *out, std::FILE *err);

} // namespace ovel::cli
