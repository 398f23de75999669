#include "cli/Command.h"

#include "cli/LineReader.h"
#include "cli/Printable.h"
#include "cli/VersionCommands.h"

#include "base/Messages.h"
#include "converter/FileTotal.h"
#include "converter/LocaleCharset.h"
#include "converter/NumericLocale.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>
#include <stdexcept>

namespace ovel::cli {

namespace {

using engine::LocaleCharset;
using engine::Separators;
using engine::UnitCount;
using engine::Units;

struct Request
{
    bool fixedFormat = true;
    std::optional<bool> formatOption; // remembered to reject --fixed with --general
    std::optional<std::string> decimalOption;   // as given, in the locale's set
    std::optional<std::string> thousandsOption;
    std::optional<std::string_view> toOption;
    int toUnit = -1;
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
    "  $ ovel --to=MB 1536KB\n"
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
    "  $ ovel --files --to=B -- /etc/passwd\n";

// The longest unit name: "kilobyte" and its kind.
constexpr std::size_t MaxUnitName = 8;

// Every name a unit goes by, the symbols first: (name, unit index).
constexpr std::array<std::pair<std::string_view, int>, 2 * UnitCount> UnitNames = [] {
    std::array<std::pair<std::string_view, int>, 2 * UnitCount> names{};
    for (int i = 0; i < UnitCount; ++i) {
        names[std::size_t(i)] = {engine::unitSymbol(Units[std::size_t(i)]), i};
        names[std::size_t(UnitCount + i)] = {Units[std::size_t(i)].selectorText, i};
    }
    return names;
}();

// The unit a selector text or a symbol names, or -1.
int unitFromName(std::string_view name)
{
    if (name.empty() || name.size() > MaxUnitName)
        return -1;
    for (const auto &[candidate, unit] : UnitNames) {
        // The first letter sorts out most names before a whole comparison.
        if (candidate.size() == name.size() && candidate[0] == name[0] && candidate == name)
            return unit;
    }
    return -1;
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
    void write(std::string_view text) { fwrite_unlocked(text.data(), 1, text.size(), m_out); }

    std::optional<int> readArguments(const std::vector<std::string_view> &arguments);
    std::optional<int> chooseSeparators();
    // The listing of v in unit, or its --to row; false on overflow (told,
    // with the input line's number unless it is 0).
    bool print(long double v, int unit, unsigned long long lineNumber = 0);
    int runValue();
    int runFiles();
    // The quantity a line of input (not blank) states, or nullopt once told
    // why it states none.
    std::optional<Quantity> quantityOfLine(std::string_view line, unsigned long long number);
    int runInput(int input);
    int finish(int status);

    LocaleCharset m_charset;
    const Environment &m_environment;
    std::FILE *m_out;
    std::FILE *m_err;
    Request m_request;
    Separators m_separators;       // UTF-8, as the engine formats
    std::string m_parseSeparator;  // the decimal separator as input spells it
    std::string m_line;            // reused for every line of output
    bool m_listingPrinted = false;
};

std::optional<int> Runner::readArguments(const std::vector<std::string_view> &arguments)
{
    Request &request = m_request;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (optionsEnded || !argument.starts_with("--")) {
            request.operands.push_back(argument);
            continue;
        }
        const auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
            if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
                return argument.substr(name.size() + 1);
            return std::nullopt;
        };
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            request.help = true;
        } else if (argument == "--version") {
            request.version = true;
        } else if (argument == "--version-info") {
            request.versionInfo = true;
        } else if (argument == "--files") {
            request.files = true;
        } else if (argument == "--line-buffered") {
            request.lineBuffered = true;
        } else if (argument == "--fixed" || argument == "--general") {
            const bool fixed = argument == "--fixed";
            if (request.formatOption.has_value() && *request.formatOption != fixed)
                return usageError("--fixed and --general exclude each other");
            request.formatOption = request.fixedFormat = fixed;
        } else if (const auto decimal = valueOf("--decimal-separator")) {
            request.decimalOption = std::string(*decimal);
        } else if (const auto thousands = valueOf("--thousands-separator")) {
            request.thousandsOption = std::string(*thousands);
        } else if (const auto to = valueOf("--to")) {
            request.toOption = *to;
        } else if (argument == "--decimal-separator" || argument == "--thousands-separator"
                   || argument == "--to") {
            return usageError(std::string(argument) + " needs its value after \"=\"");
        } else {
            return usageError("unknown option " + shown(argument));
        }
    }

    const auto commands = int(request.help) + int(request.version) + int(request.versionInfo) + int(request.files);
    if (commands > 1)
        return usageError("--help, --version, --version-info and --files exclude each other");
    if ((request.help || request.version) && !request.operands.empty())
        return usageError(std::string(request.help ? "--help" : "--version") + " takes no operand, not "
                          + shown(request.operands[0]));
    if (request.versionInfo && request.operands.size() != 1)
        return usageError("--version-info takes exactly one PATH");
    if (request.files && request.operands.empty())
        return usageError("--files needs at least one PATH");
    if (!request.files && !request.versionInfo && request.operands.size() > 2)
        return usageError("too many operands: " + shown(request.operands[2]));
    if (request.toOption) {
        request.toUnit = unitFromArgument(*request.toOption);
        if (request.toUnit < 0)
            return usageError("unknown UNIT " + shown(*request.toOption) + " for --to; see 'ovel --help' for the units");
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
    return std::nullopt;
}

bool Runner::print(long double v, int unit, unsigned long long lineNumber)
{
    try {
        if (m_request.toUnit >= 0) {
            m_line = engine::rowText(v, unit, m_request.toUnit, m_request.fixedFormat, m_separators);
            m_line += '\n';
        } else {
            const std::vector<std::string> lines = engine::listing(v, unit, m_request.fixedFormat, m_separators);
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
        }
    } catch (const std::overflow_error &error) {
        message(lineLabel(lineNumber) + withFullStop(error.what()));
        return false;
    }
    if (m_charset.passesThrough()) {
        write(m_line);
    } else {
        const std::optional<std::string> local = m_charset.fromUtf8(m_line);
        write(local ? *local : m_line);
    }
    return true;
}

int Runner::runValue()
{
    const std::vector<std::string_view> &operands = m_request.operands;
    std::optional<Quantity> quantity;
    if (operands.size() == 2) {
        const int unit = unitFromArgument(operands[1]);
        if (unit < 0)
            return usageError("unknown UNIT " + shown(operands[1]) + "; see 'ovel --help' for the units");
        if (const std::optional<long double> v = engine::parseValue(operands[0], m_parseSeparator))
            quantity = Quantity{operands[0], unit, *v};
    } else {
        quantity = quantityFromText(operands[0], m_parseSeparator);
    }
    if (!quantity) {
        // As in the window, a text that is not a number counts as 0 and
        // lists nothing; a single number asked for is a failure.
        if (m_request.toUnit >= 0) {
            message(shown(operands[0]) + " is not a number.");
            return Failure;
        }
        message(shown(operands[0]) + " is not a number; it counts as 0.");
        return Success;
    }
    return print(quantity->number, quantity->unit) ? Success : Failure;
}

int Runner::runFiles()
{
    const std::vector<std::string> paths(m_request.operands.begin(), m_request.operands.end());
    std::int64_t total = 0;
    try {
        total = engine::fileSizeTotal(paths);
    } catch (const std::exception &error) {
        // The path, inside the message, is outside text.
        message(withFullStop(printable(error.what(), utf8())));
        return Failure;
    }
    return print(static_cast<long double>(total), 7) ? Success : Failure;
}

std::optional<Quantity> Runner::quantityOfLine(std::string_view line, unsigned long long number)
{
    // VALUE [UNIT] or VALUEUNIT, words parted by blanks.
    const std::size_t first = line.find_first_not_of(' ');
    const std::string_view words = line.substr(first, line.find_last_not_of(' ') + 1 - first);
    const std::size_t gap = words.find(' ');
    if (gap == std::string_view::npos) {
        if (std::optional<Quantity> quantity = quantityFromText(words, m_parseSeparator))
            return quantity;
    } else {
        const std::string_view unitWord = words.substr(words.find_first_not_of(' ', gap));
        if (unitWord.find(' ') != std::string_view::npos) {
            message(lineLabel(number) + "too many words in " + shown(line) + "; a line is VALUE [UNIT].");
            return std::nullopt;
        }
        const int unit = unitFromArgument(unitWord);
        if (unit < 0) {
            message(lineLabel(number) + "unknown UNIT " + shown(unitWord) + ".");
            return std::nullopt;
        }
        if (const std::optional<long double> v = engine::parseValue(words.substr(0, gap), m_parseSeparator))
            return Quantity{words.substr(0, gap), unit, *v};
    }
    message(lineLabel(number) + shown(line) + " is not a number.");
    return std::nullopt;
}

int Runner::runInput(int input)
{
    const bool flushEachLine = m_request.lineBuffered || m_environment.outputIsTerminal;
    LineReader reader(input);
    std::string_view line;
    int status = Success;
    for (unsigned long long number = 1;; ++number) {
        const LineReader::Result result = reader.next(line);
        if (result == LineReader::Result::End)
            break;
        if (result == LineReader::Result::Error) {
            message("cannot read the input: " + std::string(std::strerror(errno)));
            return Failure;
        }
        bool ok = true;
        bool blank = false; // a blank line stands for no value
        if (result == LineReader::Result::TooLong) {
            message(lineLabel(number) + "longer than " + std::to_string(LineReader::MaxLine) + " bytes; skipped.");
            ok = false;
        } else {
            blank = line.find_first_not_of(' ') == std::string_view::npos;
            if (!blank) {
                const std::optional<Quantity> quantity = quantityOfLine(line, number);
                ok = quantity && print(quantity->number, quantity->unit, number);
            }
        }
        // --to keeps one output line per input line, so that they pair up.
        if (m_request.toUnit >= 0 && (!ok || blank))
            write("\n");
        if (!ok)
            status = Failure;
        if (flushEachLine)
            std::fflush(m_out);
    }
    return status;
}

int Runner::finish(int status)
{
    if (std::fflush(m_out) != 0 || std::ferror(m_out)) {
        message("cannot write the output: " + std::string(std::strerror(errno)));
        return Failure;
    }
    return status;
}

int Runner::run(const std::vector<std::string_view> &arguments, int input)
{
    if (const std::optional<int> error = readArguments(arguments))
        return *error;
    if (m_request.help) {
        write(helpText());
        return finish(Success);
    }
    if (m_request.version) {
        std::ostringstream out, err;
        const int status = printOwnVersion(out, err);
        write(out.str());
        writeError(err.str());
        return finish(status);
    }
    if (m_request.versionInfo) {
        std::ostringstream out;
        const int status = printVersionInfo(std::string(m_request.operands[0]), out);
        const std::string utf8Text = out.str();
        write(m_charset.fromUtf8(utf8Text).value_or(utf8Text));
        return finish(status);
    }
    if (const std::optional<int> error = chooseSeparators())
        return *error;
    if (m_request.files)
        return finish(runFiles());
    if (!m_request.operands.empty())
        return finish(runValue());
    return finish(runInput(input));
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
        "       ovel --help | --version\n"
        "\n"
        "Lists a quantity of data in all fourteen units, bit to exabyte (each prefix\n"
        "step is 1024, a byte is eight bits), one line per unit, with \"<\" marking the\n"
        "unit that was given. Lines are right-aligned as in Pelmar Ovel's window.\n"
        "\n"
        "VALUE is read like the window's value field: an optional sign, digits with\n"
        "the decimal separator, an optional exponent (1.5E3), blanks around it. A\n"
        "VALUE starting with a single \"-\" is a value, not an option. A value that is\n"
        "zero lists nothing; text that is not a number counts as 0.\n"
        "\n"
        "UNIT is a name, a symbol (case-sensitive: Mb is megabit, MB megabyte) or an\n"
        "index; the default is byte. A name or symbol may be glued to the VALUE, as\n"
        "in 1.5GB, 10Gb or 3kilobyte.\n"
        "\n";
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
        "With no VALUE, values are read from standard input, one a line, each\n"
        "VALUE [UNIT] or glued; listings are parted by a blank line, and a blank\n"
        "line lists nothing. A line that cannot be read is reported with its number\n"
        "on standard error and the rest goes on.\n"
        "\n"
        "Options (anywhere before \"--\", which ends them):\n"
        "  --fixed                  grouped numbers with two decimals (the default)\n"
        "  --general                at most 15 significant digits, no grouping\n"
        "  --to=UNIT                print only that unit's number text (zero too),\n"
        "                           one line per value; a blank line or one in\n"
        "                           error gives an empty line\n"
        "  --decimal-separator=C    the decimal separator (default: the locale's;\n"
        "                           the locale's grouping goes if it is the same)\n"
        "  --thousands-separator=C  the grouping separator (default: the locale's);\n"
        "                           empty for no grouping. Neither may be a digit, a\n"
        "                           sign, E or e, white space, a control or format\n"
        "                           character, nor the other one\n"
        "  --line-buffered          write each result at once (the default when the\n"
        "                           output is a terminal)\n"
        "  --files PATH...          list the total size of the files, in bytes\n"
        "  --help                   show this help and exit\n"
        "  --version                print the version and exit\n"
        "  --version-info PATH      print the version record of any file, one\n"
        "                           \"Field: value\" line per field\n"
        "\n";
    text += Examples;
    text +=
        "\n"
        "Exit status: 0 when every listing was printed (a zero value lists nothing;\n"
        "without --to, a VALUE argument that is not a number counts as 0), 1 on\n"
        "overflow, a file that cannot be opened, an input line in error or a VALUE\n"
        "that is not a number with --to, 2 on a usage error.\n";
    return text;
}

int unitFromArgument(std::string_view argument)
{
    if (const int unit = unitFromName(argument); unit >= 0)
        return unit;
    if (!argument.empty() && argument.size() <= 2
        && std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int index = std::stoi(std::string(argument));
        if (index < UnitCount)
            return index;
    }
    return -1;
}

std::optional<Quantity> quantityFromText(std::string_view text, std::string_view decimalSeparator)
{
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
        const int unit = unitFromName(name);
        if (unit < 0)
            continue;
        const std::string_view value = text.substr(0, text.size() - length);
        if (const std::optional<long double> v = engine::parseValue(value, decimalSeparator))
            return Quantity{value, unit, *v};
    }
    if (const std::optional<long double> v = engine::parseValue(text, decimalSeparator))
        return Quantity{text, 7, *v};
    return std::nullopt;
}

int run(const std::vector<std::string_view> &arguments, const Environment &environment, int input,
        std::FILE *out, std::FILE *err)
{
    Runner runner(environment, out, err);
    return runner.run(arguments, input);
}

} // namespace ovel::cli
