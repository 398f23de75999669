/*
 * Works on finished listing lines as bytes, except that alignment counts UTF-8 characters, so a
 * separator of several bytes, such as U+202F, pads as one column.
 */
#include "engine/ListingText.h"

#include "base/Utf8.h"

#include <algorithm>
#include <vector>

namespace ovel::engine {

namespace {

// Characters, a byte that starts no well-formed one counting as one.
std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    while (!text.empty()) {
        // At least one byte goes each round, or a malformed byte could keep the loop from ending.
        text.remove_prefix(std::max<std::size_t>(1, base::utf8SequenceLength(text)));
        ++count;
    }
    return count;
}

} // namespace

std::string_view rowNumber(std::string_view line)
{
    // A line of blanks alone gives npos; capping it at the size keeps remove_prefix within the
    // line.
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    line.remove_prefix(start);
    return line.substr(0, line.find("  "));
}

std::string withoutGrouping(std::string_view number, std::string_view thousands)
{
    if (thousands.empty())
        return std::string(number);
    std::string out;
    out.reserve(number.size());
    for (std::size_t at = 0; at < number.size();) {
        if (number.substr(at).starts_with(thousands)) {
            at += thousands.size();
            continue;
        }
        out += number[at++];
    }
    return out;
}

std::string alignedListing(std::span<const std::string> lines)
{
    std::vector<std::size_t> widths;
    widths.reserve(lines.size());
    for (const std::string &line : lines)
        widths.push_back(characterCount(line));
    // With no lines max_element returns the end, which must not be dereferenced.
    const std::size_t widest = widths.empty() ? 0 : *std::ranges::max_element(widths);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // widest is the largest of the widths, so this unsigned difference cannot wrap.
        out.append(widest - widths[i], ' ');
        out += lines[i];
        out += '\n';
    }
    return out;
}

} // namespace ovel::engine
