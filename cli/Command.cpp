#include "cli/Command.h"

#include "cli/BlockWriter.h"
#include "cli/FieldWalk.h"
#include "cli/HelpText.h"
#include "cli/LineReader.h"
#include "cli/Options.h"
#include "cli/Printable.h"
#include "cli/VersionCommands.h"

#include "base/Messages.h"
#include "base/Utf8.h"
#include "base/Words.h"
#include "engine/FileTotal.h"
#include "engine/GroupedValue.h"
#include "engine/LocaleCharset.h"
#include "engine/NumericLocale.h"
#include "engine/Quantity.h"
#include "engine/UnitNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <variant>

#include <stdio_ext.h>

namespace ovel::cli {

namespace {

using base::findBlank;
using base::trimmed;
using engine::LocaleCharset;
using engine::Quantity;
using engine::quantityOfWord;
using engine::Separators;
using engine::UnitChoice;
using engine::unitFromArgument;
using engine::unitFromName;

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
        : m_charset(environment.charset), m_environment(environment), m_out(out), m_err(err), m_output(out)
    {
    }

    int run(const std::vector<std::string_view> &arguments, int input);

private:
    bool utf8() const { return m_charset.passesThrough(); }
    std::string shown(std::string_view outside) const { return cli::shown(outside, utf8()); }
    void message(const std::string &text) { writeError("ovel: " + text + "\n"); }
    int usageError(const std::string &text)
    {
        message(text + "\nTry 'ovel --help' for more information.");
        return UsageError;
    }
    void writeError(const std::string &text) { std::fwrite(text.data(), 1, text.size(), m_err); }
    // Writes to the output; the first failure ends the run (WriteFailed).
    void write(std::string_view text) { m_output.write(text); }
    void write(char c) { m_output.write(c); }
    void flush() { m_output.flush(); }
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
    std::string_view ungrouped(std::string_view text) { return grouped(text) ? std::string_view(m_ungrouped) : text; }
    // Whether a value text holds the grouping a listing writes; m_ungrouped
    // then holds the text without it. No separator can be part of a number,
    // so a text that reads as it is needs no look for one: readers try the
    // text first, and most texts are read without it.
    bool grouped(std::string_view text) { return engine::ungroupValue(text, m_groupSeparator, m_ungrouped); }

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
    BlockWriter m_output;
    Request m_request;
    Separators m_separators;       // UTF-8, as the engine formats
    std::string m_parseSeparator;  // the decimal separator as input spells it
    std::string m_groupSeparator;  // the thousands separator as input spells it
    std::string m_ungrouped;       // what ungrouped() gives for a grouped text
    std::string m_delimiter;       // --delimiter, as input spells it
    std::string m_line;            // reused for every line of output
    std::string m_local;           // what local() gives outside UTF-8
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
        std::optional<Quantity> quantity = quantityOfWord(words, m_parseSeparator, beyondRange, m_request.listed);
        if (!quantity && grouped(words))
            quantity = quantityOfWord(m_ungrouped, m_parseSeparator, beyondRange, m_request.listed);
        if (quantity)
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
    // The line is built in the output, where it can still be taken back: a
    // line whose field cannot be converted is kept as it is.
    std::string &out = m_output.pending();
    const std::size_t mark = out.size();
    const auto keep = [&](bool ok) {
        out.resize(mark);
        write(line);
        write('\n');
        return ok;
    };
    if (trimmed(line).empty())
        return keep(true); // no value, and no error, as blank lines are everywhere
    FieldWalk walk(line, m_delimiter);
    FieldSpan field;
    std::size_t n = 0;
    std::size_t copied = 0; // the line up to here is in the output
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
        std::optional<long double> bare = engine::parseValue(value, m_parseSeparator);
        if (!bare && grouped(value))
            bare = engine::parseValue(m_ungrouped, m_parseSeparator);
        if (bare) {
            // Names are letters: a path or a number after the value is no
            // unit, and is not read on.
            if (engine::isNameLetter(walk.nextByte()) && ahead.nextUpTo(unitField, engine::MaxUnitName))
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
        if (from > copied)
            out += line.substr(copied, from - copied);
        if (padded && m_delimiter.empty() && from > 0)
            out += ' ';
        out += local(m_line);
        copied = padded ? field.stop : field.end;
        if (unitAhead) {
            out += line.substr(copied, unitField.begin - copied);
            out += engine::unitSymbol(engine::unitsOf(m_request.toSystem)[std::size_t(m_request.toUnit)]);
            copied = unitField.end;
            walk = ahead;
            ++n;
        }
    }
    if (n < m_request.fields->required()) {
        message(lineLabel(number) + "there is no field " + std::to_string(m_request.fields->required()) + ".");
        return keep(false);
    }
    write(line.substr(copied));
    write('\n');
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
        write('\n');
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
                write('\n');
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
                m_output.writeThrough(line);
            inLongLine = result == LineReader::Result::LongPiece;
            if (inLongLine)
                continue;
            if (passOn || m_request.toUnit >= 0)
                write('\n');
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
    auto request = readArguments(arguments, utf8());
    if (const auto *problem = std::get_if<std::string>(&request))
        return usageError(*problem);
    m_request = std::get<Request>(std::move(request));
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


int run(const std::vector<std::string_view> &arguments, const Environment &environment, int input,
        std::FILE *out, std::FILE *err)
{
    Runner runner(environment, out, err);
    return runner.run(arguments, input);
}

} // namespace ovel::cli
