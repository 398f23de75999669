#include "cli/FieldWalk.h"

#include "base/Words.h"

#include <algorithm>

namespace ovel::cli {

using base::findBlank;

bool FieldWalk::next(FieldSpan &field)
{
    if (m_delimiter.empty())
        return nextRun(field, std::string_view::npos);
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

bool FieldWalk::nextUpTo(FieldSpan &field, std::size_t longest)
{
    if (m_delimiter.empty())
        return nextRun(field, longest);
    return next(field) && field.end - field.begin <= longest;
}

bool FieldWalk::nextRun(FieldSpan &field, std::size_t longest)
{
    const std::size_t begin = findBlank(m_line, m_position, false);
    if (begin == m_line.size())
        return false;
    // Far enough to see the end of a field of `longest` bytes and a CR
    // after it.
    const std::size_t rest = m_line.size() - begin;
    const std::size_t seen = longest < rest ? std::min(m_line.size(), begin + longest + 2) : m_line.size();
    std::size_t end = findBlank(m_line.substr(0, seen), begin);
    if (end == seen && seen < m_line.size())
        return false;
    // A run of non-blanks has none around it; only a CRLF line's CR
    // stays outside the value.
    if (end == m_line.size() && m_line[end - 1] == '\r' && --end == begin)
        return false;
    if (end - begin > longest)
        return false;
    field = {m_position, begin, end, end};
    m_position = end;
    return true;
}

} // namespace ovel::cli
