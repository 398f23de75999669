#include "cli/Command.h"

#include "cli/FieldList.h"
#include "cli/LineReader.h"
#include "cli/Printable.h"
#include "cli/VersionCommands.h"

#include "base/Contact.h"
#include "base/Messages.h"
#include "base/Product.h"
#include "base/Utf8.h"
#include "engine/FileTotal.h"
#include "engine/GroupedValue.h"
#include "engine/LocaleCharset.h"
#include "engine/NumericLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <variant>

#include <stdio_ext.h>

namespace ovel::cli {

namespace {

using engine::LocaleCharset;
using engine::Separators;
using engine::UnitCount;
using engine::Units;
using engine::UnitSystem;

// A long option, and whether it takes a value: never, always (after "="
// or as the next argument), or only after "=".
enum class OptionId {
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

struct Request
{
    bool fixedFormat = true;
    std::optional<bool> formatOption; // remembered to reject --fixed with --general
    std::optional<UnitSystem> systemOption; // --si or --iec, remembered to reject both
    UnitSystem listed = UnitSystem::Binary; // the system listings count in
    std::optional<std::string> decimalOption;   // as given, in the locale's set
    std::optional<std::string> thousandsOption;
    std::optional<std::string_view> toOption;
    int toUnit = -1;
    UnitSystem toSystem = UnitSystem::Binary;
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

// The examples of the help, run as they stand by the tests: a line "  $ "
// is a command, the lines under it what it prints in the C locale (none: a
// listing too long to show).
constexpr std::string_view Examples =
    "Examples (output as in the C locale):\n"
    "  $ ovel 1536 KB\n"
    "  $ ovel --general 1.5GB\n"
    "  $ ovel --to=MB 1536 KB\n"
    "  1.50\n"
    "  $ ovel --to MB 1536KB\n"
    "  1.50\n"
    "  $ ovel --general --to=b 10Gb\n"
    "  10737418240\n"
    "  $ ovel --to=B 3kilobyte\n"
    "  3072.00\n"
    "  $ ovel --decimal-separator=, --to=KB 1,5MB\n"
    "  1536,00\n"
    "  $ printf '1.5GB\\n10 Gb\\n' | ovel --to=MB\n"
    "  1536.00\n"
    "  1280.00\n"
    "  $ printf 'size name\\n1572864 a.iso\\n' | ovel --header --to=MB --field=1\n"
    "  size name\n"
    "  1.50 a.iso\n"
    "  $ printf 'disk.img 1536 KB\\n' | ovel --to=MB --field=2\n"
    "  disk.img 1.50 MB\n"
    "  $ printf '512\\tx\\n1048576\\ty\\n' | ovel --to=KB --field=1 --padding=8\n"
    "      0.50\tx\n"
    "   1024.00\ty\n"
    "  $ printf 'a.iso,1536 KB\\r\\n' | ovel --to=MB --field=2 --delimiter=, | od -c\n"
    "  0000000   a   .   i   s   o   ,   1   .   5   0  \\r  \\n\n"
    "  0000014\n"
    "  $ ovel --si --to=MB 1.5GB\n"
    "  1500.00\n"
    "  $ ovel --si --to=GiB 500GB\n"
    "  465.66\n"
    "  $ ovel --to=KiB 1MB\n"
    "  1024.00\n"
    "  $ ovel --to=MB 1536 KiB\n"
    "  1.50\n"
    "  $ ovel --iec 1.5GB\n"
    "  $ ovel --files --to=B -- /etc/passwd\n";

// The longest unit name: "kilobyte", "kibibyte" and their kind.
constexpr std::size_t MaxUnitName = 8;

// A name a unit goes by: its row, and whether it is an IEC name, which
// steps by 1024 whatever the listing counts in.
struct UnitName
{
    std::string_view name;
    int unit;
    bool iec;
};

// Every name a unit goes by, the binary table's symbols and names first,
// then the IEC table's, then the SI symbols (kB, kbit .. Ebit; the other SI
// symbols are binary ones too) and kb for the kilobit. A name that comes
// twice reads as its first.
constexpr std::array<UnitName, 5 * UnitCount + 1> UnitNames = [] {
    std::array<UnitName, 5 * UnitCount + 1> names{};
    std::size_t n = 0;
    for (const auto &[table, iec] : {std::pair{&Units, false}, std::pair{&engine::IecUnits, true}}) {
        for (int i = 0; i < UnitCount; ++i)
            names[n++] = {engine::unitSymbol((*table)[std::size_t(i)]), i, iec};
        for (int i = 0; i < UnitCount; ++i)
            names[n++] = {(*table)[std::size_t(i)].selectorText, i, iec};
    }
    for (int i = 0; i < UnitCount; ++i)
        names[n++] = {engine::unitSymbol(engine::DecimalUnits[std::size_t(i)]), i, false};
    names[n++] = {"kb", 1, false};
    return names;
}();

// The unit a name (selector text or symbol of any system) stands for in a
// listing in `listed`, or unit -1.
UnitChoice unitFromName(std::string_view name, UnitSystem listed)
{
    if (name.empty() || name.size() > MaxUnitName)
        return {};
    // Names are a few letters: compared here, byte by byte, as a library
    // call for each would cost more than the comparison.
    const auto sameName = [name](std::string_view candidate) {
        if (candidate.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (candidate[i] != name[i])
                return false;
        return true;
    };
    for (const UnitName &candidate : UnitNames) {
        if (sameName(candidate.name)) {
            if (candidate.iec)
                return {UnitSystem::Iec, candidate.unit};
            return {listed == UnitSystem::Decimal ? UnitSystem::Decimal : UnitSystem::Binary, candidate.unit};
        }
    }
    return {};
}

// "line N: " before a message about input line N; nothing for 0.
std::string lineLabel(unsigned long long number)
{
    return number == 0 ? std::string() : "line " + std::to_string(number) + ": ";
}

using base::withFullStop;

// Characters, not bytes, decide the padding: separators may be multi-byte.
std::size_t displayWidth(std::string_view utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// What parts words and surrounds values: blanks and tabs. Tested by hand
// rather than with find_first_of, which costs a library call a character.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first position from `from` on whose character is (or is not) a blank;
// the text's size when there is none.
std::size_t findBlank(std::string_view text, std::size_t from, bool blank = true)
{
    while (from < text.size() && isBlank(text[from]) != blank)
        ++from;
    return from;
}

// The text without blanks or tabs around it, nor the CR a CRLF line ends in.
std::string_view trimmed(std::string_view text)
{
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\r')
        --end;
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    const std::size_t begin = findBlank(text.substr(0, end), 0, false);
    return text.substr(begin, end - begin);
}

// quantityFromText() of a text with nothing around it to trim.
std::optional<Quantity> quantityOfWord(std::string_view text, std::string_view decimalSeparator, bool &beyondRange,
                                       UnitSystem listed)
{
    beyondRange = false;
    bool tooLarge = false;
    // Unit names are letters, so only the letters that end the text can be
    // one; of those, the longest name that leaves a number wins, so 1EB is an
    // exabyte, not 1E (1) bytes. No text that parses whole ends in a unit.
    std::size_t letters = 0;
    while (letters < text.size() && letters <= MaxUnitName) {
        const char c = text[text.size() - 1 - letters];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        ++letters;
    }
    for (std::size_t length = std::min(letters, MaxUnitName); length > 0; --length) {
        if (length == text.size())
            break;
        const std::string_view name = text.substr(text.size() - length);
        const UnitChoice unit = unitFromName(name, listed);
        if (unit.unit < 0)
            continue;
        const std::string_view value = text.substr(0, text.size() - length);
        if (const auto v = engine::parseValue(value, decimalSeparator, tooLarge))
            return Quantity{*v, unit.unit, unit.system};
        beyondRange = beyondRange || tooLarge;
    }
    if (const auto v = engine::parseValue(text, decimalSeparator, tooLarge))
        return Quantity{*v, engine::ByteUnit};
    beyondRange = beyondRange || tooLarge;
    return std::nullopt;
}

// A count given to an option: decimal digits only, 1 or more, small enough
// to be a line or field number.
std::optional<unsigned long long> positiveCount(std::string_view text)
{
    if (text.empty() || text.size() > 18
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long long count = std::stoull(std::string(text));
    return count == 0 ? std::nullopt : std::optional(count);
}

// The first failed write to the output, with the system's errno.
struct WriteFailed
{
    int error;
};

// Where one field of a line lies: [start, stop) is the whole field (with
// the blanks before it where runs of blanks part fields, between the
// delimiters otherwise), [begin, end) its value, trimmed. A CR that ends
// the line lies outside both.
struct FieldSpan
{
    std::size_t start = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t stop = 0;
};

// The fields of a line from the first on: between `delimiter` bytes when
// one is given, else runs of anything but blanks and tabs. A copy goes on
// from where the original stands, so a caller may look one field ahead.
class FieldWalk
{
public:
    FieldWalk(std::string_view line, std::string_view delimiter) : m_line(line), m_delimiter(delimiter) {}

    // The next field, or false when the line has no more.
    bool next(FieldSpan &field)
    {
        if (m_delimiter.empty())
            return nextRun(field);
        if (m_position > m_line.size())
            return false;
        std::size_t stop = m_line.find(m_delimiter, m_position);
        const bool last = stop == std::string_view::npos;
        if (last)
            stop = m_line.size();
        field.start = m_position;
        m_position = last ? m_line.size() + 1 : stop + m_delimiter.size();
        if (last && stop > field.start && m_line[stop - 1] == '\r')
            --stop;
        field.stop = stop;
        // The value inside it, without blanks around it, which stay where
        // they are.
        const std::string_view value = trimmed(m_line.substr(field.start, stop - field.start));
        field.begin = value.empty() ? field.start : std::size_t(value.data() - m_line.data());
        field.end = field.begin + value.size();
        return true;
    }

private:
    bool nextRun(FieldSpan &field)
    {
        const std::size_t begin = findBlank(m_line, m_position, false);
        if (begin == m_line.size())
            return false;
        std::size_t end = findBlank(m_line, begin);
        // A run of non-blanks has none around it; only a CRLF line's CR
        // stays outside the value.
        if (end == m_line.size() && m_line[end - 1] == '\r' && --end == begin)
            return false;
        field = {m_position, begin, end, end};
        m_position = end;
        return true;
    }

    std::string_view m_line;
    std::string_view m_delimiter;
    std::size_t m_position = 0; // where the next field starts
};

// One command's run: the request, the locale, the streams.
class Runner
{
public:
    Runner(const Environment &environment, std::FILE *out, std::FILE *err)
        : m_charset(environment.charset), m_environment(environment), m_out(out), m_err(err)
    {
    }

    int run(const std::vector<std::string_view> &arguments, int input);

private:
    bool utf8() const { return m_charset.passesThrough(); }
    std::string shown(std::string_view outside) const { return '"' + printable(outside, utf8()) + '"'; }
    void message(const std::string &text) { writeError("ovel: " + text + "\n"); }
    int usageError(const std::string &text)
    {
        message(text + "\nTry 'ovel --help' for more information.");
        return UsageError;
    }
    void writeError(const std::string &text) { std::fwrite(text.data(), 1, text.size(), m_err); }
    // Writes to the output; the first failure ends the run (WriteFailed).
    void write(std::string_view text)
    {
        if (fwrite_unlocked(text.data(), 1, text.size(), m_out) != text.size())
            throw WriteFailed{errno != 0 ? errno : EIO};
    }
    void flush()
    {
        if (std::fflush(m_out) != 0 || std::ferror(m_out))
            throw WriteFailed{errno != 0 ? errno : EIO};
    }
    // A text the engine made (UTF-8), in the output's character set: the
    // text itself where that set is UTF-8, else a copy valid until the next
    // call.
    std::string &local(std::string &utf8Text)
    {
        if (m_charset.passesThrough())
            return utf8Text;
        m_local = m_charset.fromUtf8(utf8Text).value_or(utf8Text);
        return m_local;
    }
    void writeText(std::string &utf8Text) { write(local(utf8Text)); }
    // A value text with the grouping a listing writes taken out, so that
    // ovel reads its own numbers; any other text as it is. The view lives
    // until the next call.
    std::string_view ungrouped(std::string_view text)
    {
        return engine::ungroupValue(text, m_groupSeparator, m_ungrouped) ? std::string_view(m_ungrouped) : text;
    }

    std::optional<int> readArguments(const std::vector<std::string_view> &arguments);
    std::optional<int> takeOption(OptionId id, std::optional<std::string_view> value);
    std::optional<int> checkRequest();
    std::optional<int> chooseSeparators();
    std::optional<int> chooseDelimiter();
    // The number text of a quantity for --to (into m_line, no newline), or
    // false on overflow (told, with the input line's number unless 0).
    bool rowText(const Quantity &quantity, unsigned long long lineNumber);
    // The listing of a quantity, or its --to row, written; false on overflow.
    bool print(const Quantity &quantity, unsigned long long lineNumber = 0);
    int runValue();
    int runFiles();
    int runVersionInfo();
    // The quantity that words state (a line or a field, trimmed, not
    // empty), or nullopt once told why they state none. A unit may be given
    // by its row's index where byIndex: in a line, not in a field, where a
    // small number beside the value is more likely a column of its own.
    std::optional<Quantity> quantityOf(std::string_view words, unsigned long long number, bool byIndex);
    // One line of standard input, converted as asked; false when in error.
    bool convertLine(std::string_view line, unsigned long long number);
    bool convertField(std::string_view line, unsigned long long number);
    int runInput(int input);
    int finish(int status);

    LocaleCharset m_charset;
    const Environment &m_environment;
    std::FILE *m_out;
    std::FILE *m_err;
    Request m_request;
    Separators m_separators;       // UTF-8, as the engine formats
    std::string m_parseSeparator;  // the decimal separator as input spells it
    std::string m_groupSeparator;  // the thousands separator as input spells it
    std::string m_ungrouped;       // what ungrouped() gives for a grouped text
    std::string m_delimiter;       // --delimiter, as input spells it
    std::string m_line;            // reused for every line of output
    std::string m_local;           // what local() gives outside UTF-8
    std::string m_fieldLine;       // a line with its fields converted, reused
    bool m_listingPrinted = false;
};

// A message as GNU programs start theirs, in lower case: the file errors
// are the window's own words, which start a sentence in its error box.
std::string lowerFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

bool isAllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The option a long name (without "--") names: itself, or the one option it
// is a prefix of. Otherwise a usage error saying which.
std::variant<const LongOption *, std::string> findLongOption(std::string_view name)
{
    std::vector<const LongOption *> candidates;
    for (const LongOption &option : LongOptions) {
        if (option.name == name)
            return &option;
        if (!name.empty() && option.name.starts_with(name))
            candidates.push_back(&option);
    }
    if (candidates.size() == 1)
        return candidates[0];
    if (candidates.empty())
        return std::string();
    std::string names;
    for (const LongOption *candidate : candidates)
        names += " --" + std::string(candidate->name);
    return names;
}

std::optional<int> Runner::readArguments(const std::vector<std::string_view> &arguments)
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
            const std::string_view name = argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
            const auto found = findLongOption(name);
            if (const auto *problem = std::get_if<std::string>(&found)) {
                if (problem->empty())
                    return usageError("unknown option " + shown(argument));
                return usageError("option " + shown(std::string("--") + std::string(name))
                                  + " is ambiguous; possibilities:" + *problem);
            }
            const LongOption &option = *std::get<const LongOption *>(found);
            std::optional<std::string_view> value;
            if (equals != std::string_view::npos)
                value = argument.substr(equals + 1);
            if (option.takes == Takes::Nothing && value)
                return usageError("option --" + std::string(option.name) + " takes no value");
            if (option.takes == Takes::Value && !value) {
                if (i + 1 == arguments.size())
                    return usageError("option --" + std::string(option.name) + " needs a value");
                value = arguments[++i];
            }
            // As the help says, a value may come as the next argument; for
            // an option whose value may be left out, only a count is one
            // (--header 2), as these options take no other operand.
            if (option.takes == Takes::OptionalValue && !value && i + 1 < arguments.size() &&
                isAllDigits(arguments[i + 1]))
                value = arguments[++i];
            if (const std::optional<int> error = takeOption(option.id, value))
                return error;
        } else if (argument.size() >= 2 && argument[0] == '-' && std::isalpha(static_cast<unsigned char>(argument[1]))) {
            // "-" and a letter are options; "-" and a digit or "." a value.
            for (const char letter : argument.substr(1)) {
                if (letter != HelpLetter)
                    return usageError("unknown option " + shown(std::string("-") + letter));
                m_request.help = true;
            }
        } else {
            m_request.operands.push_back(argument);
        }
        // As in GNU programs, the first of --help and --version is the
        // whole command: what follows it is not read.
        if (m_request.help || m_request.version)
            break;
    }
    return checkRequest();
}

std::optional<int> Runner::takeOption(OptionId id, std::optional<std::string_view> value)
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
        if (request.systemOption.has_value() && *request.systemOption != system)
            return usageError("--si and --iec exclude each other");
        request.systemOption = request.listed = system;
        break;
    }
    case OptionId::Fixed:
    case OptionId::General: {
        const bool fixed = id == OptionId::Fixed;
        if (request.formatOption.has_value() && *request.formatOption != fixed)
            return usageError("--fixed and --general exclude each other");
        request.formatOption = request.fixedFormat = fixed;
        break;
    }
    case OptionId::DecimalSeparator: request.decimalOption = std::string(*value); break;
    case OptionId::ThousandsSeparator: request.thousandsOption = std::string(*value); break;
    case OptionId::To: request.toOption = *value; break;
    case OptionId::Field:
        // As numfmt has it: one list says every field to convert.
        if (request.fieldOption)
            return usageError("--field may be given only once; list the fields in one (--field=1,3)");
        request.fieldOption = *value;
        break;
    case OptionId::Padding: request.paddingOption = *value; break;
    case OptionId::Delimiter: request.delimiterOption = *value; break;
    case OptionId::Header: request.headerOption = value.value_or(std::string_view()); break;
    }
    return std::nullopt;
}

std::optional<int> Runner::checkRequest()
{
    Request &request = m_request;
    if (request.help || request.version)
        return std::nullopt;
    const auto commands = int(request.versionInfo) + int(request.files);
    if (commands > 1)
        return usageError("--version-info and --files exclude each other");
    if (request.versionInfo && request.operands.size() != 1)
        return usageError("--version-info takes exactly one PATH");
    if (request.files && request.operands.empty())
        return usageError("--files needs at least one PATH");
    if (!request.files && !request.versionInfo && request.operands.size() > 2)
        return usageError("too many operands: " + shown(request.operands[2]));
    if (request.toOption) {
        const UnitChoice to = unitFromArgument(trimmed(*request.toOption), request.listed);
        request.toUnit = to.unit;
        request.toSystem = to.system;
        if (request.toUnit < 0)
            return usageError("unknown UNIT " + shown(*request.toOption) + " for --to; see 'ovel --help' for the units");
    }
    const bool columns = request.fieldOption || request.delimiterOption || request.headerOption;
    if (columns && (commands > 0 || !request.operands.empty()))
        return usageError("--field, --delimiter and --header read standard input; they take no VALUE or PATH");
    if (request.fieldOption) {
        auto fields = FieldList::parse(*request.fieldOption);
        if (const auto *problem = std::get_if<std::string>(&fields))
            return usageError("--field needs a field number from 1, a list (1,3) or a range (2-3, -2, 2-, -), not "
                              + printable(*problem, utf8()));
        if (!request.toOption)
            return usageError("--field needs --to=UNIT: a field is replaced by one number");
        request.fields = std::get<FieldList>(std::move(fields));
    }
    if (request.delimiterOption && !request.fieldOption)
        return usageError("--delimiter needs --field");
    if (request.paddingOption) {
        const std::string_view width = *request.paddingOption;
        const bool left = width.starts_with('-');
        const std::optional<unsigned long long> count = positiveCount(left ? width.substr(1) : width);
        if (!count || *count > LineReader::MaxLine)
            return usageError("--padding needs a width from 1 to " + std::to_string(LineReader::MaxLine)
                              + ", negative to align left, not " + shown(width));
        if (!request.toOption)
            return usageError("--padding needs --to=UNIT: it pads the number of one unit");
        request.padding = left ? -static_cast<long long>(*count) : static_cast<long long>(*count);
    }
    if (request.headerOption) {
        const std::optional<unsigned long long> lines =
            request.headerOption->empty() ? 1 : positiveCount(*request.headerOption);
        if (!lines)
            return usageError("--header needs a number of lines from 1, not " + shown(*request.headerOption));
        request.headerLines = *lines;
    }
    return std::nullopt;
}

std::optional<int> Runner::chooseSeparators()
{
    m_separators = m_environment.separators;
    // Options come in the locale's set; the engine works in UTF-8.
    const auto option = [&](const std::optional<std::string> &given, std::string &separator,
                            std::string_view name) -> std::optional<int> {
        if (!given)
            return std::nullopt;
        const std::optional<std::string> utf8Text = m_charset.toUtf8(*given);
        if (!utf8Text)
            return usageError(std::string(name) + " " + shown(*given) + " is not a character of this locale");
        separator = *utf8Text;
        if (separator.empty() && name == "--thousands-separator")
            return std::nullopt;
        if (const std::string_view problem = engine::separatorProblem(separator); !problem.empty())
            return usageError(std::string(name) + " " + shown(*given) + " cannot be used: "
                              + std::string(problem));
        return std::nullopt;
    };
    if (auto error = option(m_request.decimalOption, m_separators.decimal, "--decimal-separator"))
        return error;
    if (auto error = option(m_request.thousandsOption, m_separators.thousands, "--thousands-separator"))
        return error;
    // A decimal separator asked for wins over the locale's grouping with the
    // same character, as a locale with equal separators drops its grouping.
    if (m_request.decimalOption && !m_request.thousandsOption && m_separators.thousands == m_separators.decimal)
        m_separators.thousands.clear();
    if (!m_separators.thousands.empty() && m_separators.thousands == m_separators.decimal)
        return usageError("the decimal and thousands separators would both be " + shown(m_charset.fromUtf8(m_separators.decimal).value_or(m_separators.decimal))
                          + "; choose the other with --decimal-separator or --thousands-separator");
    m_parseSeparator = m_charset.fromUtf8(m_separators.decimal).value_or(m_separators.decimal);
    return chooseDelimiter();
}

std::optional<int> Runner::chooseDelimiter()
{
    if (!m_request.delimiterOption)
        return std::nullopt;
    const std::string_view given = *m_request.delimiterOption;
    const std::optional<std::string> utf8Text = m_charset.toUtf8(given);
    if (!utf8Text || !base::isOneCharacter(*utf8Text) || given == "\n")
        return usageError("--delimiter " + shown(given) + " is not one character of this locale");
    // The number written into a field must not split it: the delimiter
    // cannot be the decimal separator, and the locale's grouping gives way
    // to it as to a decimal separator asked for.
    if (*utf8Text == m_separators.decimal)
        return usageError("--delimiter " + shown(given) + " is the decimal separator; choose another with --decimal-separator");
    if (*utf8Text == m_separators.thousands) {
        if (m_request.thousandsOption)
            return usageError("--delimiter " + shown(given) + " is the thousands separator; choose another with --thousands-separator");
        m_separators.thousands.clear();
    }
    m_delimiter = std::string(given);
    return std::nullopt;
}

bool Runner::rowText(const Quantity &quantity, unsigned long long lineNumber)
{
    try {
        m_line = engine::rowText(quantity.number, quantity.system, quantity.unit, m_request.toSystem,
                                 m_request.toUnit, m_request.fixedFormat, m_separators);
        // Padded in characters, never cut, as numfmt pads.
        const auto width = static_cast<std::size_t>(m_request.padding < 0 ? -m_request.padding : m_request.padding);
        if (const std::size_t shown = width == 0 ? 0 : displayWidth(m_line); shown < width)
            m_line.insert(m_request.padding > 0 ? 0 : m_line.size(), width - shown, ' ');
    } catch (const std::overflow_error &error) {
        message(lineLabel(lineNumber) + withFullStop(error.what()));
        return false;
    }
    return true;
}

bool Runner::print(const Quantity &quantity, unsigned long long lineNumber)
{
    if (m_request.toUnit >= 0) {
        if (!rowText(quantity, lineNumber))
            return false;
        m_line += '\n';
        writeText(m_line);
        return true;
    }
    std::vector<std::string> lines;
    try {
        lines = engine::listing(quantity.number, quantity.system, quantity.unit, m_request.listed,
                                m_request.fixedFormat, m_separators);
    } catch (const std::overflow_error &error) {
        message(lineLabel(lineNumber) + withFullStop(error.what()));
        return false;
    }
    if (lines.empty())
        return true;
    std::size_t width = 0;
    for (const std::string &line : lines)
        width = std::max(width, displayWidth(line));
    m_line.clear();
    if (m_listingPrinted)
        m_line += '\n';
    for (const std::string &line : lines) {
        m_line.append(width - displayWidth(line), ' ');
        m_line += line;
        m_line += '\n';
    }
    m_listingPrinted = true;
    writeText(m_line);
    return true;
}

std::optional<Quantity> Runner::quantityOf(std::string_view words, unsigned long long number, bool byIndex)
{
    // VALUE [UNIT] or VALUEUNIT, words parted by blanks or tabs.
    const std::size_t gap = findBlank(words, 0);
    bool beyondRange = false;
    if (gap == words.size()) {
        if (std::optional<Quantity> quantity = quantityOfWord(ungrouped(words), m_parseSeparator, beyondRange, m_request.listed))
            return quantity;
    } else {
        const std::string_view unitWord = words.substr(findBlank(words, gap, false));
        if (findBlank(unitWord, 0) != unitWord.size()) {
            message(lineLabel(number) + "too many words in " + shown(words) + "; a line is VALUE [UNIT].");
            return std::nullopt;
        }
        const UnitChoice unit =
            byIndex ? unitFromArgument(unitWord, m_request.listed) : unitFromName(unitWord, m_request.listed);
        if (unit.unit < 0) {
            message(lineLabel(number) + "unknown UNIT " + shown(unitWord) + ".");
            return std::nullopt;
        }
        if (const auto v = engine::parseValue(ungrouped(words.substr(0, gap)), m_parseSeparator, beyondRange))
            return Quantity{*v, unit.unit, unit.system};
    }
    message(lineLabel(number) + (beyondRange ? withFullStop(std::string(engine::OverflowMessage)) : shown(words) + " is not a number."));
    return std::nullopt;
}

int Runner::runValue()
{
    const std::vector<std::string_view> &operands = m_request.operands;
    UnitChoice unit;
    if (operands.size() == 2 && (unit = unitFromArgument(trimmed(operands[1]), m_request.listed)).unit < 0)
        return usageError("unknown UNIT " + shown(operands[1]) + "; see 'ovel --help' for the units");
    bool beyondRange = false;
    std::optional<Quantity> quantity;
    if (unit.unit < 0)
        quantity = quantityOfWord(ungrouped(trimmed(operands[0])), m_parseSeparator, beyondRange, m_request.listed);
    else if (const auto v = engine::parseValue(ungrouped(trimmed(operands[0])), m_parseSeparator, beyondRange))
        quantity = Quantity{*v, unit.unit, unit.system};
    if (!quantity) {
        message(beyondRange ? withFullStop(std::string(engine::OverflowMessage)) : shown(operands[0]) + " is not a number.");
        return Failure;
    }
    return print(*quantity) ? Success : Failure;
}

int Runner::runFiles()
{
    const std::vector<std::string> paths(m_request.operands.begin(), m_request.operands.end());
    std::int64_t total = 0;
    try {
        total = engine::fileSizeTotal(paths);
    } catch (const engine::FileTotalError &error) {
        // Every path that failed, one message each; the paths are outside text.
        for (const std::string &problem : error.messages())
            message(lowerFirst(withFullStop(printable(problem, utf8()))));
        return Failure;
    } catch (const std::exception &error) {
        message(lowerFirst(withFullStop(error.what())));
        return Failure;
    }
    return print(Quantity{static_cast<long double>(total)}) ? Success : Failure;
}

int Runner::runVersionInfo()
{
    std::string problem;
    const std::optional<std::string> text = versionInfoText(std::string(m_request.operands[0]), problem);
    if (!text) {
        message(lowerFirst(withFullStop(printable(problem, utf8()))));
        return Failure;
    }
    write(m_charset.fromUtf8(*text).value_or(*text));
    return Success;
}

bool Runner::convertField(std::string_view line, unsigned long long number)
{
    // A line whose field cannot be converted is kept as it is.
    const auto keep = [&](bool ok) {
        write(line);
        write("\n");
        return ok;
    };
    if (trimmed(line).empty())
        return keep(true); // no value, and no error, as blank lines are everywhere
    FieldWalk walk(line, m_delimiter);
    FieldSpan field;
    std::size_t n = 0;
    std::size_t copied = 0; // the line up to here is in m_fieldLine
    m_fieldLine.clear();
    // Past the last field named the rest of the line is copied whole.
    while (n < m_request.fields->last() && walk.next(field)) {
        if (!m_request.fields->contains(++n))
            continue;
        if (field.begin == field.end) {
            message(lineLabel(number) + "field " + std::to_string(n) + " is empty.");
            return keep(false);
        }
        const std::string_view value = line.substr(field.begin, field.end - field.begin);
        // A unit in the field after a bare number belongs to it: both give
        // way to the result, so no number is ever converted without its
        // unit. A unit glued to the number needs no other.
        std::optional<Quantity> quantity;
        FieldWalk ahead = walk;
        FieldSpan unitField;
        UnitChoice unit;
        if (const auto bare = engine::parseValue(ungrouped(value), m_parseSeparator)) {
            if (ahead.next(unitField))
                unit = unitFromName(line.substr(unitField.begin, unitField.end - unitField.begin), m_request.listed);
            quantity = Quantity{*bare, unit.unit < 0 ? engine::ByteUnit : unit.unit, unit.system};
        } else {
            quantity = quantityOf(value, number, false);
        }
        const bool unitAhead = unit.unit >= 0;
        if (!quantity || !rowText(*quantity, number))
            return keep(false);
        // A padded number takes the whole field, as numfmt's does: between
        // delimiters, or after one blank where blanks part fields.
        const bool padded = m_request.padding != 0;
        const std::size_t from = padded ? field.start : field.begin;
        m_fieldLine += line.substr(copied, from - copied);
        if (padded && m_delimiter.empty() && from > 0)
            m_fieldLine += ' ';
        m_fieldLine += local(m_line);
        copied = padded ? field.stop : field.end;
        if (unitAhead) {
            m_fieldLine += line.substr(copied, unitField.begin - copied);
            m_fieldLine += engine::unitSymbol(engine::unitsOf(m_request.toSystem)[std::size_t(m_request.toUnit)]);
            copied = unitField.end;
            walk = ahead;
            ++n;
        }
    }
    if (n < m_request.fields->required()) {
        message(lineLabel(number) + "there is no field " + std::to_string(m_request.fields->required()) + ".");
        return keep(false);
    }
    m_fieldLine += line.substr(copied);
    m_fieldLine += '\n';
    write(m_fieldLine);
    return true;
}

bool Runner::convertLine(std::string_view line, unsigned long long number)
{
    if (m_request.fields)
        return convertField(line, number);
    const std::string_view words = trimmed(line);
    const bool blank = words.empty(); // a blank line stands for no value
    bool ok = true;
    if (!blank) {
        const std::optional<Quantity> quantity = quantityOf(words, number, true);
        ok = quantity && print(*quantity, number);
    }
    // --to keeps one output line per input line, so that they pair up.
    if (m_request.toUnit >= 0 && (!ok || blank))
        write("\n");
    return ok;
}

int Runner::runInput(int input)
{
    const bool flushEachLine = m_request.lineBuffered || m_environment.outputIsTerminal;
    LineReader reader(input);
    std::string_view line;
    int status = Success;
    bool inLongLine = false; // pieces of a long line have come
    for (unsigned long long number = 1;;) {
        const LineReader::Result result = reader.next(line);
        if (result == LineReader::Result::End)
            break;
        if (result == LineReader::Result::Error) {
            message("cannot read the input: " + std::string(std::strerror(errno)));
            return Failure;
        }
        // Too long to convert, a line is passed on as it came where lines
        // are kept: a header, and a line of fields, as one whose field is
        // not a number. Otherwise it has no more than its value to give.
        const bool header = number <= m_request.headerLines;
        const bool passOn = header || m_request.fields.has_value();
        if (result == LineReader::Result::Line) {
            if (header) {
                write(line);
                write("\n");
            } else if (!convertLine(line, number)) {
                status = Failure;
            }
        } else {
            if (!inLongLine && !header) {
                message(lineLabel(number) + "longer than " + std::to_string(LineReader::MaxLine) + " bytes; "
                        + (passOn ? "kept as it is." : "skipped."));
                status = Failure;
            }
            if (passOn)
                write(line);
            inLongLine = result == LineReader::Result::LongPiece;
            if (inLongLine)
                continue;
            if (passOn || m_request.toUnit >= 0)
                write("\n");
        }
        ++number;
        if (flushEachLine)
            flush();
    }
    return status;
}

int Runner::finish(int status)
{
    flush();
    return status;
}

int Runner::run(const std::vector<std::string_view> &arguments, int input)
{
    if (const std::optional<int> error = readArguments(arguments))
        return *error;
    try {
        if (m_request.help) {
            write(helpText());
            return finish(Success);
        }
        if (m_request.version) {
            write(m_charset.fromUtf8(ownVersionText()).value_or(ownVersionText()));
            return finish(Success);
        }
        if (m_request.versionInfo)
            return finish(runVersionInfo());
        if (const std::optional<int> error = chooseSeparators())
            return *error;
        m_groupSeparator = m_charset.fromUtf8(m_separators.thousands).value_or(m_separators.thousands);
        if (m_request.files)
            return finish(runFiles());
        if (!m_request.operands.empty())
            return finish(runValue());
        return finish(runInput(input));
    } catch (const WriteFailed &failure) {
        // What is still buffered would fail the same way at exit.
        __fpurge(m_out);
        message("write error: " + std::string(std::strerror(failure.error)));
        return Failure;
    }
}

} // namespace

std::string helpText()
{
    std::string text =
        "Usage: ovel [OPTION...] [--] VALUE [UNIT]\n"
        "       ovel [OPTION...] [--] VALUEUNIT\n"
        "       ovel [OPTION...]                 (values from standard input)\n"
        "       ovel [OPTION...] --files [--] PATH...\n"
        "       ovel --version-info [--] PATH\n"
        "       ovel --help | -h | --version\n"
        "\n"
        "Lists a quantity of data in all fourteen units, bit to exabyte (each prefix\n"
        "step is 1024, a byte is eight bits), one line per unit, with \"<\" marking the\n"
        "unit that was given. Lines are right-aligned as in Pelmar Ovel's window.\n"
        "With --si the listing counts in steps of 1000 under the SI names (kilobyte\n"
        "(SI), kB .. EB), with --iec in steps of 1024 under the IEC names (kibibyte,\n"
        "KiB .. EiB). A given unit with no namesake in the listed system, such as a\n"
        "KiB listed with --si, marks no line.\n"
        "\n"
        "VALUE is read like the window's value field: an optional sign, digits with\n"
        "the decimal separator, an optional exponent (1.5E3); blanks or tabs around\n"
        "it and a CR at its end are ignored. Whole digits may be grouped in threes\n"
        "by the thousands separator, as the listings write them (2,097,152.00). An\n"
        "argument of \"-\" and a letter is an option; \"-\" and a digit or \".\"\n"
        "starts a negative value. A value that is zero lists nothing.\n"
        "\n"
        "UNIT is a name, a symbol (case-sensitive: Mb is megabit, MB megabyte) or an\n"
        "index; the default is byte. A name or symbol may be glued to the VALUE, as\n"
        "in 1.5GB, 10Gb, 3kilobyte or 2KiB. The IEC names and symbols always step by\n"
        "1024; all others step by 1000 with --si and by 1024 without it. An index\n"
        "is a row of the listed system.\n"
        "\n"
        "  index name      symbol  IEC name  IEC symbol  SI symbol\n";
    for (int i = 0; i < UnitCount; ++i) {
        const auto cell = [&text](std::string_view word, std::size_t width) {
            text += word;
            text.append(width > word.size() ? width - word.size() : 1, ' ');
        };
        const std::size_t row = std::size_t(i);
        cell("  " + std::to_string(i), 8);
        cell(Units[row].selectorText, 10);
        cell(engine::unitSymbol(Units[row]), 8);
        cell(engine::IecUnits[row].selectorText, 10);
        cell(engine::unitSymbol(engine::IecUnits[row]), 12);
        text += engine::unitSymbol(engine::DecimalUnits[row]);
        text += i == 1 ? ", kb\n" : "\n";
    }
    text +=
        "\n"
        "With no VALUE, values are read from standard input, one a line, each\n"
        "VALUE [UNIT] or glued; listings are parted by a blank line, and a blank\n"
        "line lists nothing. A line that cannot be read is reported with its number\n"
        "on standard error and the rest goes on.\n"
        "\n"
        "Options (anywhere before \"--\", which ends them). A long option may be\n"
        "shortened to any prefix that names it alone; its value follows \"=\" or\n"
        "comes as the next argument:\n"
        "  --fixed                  grouped numbers with two decimals (the default)\n"
        "  --general                at most 15 significant digits, no grouping\n"
        "  --si                     list in SI units, steps of 1000 (kB .. EB); every\n"
        "                           unit but the IEC ones then steps by 1000 too\n"
        "  --iec                    list in IEC units, steps of 1024 (KiB .. EiB)\n"
        "  --to=UNIT                print only that unit's number text (zero too),\n"
        "                           one line per value; a blank line or one in\n"
        "                           error gives an empty line\n"
        "  --field=FIELDS           with --to, on standard input: convert these\n"
        "                           fields of each line (from 1: N, a list 1,3, a\n"
        "                           range 2-3, -2, 2- or -, for all) and keep the\n"
        "                           rest of the line as it is; a unit in the next\n"
        "                           field is the value's, and both become the\n"
        "                           result and UNIT; a line whose field is not a\n"
        "                           number, or a line longer than 64 KiB, is kept\n"
        "                           whole and reported\n"
        "  --delimiter=X            fields are parted by the character X (default:\n"
        "                           runs of blanks and tabs)\n"
        "  --padding=N              with --to, pad each number to N characters,\n"
        "                           aligned right, or left for a negative N; as in\n"
        "                           numfmt, a padded number fills its whole field\n"
        "                           (after one blank where blanks part fields)\n"
        "  --header[=N]             copy the first N lines (default 1) unchanged\n"
        "  --decimal-separator=C    the decimal separator (default: the locale's;\n"
        "                           the locale's grouping goes if it is the same)\n"
        "  --thousands-separator=C  the grouping separator (default: the locale's);\n"
        "                           empty for no grouping. Neither may be a digit, a\n"
        "                           sign, E or e, white space, a control or format\n"
        "                           character, nor the other one. The locale's\n"
        "                           grouping also goes if it is the --delimiter\n"
        "  --line-buffered          write each result at once (the default when the\n"
        "                           output is a terminal)\n"
        "  --files PATH...          list the total size of the regular files, in\n"
        "                           bytes; folders, pipes, sockets and devices are\n"
        "                           refused without being opened\n"
        "  -h, --help               show this help and exit\n"
        "  --version                print the version and exit\n"
        "  --version-info PATH      print the version record of any file, one\n"
        "                           \"Field: value\" line per field\n"
        "\n";
    text += Examples;
    text +=
        "\n"
        "Exit status: 0 when everything asked for was printed (a zero value lists\n"
        "nothing); 1 when a VALUE or an input line is not a number, on overflow,\n"
        "when a PATH cannot be measured or read, or when the output cannot be\n"
        "written (the run ends at the first failed write); 2 on a usage error\n"
        "(such as --si with --iec).\n";
    text += "\nReport bugs to: " + std::string(contact::EMail) + "\n";
    text += std::string(base::ProductName) + " home page: <" + contact::homePageUrl() + ">\n";
    return text;
}

UnitChoice unitFromArgument(std::string_view argument, UnitSystem listed)
{
    if (const UnitChoice unit = unitFromName(argument, listed); unit.unit >= 0)
        return unit;
    if (argument.size() <= 2 && isAllDigits(argument)) {
        const int index = std::stoi(std::string(argument));
        if (index < UnitCount)
            return {listed, index};
    }
    return {};
}

std::optional<Quantity> quantityFromText(std::string_view text, std::string_view decimalSeparator,
                                         bool &beyondRange, UnitSystem listed)
{
    return quantityOfWord(trimmed(text), decimalSeparator, beyondRange, listed);
}

int run(const std::vector<std::string_view> &arguments, const Environment &environment, int input,
        std::FILE *out, std::FILE *err)
{
    Runner runner(environment, out, err);
    return runner.run(arguments, input);
}

} // namespace ovel::cli
