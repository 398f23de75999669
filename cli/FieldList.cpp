/*
 * Turns the text of a field list into pairs of first and last field, then tells whether a field
 * number falls in one of them. parse() cuts the text at commas, blanks and tabs, reads the numbers
 * through fieldNumber(), and stops at the first bad item with a message in place of a list. Ranges
 * keep the order given and may overlap.
 */
#include "cli/FieldList.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace ovel::cli {

namespace {

constexpr std::size_t OpenEnd = std::numeric_limits<std::size_t>::max();

// A field number: digits only, from 1, small enough to count fields by.
std::optional<std::size_t> fieldNumber(std::string_view text)
{
    // Eighteen digits stay below 10^18, so the sum below cannot overflow a 64-bit size_t or reach
    // OpenEnd.
    if (text.empty() || text.size() > 18
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t n = 0;
    for (const char c : text)
        n = n * 10 + std::size_t(c - '0');
    return n == 0 ? std::nullopt : std::optional(n);
}

} // namespace

std::variant<FieldList, std::string> FieldList::parse(std::string_view text)
{
    FieldList list;
    std::size_t from = 0;
    for (;;) {
        // A separator at the end, as in "1,", leaves one last empty item, which is refused.
        const std::size_t end = std::min(text.find_first_of(", \t", from), text.size());
        const std::string_view item = text.substr(from, end - from);
        const std::size_t dash = item.find('-');
        std::optional<std::size_t> first, last;
        if (dash == std::string_view::npos) {
            first = last = fieldNumber(item);
        } else {
            first = dash == 0 ? std::optional<std::size_t>(1) : fieldNumber(item.substr(0, dash));
            // Only the first dash splits: "1-2-3" leaves "2-3" here, which fails on its dash.
            last = dash + 1 == item.size() ? std::optional(OpenEnd) : fieldNumber(item.substr(dash + 1));
        }
        if (!first || !last || *first > *last) {
            std::string problem(1, '"');
            problem.append(item).push_back('"');
            if (first && last)
                problem.append(", which decreases");
            return problem;
        }
        list.m_ranges.emplace_back(*first, *last);
        // "2-,5" requires 5 fields, while m_last becomes OpenEnd.
        list.m_required = std::max(list.m_required, *last == OpenEnd ? *first : *last);
        list.m_last = std::max(list.m_last, *last);
        if (end == text.size())
            return list;
        from = end + 1;
    }
}

bool FieldList::contains(std::size_t n) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [n](const auto &range) { return range.first <= n && n <= range.second; });
}

} // namespace ovel::cli
