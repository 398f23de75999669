/*
 * Reads and edits INI text as raw bytes. Scanner cuts the text into lines given as byte offsets,
 * and lookup and edit walk it by the same rules, so the line a key is read from is also the line
 * that gets rewritten. The file functions sit on top: a read loads the whole file, finds the value
 * and parses it on each call, with no cache, while a write loads it, edits the text in memory and
 * swaps a temporary file into place. Reading treats an unreadable file as empty; writing refuses
 * it.
 */
#include "ProfileFile.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ovel::profile {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII only and independent of the locale: the bytes of a multi-byte UTF-8 character pass
// unchanged, so names that differ in the case of such letters do not match.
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

// One line of the file: its bytes without the line end, and where the next
// line starts.
struct Line
{
    size_t begin;
    size_t end;
    size_t next;
};

// Walks the lines of an INI text, telling a visitor what each one is.
// A section header is "[name]" (a missing "]" takes the rest of the line);
// an entry is "key=value" inside a section; anything else is kept as is.
class Scanner
{
public:
    // Starts behind a byte-order mark, which would otherwise hide a "[" at the very start. Offsets
    // still count from the start of the text, mark included, so withValue can cut the text at
    // them.
    explicit Scanner(std::string_view text)
        : m_text(text), m_pos(text.substr(0, Bom.size()) == Bom ? Bom.size() : 0)
    {
    }

    // A last line without a line end is still reported, while a final line end does not give one
    // more empty line.
    bool next(Line &line)
    {
        if (m_pos >= m_text.size())
            return false;
        const size_t nl = m_text.find('\n', m_pos);
        line.begin = m_pos;
        line.end = nl == std::string_view::npos ? m_text.size() : nl;
        line.next = nl == std::string_view::npos ? m_text.size() : nl + 1;
        m_pos = line.next;
        return true;
    }

    std::string_view content(const Line &line) const
    {
        // The trim also removes the CR that a CR LF line keeps before its end.
        return trim(m_text.substr(line.begin, line.end - line.begin));
    }

    // Whatever starts with "[" is a header, even "[a=1", so callers test this before entry(). Text
    // after the "]" is ignored: "[ Main ] x" names "Main".
    static bool sectionName(std::string_view content, std::string_view &name)
    {
        if (content.empty() || content.front() != '[')
            return false;
        content.remove_prefix(1);
        name = trim(content.substr(0, content.find(']')));
        return true;
    }

    static bool entry(std::string_view content, std::string_view &key, std::string_view &value)
    {
        if (content.empty() || content.front() == ';')
            return false;
        // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
        const size_t eq = content.find('=');
        if (eq == std::string_view::npos)
            return false;
        key = trim(content.substr(0, eq));
        value = trim(content.substr(eq + 1));
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos;
};

std::string_view unquote(std::string_view value)
{
    // The size test keeps a lone quote from being taken as both ends of a pair; two quotes with
    // nothing between them give an empty value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view lineEndOf(std::string_view text)
{
    // The first line end decides for the whole text, even when later ones differ.
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos || (nl > 0 && text[nl - 1] == '\r'))
        return "\r\n";
    return "\n";
}

[[noreturn]] void cannotWrite(const std::filesystem::path &file)
{
    throw std::runtime_error("Unable to write to " + file.string());
}

// The file's bytes; nothing when it exists but cannot be read, or is not a
// plain file, so that a write never replaces a file whose other entries it
// could not see. Opened non-blocking: a named pipe must not hang us.
std::optional<std::string> readExisting(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::optional<std::string> text;
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the very file being read. A directory
    // can be opened for reading too and is turned away here, which leaves the result without a
    // value.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.emplace();
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, size_t(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                // Half a text must not pass for the whole, or a write based on it would drop the
                // rest. An interrupted read falls through and is tried again.
                text.reset();
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

bool writeAll(int fd, std::string_view bytes)
{
    // write() may take only part of the bytes, so the rest is offered again until none is left.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

mode_t newFileMode()
{
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // a new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    Scanner scanner(text);
    Line line;
    // Entries before the first header belong to no section and are never found. Each header sets
    // this anew, so a section that appears twice is searched in both places.
    bool inSection = false;
    std::string_view name, k, v;
    while (scanner.next(line)) {
        const std::string_view content = scanner.content(line);
        if (Scanner::sectionName(content, name))
            inSection = sameName(name, section);
        else if (inSection && Scanner::entry(content, k, v) && sameName(k, key))
            return std::string(unquote(v));
    }
    return std::nullopt;
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value)
{
    // A line break would split the entry or header into further lines, and a "]" would end the
    // section name early: "a]b" would be read back as "a" and its key never found there.
    if (key.find_first_of("\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos ||
        section.find_first_of("\r\n]") != std::string_view::npos)
        throw std::invalid_argument("a profile name or value cannot hold a line break");

    const std::string_view nl = lineEndOf(text);
    Scanner scanner(text);
    Line line;
    bool inSection = false;
    bool seenSection = false;       // the first matching section has begun
    bool firstSectionOpen = false;  // still inside that first one
    // Where a missing key goes: behind the first matching header, then behind each non-blank line
    // of that section, comments included. Blank lines do not move it, so in "[a]", "x=1", "",
    // "[b]" a new key lands right after "x=1".
    size_t insertAt = 0;
    std::string_view name, k, v;
    while (scanner.next(line)) {
        const std::string_view content = scanner.content(line);
        if (Scanner::sectionName(content, name)) {
            inSection = sameName(name, section);
            firstSectionOpen = inSection && !seenSection;
            if (firstSectionOpen) {
                seenSection = true;
                insertAt = line.next;
            }
        } else if (inSection && Scanner::entry(content, k, v) && sameName(k, key)) {
            // Only this line is rebuilt, from the key as the file spells it; blanks around the key
            // and "=" and quotes around the old value go. A match in a later section of the same
            // name ends up here as well.
            std::string out;
            out.reserve(text.size() + value.size());
            out.append(text.substr(0, line.begin));
            out.append(k).append("=").append(value);
            // Keep the line's own end (CR LF or LF) untouched.
            const size_t cr = (line.end > line.begin && text[line.end - 1] == '\r') ? 1 : 0;
            out.append(text.substr(line.end - cr));
            return out;
        } else if (firstSectionOpen && !content.empty()) {
            insertAt = line.next;
        }
    }

    std::string entryLine = std::string(key) + "=" + std::string(value) + std::string(nl);
    std::string out;
    if (seenSection) {
        out.append(text.substr(0, insertAt));
        // The section ends with the text and its last line has no line end; without one the new
        // entry would be glued to that line.
        if (insertAt > 0 && text[insertAt - 1] != '\n')
            out.append(nl);
        out.append(entryLine);
        out.append(text.substr(insertAt));
        return out;
    }
    out.assign(text);
    const size_t bodyStart = text.substr(0, Bom.size()) == Bom ? Bom.size() : 0;
    if (out.size() > bodyStart && out.back() != '\n')
        out.append(nl);
    // A blank line keeps the new section apart from the one before it.
    const std::string_view body = std::string_view(out).substr(bodyStart);
    // The body ends in a line feed by now. It is cut off so that the search finds the start of the
    // last line: after "x=1" a blank line is added, after an already blank line none is.
    if (!trim(body).empty()) {
        const std::string_view beforeLast = body.substr(0, body.size() - 1);
        const size_t lastStart = beforeLast.rfind('\n');
        const std::string_view lastLine =
            lastStart == std::string_view::npos ? beforeLast : beforeLast.substr(lastStart + 1);
        if (!trim(lastLine).empty())
            out.append(nl);
    }
    out.append("[").append(section).append("]").append(nl);
    out.append(entryLine);
    return out;
}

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
    if (i == text.size())
        return std::nullopt;

    // One more than the largest value, 2147483648, because the negative range reaches that far.
    // Testing after each digit keeps the product far below what 64 bits hold, however long the
    // input is.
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
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    if (negative)
        return std::int32_t(-std::int64_t(magnitude));
    // "-2147483648" has been returned above; the same digits without the minus do not fit.
    if (magnitude == limit)
        return std::nullopt;
    return std::int32_t(magnitude);
}

// Cannot tell a missing file from an unreadable one, which is why writeString calls readExisting
// itself.
std::string readFileText(const std::filesystem::path &file)
{
    return readExisting(file).value_or(std::string());
}

std::optional<std::int32_t> readIntValue(const std::filesystem::path &file,
                                         std::string_view section, std::string_view key)
{
    const std::optional<std::string> value = findValue(readFileText(file), section, key);
    if (!value)
        return std::nullopt;
    return parseInt(*value);
}

std::int32_t readInt(const std::filesystem::path &file, std::string_view section,
                     std::string_view key, std::int32_t fallback)
{
    return readIntValue(file, section, key).value_or(fallback);
}

void writeString(const std::filesystem::path &file, std::string_view section,
                 std::string_view key, std::string_view value)
{
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(file, ec);
    if (ec)
        target = file;

    const std::optional<std::string> old = readExisting(target);
    if (!old)
        cannotWrite(target);
    // Renaming over the file would succeed even where the file itself is
    // read-only; a user who made it so wants these settings kept.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
        cannotWrite(target);
    // Done before the temporary file exists, so a name or value that makes this throw leaves
    // nothing to clean up.
    const std::string text = withValue(*old, section, key, value);

    std::string tempName = ".";
    tempName.append(target.filename().string()).append(".XXXXXX");
    std::string temp = (target.parent_path() / tempName).string();
    // mkstemp replaces the X's in place, so temp then holds the real name that the rename and the
    // clean-up need.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        cannotWrite(target);

    struct stat oldStat {};
    // mkstemp makes the file private to its owner, so the old file's permission bits are carried
    // over, without the file type bits that st_mode also holds.
    const mode_t mode = ::stat(target.c_str(), &oldStat) == 0 ? (oldStat.st_mode & 07777) : newFileMode();
    // The data is flushed before the rename, or a crash could leave the new name on a file whose
    // contents never reached the disk.
    const bool written = writeAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Closed even after a failed write, and checked, since close() can report a late write error.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        cannotWrite(target);
    }
}

std::filesystem::path settingsPathFor(const std::filesystem::path &executable)
{
    std::filesystem::path ini = executable;
    // Only the part from the last dot of the file name is replaced: "tool.bin.x" becomes
    // "tool.bin.ini".
    ini.replace_extension(".ini");
    return ini;
}

} // namespace ovel::profile
