#include "Command.h"

#include "VersionCommands.h"

#include "FileTotal.h"

#include <algorithm>
#include <sstream>
#include <optional>
#include <stdexcept>

namespace ovel::cli {

namespace {

using engine::Separators;
using engine::UnitCount;
using engine::Units;

struct Request
{
    bool fixedFormat = true;
    std::optional<bool> formatOption; // remembered to reject --fixed with --general
    Separators separators;
    bool files = false;
    bool versionInfo = false;
    std::vector<std::string_view> operands; // VALUE [UNIT], the paths, or the file to describe
};

std::string helpText()
{
    std::string text =
        "Usage: ovel [--fixed | --general] [--decimal-separator=C] [--thousands-separator=C]\n"
        "            [--] VALUE [UNIT]\n"
        "       ovel [--fixed | --general] [--decimal-separator=C] [--thousands-separator=C]\n"
        "            --files PATH...\n"
        "       ovel --version-info PATH\n"
        "       ovel --help | --version\n"
        "\n"
        "Lists a quantity of data in all fourteen units, bit to exabyte (each prefix\n"
        "step is 1024, a byte is eight bits), one line per unit, with \"<\" marking the\n"
        "unit that was given. Lines are right-aligned as in Pelmar Ovel's window.\n"
        "\n"
        "VALUE is read like the window's value field: an optional sign, digits with\n"
        "the decimal separator, an optional exponent (1.5E3), blanks around it. A\n"
        "VALUE starting with \"-\" is a value, not an option. A value that is zero\n"
        "prints nothing; text that is not a number counts as 0.\n"
        "\n"
        "UNIT is a name, a symbol (case-sensitive: Mb is megabit, MB megabyte) or an\n"
        "index; the default is byte.\n";
    for (int i = 0; i < UnitCount / 2; ++i) {
        const auto cell = [](int index) {
            std::string c = "  " + std::to_string(index);
            c.resize(6, ' ');
            c += Units[std::size_t(index)].selectorText;
            c.resize(16, ' ');
            c += engine::unitSymbol(Units[std::size_t(index)]);
            return c;
        };
        std::string row = cell(i);
        row.resize(24, ' ');
        text += row + cell(i + UnitCount / 2) + "\n";
    }
    text +=
        "\n"
        "Options:\n"
        "  --fixed                  grouped numbers with two decimals (the default)\n"
        "  --general                at most 15 significant digits, no grouping\n"
        "  --decimal-separator=C    the decimal separator (default: the locale's)\n"
        "  --thousands-separator=C  the grouping separator (default: the locale's);\n"
        "                           empty for no grouping\n"
        "  --files PATH...          list the total size of the files, in bytes\n"
        "  --help                   show this help and exit\n"
        "  --version                print the version and exit\n"
        "  --version-info PATH      print the version record of any file, one\n"
        "                           \"Field: value\" line per field\n"
        "\n"
        "Exit status: 0 when the listing (or nothing, for zero or a text that is not\n"
        "a number) was printed, 1 on overflow or a file that cannot be opened, 2 on\n"
        "a usage error.\n";
    return text;
}

Outcome usageError(const std::string &message)
{
    return {UsageError, "", "ovel: " + message + "\nTry 'ovel --help' for more information.\n"};
}

// Messages end in a full stop unless they already end in a character that
// sorts before or at it, such as "!" or ")".
std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

// The argument as it can be shown on one line: control bytes escaped.
std::string printable(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += Hex[byte >> 4];
            shown += Hex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Characters, not bytes, decide the padding: separators may be multi-byte.
std::size_t displayWidth(std::string_view utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The separator option's text, or an error message.
std::optional<std::string> separatorOption(std::string_view argument, std::string_view name,
                                           std::string &value)
{
    value = std::string(argument.substr(name.size() + 1));
    if (!value.empty() && !engine::isOneCharacter(value))
        return std::string(name) + " takes one character, or nothing";
    return std::nullopt;
}

// Reads the arguments into a request. Commands that end here (help, version,
// version info, usage errors) give their outcome at once; nullopt means the
// request still has a listing to make.
std::optional<Outcome> readArguments(const std::vector<std::string_view> &arguments,
                                     Request &request)
{
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (request.files || optionsEnded || !argument.starts_with("--")) {
            request.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            return Outcome{Success, helpText(), ""};
        } else if (argument == "--version") {
            std::ostringstream out, err;
            const int status = printOwnVersion(out, err);
            return Outcome{status, out.str(), err.str()};
        } else if (argument == "--version-info") {
            request.versionInfo = true;
        } else if (argument == "--fixed" || argument == "--general") {
            const bool fixed = argument == "--fixed";
            if (request.formatOption.has_value() && *request.formatOption != fixed)
                return usageError("--fixed and --general exclude each other");
            request.formatOption = request.fixedFormat = fixed;
        } else if (argument.starts_with("--decimal-separator=")) {
            if (auto error = separatorOption(argument, "--decimal-separator", request.separators.decimal))
                return usageError(*error);
        } else if (argument.starts_with("--thousands-separator=")) {
            if (auto error = separatorOption(argument, "--thousands-separator", request.separators.thousands))
                return usageError(*error);
        } else if (argument == "--files") {
            if (!request.operands.empty())
                return usageError("--files takes paths, not a VALUE");
            request.files = true;
        } else if (argument == "--decimal-separator" || argument == "--thousands-separator") {
            return usageError(std::string(argument) + " needs its character after \"=\"");
        } else {
            return usageError("unknown option \"" + printable(argument) + "\"");
        }
    }
    if (request.versionInfo) {
        if (request.files || request.operands.size() != 1)
            return usageError("--version-info takes exactly one PATH");
        std::ostringstream out;
        return Outcome{printVersionInfo(std::string(request.operands[0]), out), out.str(), ""};
    }
    if (request.files) {
        if (request.operands.empty())
            return usageError("--files needs at least one PATH");
    } else if (request.operands.empty()) {
        return usageError("missing VALUE");
    } else if (request.operands.size() > 2) {
        return usageError("too many arguments: \"" + printable(request.operands[2]) + "\"");
    }
    return std::nullopt;
}

} // namespace

int unitFromArgument(std::string_view argument)
{
    for (int i = 0; i < UnitCount; ++i) {
        const engine::Unit &unit = Units[std::size_t(i)];
        if (argument == unit.selectorText || argument == engine::unitSymbol(unit))
            return i;
    }
    if (!argument.empty() && argument.size() <= 2
        && std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int index = std::stoi(std::string(argument));
        if (index < UnitCount)
            return index;
    }
    return -1;
}

Outcome run(const std::vector<std::string_view> &arguments, const Separators &localeSeparators)
{
    Request request;
    request.separators = localeSeparators;
    if (std::optional<Outcome> early = readArguments(arguments, request))
        return *early;

    std::string valueText;
    int unit = 7; // byte
    if (request.files) {
        const std::vector<std::string> paths(request.operands.begin(), request.operands.end());
        try {
            valueText = std::to_string(engine::fileSizeTotal(paths));
        } catch (const std::exception &error) {
            return {Failure, "", withFullStop(error.what()) + "\n"};
        }
    } else {
        valueText = request.operands[0];
        if (request.operands.size() == 2) {
            unit = unitFromArgument(request.operands[1]);
            if (unit < 0)
                return usageError("unknown UNIT \"" + printable(request.operands[1])
                                  + "\"; see 'ovel --help' for the units");
        }
    }

    const std::optional<long double> value =
        engine::parseValue(valueText, request.separators.decimal);
    if (!value)
        return {Success, "", "ovel: \"" + printable(valueText) + "\" is not a number; it counts as 0.\n"};

    std::vector<std::string> lines;
    try {
        lines = engine::listing(*value, unit, request.fixedFormat, request.separators);
    } catch (const std::overflow_error &error) {
        return {Failure, "", withFullStop(error.what()) + "\n"};
    }

    std::size_t width = 0;
    for (const std::string &line : lines)
        width = std::max(width, displayWidth(line));
    Outcome outcome;
    for (const std::string &line : lines) {
        outcome.out.append(width - displayWidth(line), ' ');
        outcome.out += line;
        outcome.out += '\n';
    }
    return outcome;
}

} // namespace ovel::cli
