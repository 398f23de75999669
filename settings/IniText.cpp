/*
 * Looks up and replaces single entries of INI text held in memory, leaving the lines around a
 * change as they were. A scanner cuts the text into lines, parse sorts each into blank, header or
 * entry, and the find and write walks track whether they are inside the first section of the
 * wanted name. Text that opens with a UTF-16 byte-order mark is turned into UTF-8 for this work
 * and, after a change, back again. Integers are read from the values found this way.
 */
#include "settings/IniText.h"

#include "base/Utf16.h"

#include <limits>
#include <stdexcept>

namespace ovel::profile {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The range from tab to CR also takes in line feed, vertical tab and form feed. 0x1A is the DOS
// end-of-file character, so a line holding just that counts as blank.
bool isBlank(char c) { return (c >= '\t' && c <= '\r') || c == ' ' || c == '\x1a'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The API keeps names and values as C strings.
std::string_view upToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// Folds ASCII letters only, whatever the locale; bytes of other letters must match exactly, so
// names differing in the case of an accented letter are different names.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// One line of the text: its bytes without the line end, and where the next
// line starts (after one CR LF, CR or LF).
struct Line
{
    size_t begin;
    size_t end;
    size_t next;
};

// Hands out lines as offsets into the whole text, not relative to start, so callers can cut and
// splice the text with them. It holds a view: the text must outlive it.
class Scanner
{
public:
    Scanner(std::string_view text, size_t start) : m_text(text), m_pos(start) {}

    bool next(Line &line)
    {
        // A text that ends with a line end gives no extra empty line after it.
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_text.find_first_of("\r\n", m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        size_t next = end;
        if (next < m_text.size())
            next += (m_text[next] == '\r' && next + 1 < m_text.size() && m_text[next + 1] == '\n') ? 2 : 1;
        line = {m_pos, end, next};
        m_pos = next;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos;
};

// What a line is to the API.
struct Parsed
{
    enum Kind { Blank, Header, Entry } kind = Blank;
    std::string_view name;
    std::optional<std::string_view> value; // entries without "=" have none
};

// The views in the result point into the line given. There is no comment syntax here: ";a=1" is an
// entry named ";a".
Parsed parse(std::string_view line)
{
    const std::string_view content = trim(line);
    if (content.empty())
        return {};
    if (content.front() == '[') {
        // The last bracket closes the name, so "[a]b] x" is the section "a]b" and what follows is
        // ignored. Without a closing bracket the line is read as an entry instead.
        const size_t close = content.rfind(']');
        if (close != std::string_view::npos)
            return {Parsed::Header, upToNul(trim(content.substr(1, close - 1))), std::nullopt};
    }
    // The first "=" splits the line: "a=b=c" is the name "a" with the value "b=c".
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return {Parsed::Entry, upToNul(content), std::nullopt};
    return {Parsed::Entry, upToNul(trim(content.substr(0, eq))), upToNul(trim(content.substr(eq + 1)))};
}

// Takes off one pair of matching quotes. Since parse trims before this, blanks inside the quotes
// survive. A lone quote is too short to be a pair and stays.
std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The first line end found sets the style for added lines; a text without one gets CR LF.
std::string_view lineEndOf(std::string_view text)
{
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return "\r\n";
    if (text[end] == '\n')
        return "\n";
    return (end + 1 < text.size() && text[end + 1] == '\n') ? "\r\n" : "\r";
}

// Whether the text's last line, before its final line end, holds only blanks.
bool lastLineIsBlank(std::string_view text)
{
    // Removing LF and then CR takes off one CR LF at most: "a\r\n\r\n" leaves "a\r\n", whose last
    // line is empty, while "a\r\n" leaves "a", which is not blank.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    const size_t end = text.find_last_of("\r\n");
    return trim(end == std::string_view::npos ? text : text.substr(end + 1)).empty();
}

// --- UTF-16 texts, worked on as UTF-8 ---------------------------------------
// Unpaired surrogates are kept, so that a text goes back to the very same
// UTF-16 units.

enum class Utf16 { None, Little, Big };

Utf16 utf16Of(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE')
        return Utf16::Little;
    if (text.size() >= 2 && text[0] == '\xFE' && text[1] == '\xFF')
        return Utf16::Big;
    return Utf16::None;
}

base::ByteOrder byteOrder(Utf16 order) { return order == Utf16::Little ? base::ByteOrder::Little : base::ByteOrder::Big; }

// The text after the byte-order mark as UTF-8.
std::string fromUtf16(std::string_view text, Utf16 order)
{
    return base::utf16ToUtf8(text.substr(2), byteOrder(order), base::UnpairedSurrogate::Keep);
}

// UTF-8 back to UTF-16, with the byte-order mark.
std::string toUtf16(std::string_view utf8, Utf16 order)
{
    return base::utf8ToUtf16("\uFEFF" + std::string(utf8), byteOrder(order));
}

// --- Reading and writing a text already in bytes -----------------------------

std::optional<std::string> findIn(std::string_view text, size_t start, std::string_view section,
                                  std::string_view key)
{
    Scanner scanner(text, start);
    Line line;
    bool inSection = false;
    while (scanner.next(line)) {
        const Parsed p = parse(text.substr(line.begin, line.end - line.begin));
        if (p.kind == Parsed::Header) {
            if (inSection) // the first section of the name is over
                return std::nullopt;
            inSection = sameName(p.name, section);
        } else if (inSection && p.kind == Parsed::Entry && sameName(p.name, key)) {
            // The first entry of the name settles the search: without "=" it counts as not found,
            // even if a later line gives the key a value.
            if (!p.value)
                return std::nullopt;
            return std::string(unquote(*p.value));
        }
    }
    return std::nullopt;
}

std::string withIn(std::string_view text, size_t start, std::string_view section, std::string_view key,
                   std::string_view value)
{
    const std::string_view nl = lineEndOf(text.substr(start));
    Scanner scanner(text, start);
    Line line;
    bool inSection = false;
    bool seenSection = false;
    // Where a new entry goes: after the section's last entry, or after its header if it has none.
    // Blank lines that close the section thus stay below the new entry.
    size_t insertAt = 0;
    while (scanner.next(line)) {
        const Parsed p = parse(text.substr(line.begin, line.end - line.begin));
        if (p.kind == Parsed::Header) {
            if (inSection)
                break;
            inSection = sameName(p.name, section);
            if (inSection) {
                seenSection = true;
                insertAt = line.next;
            }
        } else if (inSection && p.kind == Parsed::Entry) {
            if (sameName(p.name, key)) {
                std::string out;
                out.reserve(text.size() + value.size());
                out.append(text.substr(0, line.begin));
                // The name keeps the spelling it has in the text, but indentation and blanks
                // around "=" go: " Key = 1" set to 2 through "key" becomes "Key=2". The line end
                // is copied with the rest.
                out.append(p.name).append("=").append(value);
                out.append(text.substr(line.end));
                return out;
            }
            insertAt = line.next;
        }
    }

    const std::string entryLine = std::string(key) + "=" + std::string(value) + std::string(nl);
    std::string out;
    if (seenSection) {
        out.append(text.substr(0, insertAt));
        // The section's last line may also end the text without a line end; the new entry would
        // otherwise run on from it.
        if (insertAt > start && !isLineEnd(text[insertAt - 1]))
            out.append(nl);
        out.append(entryLine);
        out.append(text.substr(insertAt));
        return out;
    }
    // No such section yet, so it goes at the end: "[a]\nx=1" given k=v in section b becomes
    // "[a]\nx=1\n\n[b]\nk=v\n".
    out.assign(text);
    const std::string_view body = text.substr(start);
    if (!body.empty() && !isLineEnd(body.back()))
        out.append(nl);
    // A blank line keeps the new section apart from the one before it.
    if (!trim(body).empty() && !lastLineIsBlank(std::string_view(out).substr(start)))
        out.append(nl);
    out.append("[").append(section).append("]").append(nl);
    out.append(entryLine);
    return out;
}

// The mark must be skipped, or a header on the first line would not begin with "[" and would be
// read as an entry.
size_t bodyStart(std::string_view text) { return text.substr(0, Utf8Bom.size()) == Utf8Bom ? Utf8Bom.size() : 0; }

} // namespace

std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    if (const Utf16 order = utf16Of(text); order != Utf16::None)
        return findIn(fromUtf16(text, order), 0, section, key);
    return findIn(text, bodyStart(text), section, key);
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value)
{
    // A line break in any of these would start a new line, which the next read would take for an
    // entry or header of its own.
    if (key.find_first_of("\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos ||
        section.find_first_of("\r\n]") != std::string_view::npos)
        throw std::invalid_argument("a profile name or value cannot hold a line break");

    if (const Utf16 order = utf16Of(text); order != Utf16::None) {
        std::string out = toUtf16(withIn(fromUtf16(text, order), 0, section, key, value), order);
        if (text.size() % 2 != 0) // an odd last byte stays where it was
            out += text.back();
        return out;
    }
    return withIn(text, bodyStart(text), section, key, value);
}

// Reads optional spaces, a sign, a hex prefix ("$", "x" or "0x") and then digits to the very end:
// "-0x10" is -16, while "12a" and "12 " give nullopt.
std::optional<std::int32_t> parseInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches empty text as well as a sign or prefix with no digits after it.
    if (i == text.size())
        return std::nullopt;

    // 2147483648, one past the largest int32: allowed so far because "-2147483648" needs it, and
    // refused further down when there is no minus sign.
    constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && lower(c) >= 'a' && lower(c) <= 'f')
            digit = unsigned(lower(c) - 'a' + 10);
        else
            return std::nullopt;
        // Cannot overflow: the magnitude is at most 2^31 before each step, and 16 times that plus
        // 15 fits easily in 64 bits.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    // Negated in 64 bits, since 2^31 itself does not fit in an int32.
    if (negative)
        return std::int32_t(-std::int64_t(magnitude));
    if (magnitude == limit)
        return std::nullopt;
    return std::int32_t(magnitude);
}

std::optional<std::int32_t> intValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    const std::optional<std::string> value = findValue(text, section, key);
    // A missing entry and one that is no integer both end as nullopt; callers cannot tell them
    // apart.
    if (!value)
        return std::nullopt;
    return parseInt(*value);
}

std::string withValues(std::string_view text, std::string_view section, std::span<const KeyValue> entries)
{
    std::string out(text);
    // Each entry is applied to the result of the one before, so a new section is added once and
    // its keys follow in the order given. For a repeated key the last value wins.
    for (const KeyValue &entry : entries)
        out = withValue(out, section, entry.key, entry.value);
    return out;
}

} // namespace ovel::profile
