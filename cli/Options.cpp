/*
 * Turns the argument list into a Request or a usage message. ArgumentReader goes through the
 * arguments once, looks long names up in the LongOptions table, and lets takeOption() store what
 * each option gives, for the most part as raw text. checkRequest() runs after that loop, when the
 * options are all known; it turns the texts into a unit, a field list and counts, and tests how
 * the options fit together. Each step returns an error text or nullopt, and the first error ends
 * the reading.
 */
#include "cli/Options.h"

#include "cli/LineReader.h"
#include "cli/Printable.h"

#include "base/Words.h"
#include "engine/UnitNames.h"

#include <cctype>

namespace ovel::cli {

namespace {

using engine::UnitSystem;

// A long option, and whether it takes a value: never, always (after "="
// or as the next argument), or only after "=".
enum class OptionId {
    // A new option needs an id here, a row in LongOptions and a case in takeOption().
    DecimalSeparator, Delimiter, Field, Files, Fixed, General, Header, Help, Iec, LineBuffered,
    Padding, Si, ThousandsSeparator, To, Version, VersionInfo
};
enum class Takes { Nothing, Value, OptionalValue };
struct LongOption
{
    std::string_view name; // without "--"
    OptionId id;
    Takes takes;
};

// In the order the candidates of an ambiguous prefix are named.
constexpr LongOption LongOptions[] = {
    {"decimal-separator", OptionId::DecimalSeparator, Takes::Value},
    {"delimiter", OptionId::Delimiter, Takes::Value},
    {"field", OptionId::Field, Takes::Value},
    {"files", OptionId::Files, Takes::Nothing},
    {"fixed", OptionId::Fixed, Takes::Nothing},
    {"general", OptionId::General, Takes::Nothing},
    {"header", OptionId::Header, Takes::OptionalValue},
    {"help", OptionId::Help, Takes::Nothing},
    {"iec", OptionId::Iec, Takes::Nothing},
    {"line-buffered", OptionId::LineBuffered, Takes::Nothing},
    {"padding", OptionId::Padding, Takes::Value},
    {"si", OptionId::Si, Takes::Nothing},
    {"thousands-separator", OptionId::ThousandsSeparator, Takes::Value},
    {"to", OptionId::To, Takes::Value},
    {"version", OptionId::Version, Takes::Nothing},
    {"version-info", OptionId::VersionInfo, Takes::Nothing},
};

// The one short option, as GNU tools have it.
constexpr char HelpLetter = 'h';

// A count given to an option: decimal digits only, 1 or more, small enough
// to be a line or field number.
std::optional<unsigned long long> positiveCount(std::string_view text)
{
    // Eighteen digits make at most 999,999,999,999,999,999, which fits 64 bits, so std::stoull
    // cannot throw for overflow. Leading zeros count towards the 18.
    if (!base::isAllDigits(text) || text.size() > 18)
        return std::nullopt;
    const unsigned long long count = std::stoull(std::string(text));
    return count == 0 ? std::nullopt : std::optional(count);
}

// The option a long name (without "--") names: itself, or the one option it
// is a prefix of. Otherwise a usage error saying which.
std::variant<const LongOption *, std::string> findLongOption(std::string_view name)
{
    std::vector<const LongOption *> candidates;
    for (const LongOption &option : LongOptions) {
        // An exact name wins at once over the prefixes gathered so far. Without this, "version"
        // would be ambiguous, as it is also a prefix of "version-info".
        if (option.name == name)
            return &option;
        // An empty name, as in "--=x", is a prefix of every option; leaving it out makes it an
        // unknown option instead of an ambiguous one that lists the whole table.
        if (!name.empty() && option.name.starts_with(name))
            candidates.push_back(&option);
    }
    if (candidates.size() == 1)
        return candidates[0];
    // The empty string stands for "no such option" and a filled one for the list of candidates;
    // readArguments() words its message by that difference. "--fil" finds --files alone, while
    // "--fi" gives " --field --files --fixed".
    if (candidates.empty())
        return std::string();
    std::string names;
    for (const LongOption *candidate : candidates)
        names += " --" + std::string(candidate->name);
    return names;
}

// Reads one command line into a request. Each step gives the usage error
// that ends the reading, if there is one.
class ArgumentReader
{
public:
    explicit ArgumentReader(bool utf8) : m_utf8(utf8) {}

    std::optional<std::string> readArguments(const std::vector<std::string_view> &arguments);
    Request &request() { return m_request; }

private:
    std::string shown(std::string_view outside) const { return cli::shown(outside, m_utf8); }
    std::optional<std::string> takeOption(OptionId id, std::optional<std::string_view> value);
    std::optional<std::string> checkRequest();

    Request m_request;
    bool m_utf8;
};

std::optional<std::string> ArgumentReader::readArguments(const std::vector<std::string_view> &arguments)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded) {
            m_request.operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            // The name lies between the two dashes and the "=": in "--field=1,3" the "=" is at 7,
            // so 5 characters are taken from position 2. Without "=" it runs to the end.
            const std::string_view name = argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
            const auto found = findLongOption(name);
            if (const auto *problem = std::get_if<std::string>(&found)) {
                if (problem->empty())
                    return "unknown option " + shown(argument);
                return "option " + shown(std::string("--") + std::string(name)) + " is ambiguous; possibilities:"
                       + *problem;
            }
            const LongOption &option = *std::get<const LongOption *>(found);
            std::optional<std::string_view> value;
            if (equals != std::string_view::npos)
                value = argument.substr(equals + 1);
            if (option.takes == Takes::Nothing && value)
                return "option --" + std::string(option.name) + " takes no value";
            if (option.takes == Takes::Value && !value) {
                if (i + 1 == arguments.size())
                    return "option --" + std::string(option.name) + " needs a value";
                // The next argument is taken whatever it looks like, so "--padding -8" gets "-8"
                // as its value. Moving i on keeps the loop from reading it again as an option or
                // operand.
                value = arguments[++i];
            }
            // As the help says, a value may come as the next argument; for
            // an option whose value may be left out, only a count is one
            // (--header 2), as these options take no other operand.
            if (option.takes == Takes::OptionalValue && !value && i + 1 < arguments.size() &&
                base::isAllDigits(arguments[i + 1]))
                value = arguments[++i];
            if (std::optional<std::string> problem = takeOption(option.id, value))
                return problem;
        } else if (argument.size() >= 2 && argument[0] == '-' && std::isalpha(static_cast<unsigned char>(argument[1]))) {
            // "-" and a letter are options; "-" and a digit or "." a value.
            for (const char letter : argument.substr(1)) {
                // The whole group of letters is looked at before the loop over the arguments stops
                // for help, so "-hx" is an error about "-x" and not a request for help.
                if (letter != HelpLetter)
                    return "unknown option " + shown(std::string("-") + letter);
                m_request.help = true;
            }
        } else {
            // A lone "-" and negative numbers such as "-5" or "-.5" end up here as operands too.
            m_request.operands.push_back(argument);
        }
        // As in GNU programs, the first of --help and --version is the
        // whole command: what follows it is not read.
        if (m_request.help || m_request.version)
            break;
    }
    return checkRequest();
}

// Stores one option in the request. The cases that use *value rely on readArguments() having
// refused a Takes::Value option without a value. When such an option is repeated, the later value
// replaces the earlier one, except for --field, which is refused the second time.
std::optional<std::string> ArgumentReader::takeOption(OptionId id, std::optional<std::string_view> value)
{
    Request &request = m_request;
    switch (id) {
    case OptionId::Help: request.help = true; break;
    case OptionId::Version: request.version = true; break;
    case OptionId::VersionInfo: request.versionInfo = true; break;
    case OptionId::Files: request.files = true; break;
    case OptionId::LineBuffered: request.lineBuffered = true; break;
    case OptionId::Si:
    case OptionId::Iec: {
        const UnitSystem system = id == OptionId::Si ? UnitSystem::Decimal : UnitSystem::Iec;
        // Repeating the same option is accepted; a different one is not. The test needs
        // systemOption, because listed has a default and cannot tell whether an option was given.
        if (request.systemOption.has_value() && *request.systemOption != system)
            return "--si and --iec exclude each other";
        request.systemOption = request.listed = system;
        break;
    }
    case OptionId::Fixed:
    case OptionId::General: {
        const bool fixed = id == OptionId::Fixed;
        if (request.formatOption.has_value() && *request.formatOption != fixed)
            return "--fixed and --general exclude each other";
        request.formatOption = request.fixedFormat = fixed;
        break;
    }
    case OptionId::DecimalSeparator: request.decimalOption = std::string(*value); break;
    case OptionId::ThousandsSeparator: request.thousandsOption = std::string(*value); break;
    case OptionId::To: request.toOption = *value; break;
    case OptionId::Field:
        // As numfmt has it: one list says every field to convert.
        if (request.fieldOption)
            return "--field may be given only once; list the fields in one (--field=1,3)";
        request.fieldOption = *value;
        break;
    case OptionId::Padding: request.paddingOption = *value; break;
    case OptionId::Delimiter: request.delimiterOption = *value; break;
    // --header alone is stored as an empty text, not as nullopt, so that checkRequest() still sees
    // that the option was given.
    case OptionId::Header: request.headerOption = value.value_or(std::string_view()); break;
    }
    return std::nullopt;
}

// Checks and converts what takeOption() stored. As this happens after the last argument, the order
// of the options does not matter: "--field=1 --to=UNIT" and the reverse are judged alike.
std::optional<std::string> ArgumentReader::checkRequest()
{
    Request &request = m_request;
    // Reading stopped at this option, so the request may be half filled; the checks below could
    // complain about options that simply were not reached.
    if (request.help || request.version)
        return std::nullopt;
    const auto commands = int(request.versionInfo) + int(request.files);
    if (commands > 1)
        return "--version-info and --files exclude each other";
    if (request.versionInfo && request.operands.size() != 1)
        return "--version-info takes exactly one PATH";
    if (request.files && request.operands.empty())
        return "--files needs at least one PATH";
    // A plain conversion takes a value and a unit at most, so the message names the third operand,
    // the first one too many.
    if (!request.files && !request.versionInfo && request.operands.size() > 2)
        return "too many operands: " + shown(request.operands[2]);
    if (request.toOption) {
        // The unit is looked up only now because listed is an input to it: a --si or --iec that
        // follows --to on the command line must count as well.
        const engine::UnitChoice to = engine::unitFromArgument(base::trimmed(*request.toOption), request.listed);
        request.toUnit = to.unit;
        request.toSystem = to.system;
        if (request.toUnit < 0)
            return "unknown UNIT " + shown(*request.toOption) + " for --to; see 'ovel --help' for the units";
    }
    const bool columns = request.fieldOption || request.delimiterOption || request.headerOption;
    // This comes before the tests of the single column options, so a stray operand is reported
    // first, even when --to is missing too.
    if (columns && (commands > 0 || !request.operands.empty()))
        return "--field, --delimiter and --header read standard input; they take no VALUE or PATH";
    if (request.fieldOption) {
        auto fields = FieldList::parse(*request.fieldOption);
        if (const auto *problem = std::get_if<std::string>(&fields))
            return "--field needs a field number from 1, a list (1,3) or a range (2-3, -2, 2-, -), not "
                   + printable(*problem, m_utf8);
        if (!request.toOption)
            return "--field needs --to=UNIT: a field is replaced by one number";
        request.fields = std::get<FieldList>(std::move(fields));
    }
    // Since --field in turn needs --to, a delimiter that passes here comes with a unit as well.
    if (request.delimiterOption && !request.fieldOption)
        return "--delimiter needs --field";
    if (request.paddingOption) {
        const std::string_view width = *request.paddingOption;
        // The sign is split off because positiveCount() takes digits only. "-8" gives left and a
        // count of 8, stored as -8; "8" is stored as 8. A width of 0 is refused, which leaves 0 in
        // the request to mean no padding.
        const bool left = width.starts_with('-');
        const std::optional<unsigned long long> count = positiveCount(left ? width.substr(1) : width);
        // The upper limit of 65536 also keeps the casts to long long below within range.
        if (!count || *count > LineReader::MaxLine)
            return "--padding needs a width from 1 to " + std::to_string(LineReader::MaxLine)
                   + ", negative to align left, not " + shown(width);
        if (!request.toOption)
            return "--padding needs --to=UNIT: it pads the number of one unit";
        request.padding = left ? -static_cast<long long>(*count) : static_cast<long long>(*count);
    }
    if (request.headerOption) {
        // "--header" and "--header=" both mean one line, "--header=3" means three, and
        // "--header=0" is refused. Without the option, headerLines stays 0.
        const std::optional<unsigned long long> lines =
            request.headerOption->empty() ? 1 : positiveCount(*request.headerOption);
        if (!lines)
            return "--header needs a number of lines from 1, not " + shown(*request.headerOption);
        request.headerLines = *lines;
    }
    return std::nullopt;
}

} // namespace

std::variant<Request, std::string> readArguments(const std::vector<std::string_view> &arguments, bool utf8)
{
    ArgumentReader reader(utf8);
    if (std::optional<std::string> problem = reader.readArguments(arguments))
        return *std::move(problem);
    // The request can be moved out of the local reader because its views point into the caller's
    // argument text, not into the reader. That text has to outlive the request.
    return std::move(reader.request());
}

} // namespace ovel::cli
