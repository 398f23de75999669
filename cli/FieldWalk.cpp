#include "cli/FieldWalk.h"

#include "base/Words.h"

namespace ovel::cli {

using base::findBlank;

bool FieldWalk::next(FieldSpan &field)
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
    const std::string_view value = base::trimmed(m_line.substr(field.start, stop - field.start));
    field.begin = value.empty() ? field.start : std::size_t(value.data() - m_line.data());
    field.end = field.begin + value.size();
    return true;
}

bool FieldWalk::nextRun(FieldSpan &field)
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

} // namespace ovel::cli
