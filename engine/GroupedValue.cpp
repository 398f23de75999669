/*
 * Walks the text once from the left, checking the grouping and collecting the digits as it goes,
 * and hands the result over only when the whole text has passed.
 */
#include "engine/GroupedValue.h"

#include <utility>

namespace ovel::engine {

namespace {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of digits at `from`.
std::size_t digitsAt(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

} // namespace

bool ungroupValue(std::string_view text, std::string_view thousands, std::string &ungrouped)
{
    if (thousands.empty() || text.find(thousands) == std::string_view::npos)
        return false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t lead = digitsAt(text, i);
    // A lead above 0 also proves that text[i] exists. "1234,567" has a lead of 4 and fails here.
    if (lead == 0 || lead > 3 || text[i] == '0')
        return false;
    std::string result(text.substr(0, i + lead));
    i += lead;
    while (text.substr(i).starts_with(thousands)) {
        i += thousands.size();
        if (digitsAt(text, i) != 3)
            return false;
        result += text.substr(i, 3);
        i += 3;
    }
    // In "1,234.5,6" the groups end at the point, and the second comma is found here.
    if (text.find(thousands, i) != std::string_view::npos)
        return false;
    result += text.substr(i);
    ungrouped = std::move(result);
    return true;
}

} // namespace ovel::engine
