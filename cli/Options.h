#pragma once

#include "cli/FieldList.h"

#include "engine/Engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The command line of `ovel` read into what it asks for. GNU's rules: long
// options by any prefix that names one alone, a value after "=" or as the
// next argument, -h, and "--" to end the options.
namespace ovel::cli {

// What a command line asks for, checked for options that exclude or need
// each other. Views point into the arguments it was read from.
struct Request
{
    bool fixedFormat = true;
    std::optional<bool> formatOption; // remembered to reject --fixed with --general
    std::optional<engine::UnitSystem> systemOption; // --si or --iec, remembered to reject both
    engine::UnitSystem listed = engine::UnitSystem::Binary; // the system listings count in
    std::optional<std::string> decimalOption;   // as given, in the locale's set
    std::optional<std::string> thousandsOption;
    std::optional<std::string_view> toOption;
    int toUnit = -1;
    engine::UnitSystem toSystem = engine::UnitSystem::Binary;
    std::optional<std::string_view> fieldOption;
    std::optional<FieldList> fields; // none converts whole lines
    std::optional<std::string_view> paddingOption;
    long long padding = 0; // the width of a --to number: > 0 aligned right, < 0 left
    std::optional<std::string_view> delimiterOption;
    std::optional<std::string_view> headerOption; // "" for --header alone
    unsigned long long headerLines = 0;
    bool files = false;
    bool versionInfo = false;
    bool help = false;
    bool version = false;
    bool lineBuffered = false;
    std::vector<std::string_view> operands; // VALUE [UNIT], the paths, or the file to describe
};

// The request that the arguments after the program name make, or the usage
// error that they make instead: a message for "ovel: " to precede, which
// shows the text at fault printable() with `utf8`. The first of --help and
// --version ends the reading, and then nothing more is checked.
std::variant<Request, std::string> readArguments(const std::vector<std::string_view> &arguments, bool utf8);

} // namespace ovel::cli
