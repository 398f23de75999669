#pragma once

#include "base/Words.h"

#include <cstddef>
#include <string_view>

namespace ovel::cli {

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
// The line and the delimiter must outlive the walk.
class FieldWalk
{
public:
    FieldWalk(std::string_view line, std::string_view delimiter) : m_line(line), m_delimiter(delimiter) {}

    // The next field, or false when the line has no more.
    bool next(FieldSpan &field);

    // The next field as next() gives it when its value is at most `longest`
    // bytes long; false otherwise, and when the line has no more. Where
    // blanks part fields, a longer field is read no further than it takes
    // to tell, so that looking for a short word after a value does not read
    // a long path.
    bool nextUpTo(FieldSpan &field, std::size_t longest);

    // The first byte after the blanks that start the next field: where its
    // value starts, if it has one. '\0' at the end of the line.
    char nextByte() const
    {
        const std::size_t at = m_position < m_line.size() ? base::findBlank(m_line, m_position, false) : m_line.size();
        return at < m_line.size() ? m_line[at] : '\0';
    }

private:
    // next() or nextUpTo() where runs of blanks part fields.
    bool nextRun(FieldSpan &field, std::size_t longest);

    std::string_view m_line;
    std::string_view m_delimiter;
    std::size_t m_position = 0; // where the next field starts
};

} // namespace ovel::cli
