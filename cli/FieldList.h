#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ovel::cli {

// The fields --field names, as numfmt and cut take them: numbers and ranges
// parted by commas or blanks. N is one field, N-M the fields N to M, N- the
// field N and all after it, -M the fields 1 to M, - every field.
class FieldList
{
public:
    // The list a --field value gives, or why it gives none: an empty item,
    // a 0, anything but digits and "-", or a range that decreases. The
    // message names the item at fault.
    static std::variant<FieldList, std::string> parse(std::string_view text);

    // Whether field `n` (from 1) is named.
    bool contains(std::size_t n) const;

    // The fewest fields a line must have to hold every field named: the last
    // of a closed range or number, the first of an open range.
    std::size_t required() const { return m_required; }

    // The last field named: no field after it is; the largest size_t where a
    // range is open.
    std::size_t last() const { return m_last; }

private:
    std::vector<std::pair<std::size_t, std::size_t>> m_ranges; // first, last; last = max() for an open end
    std::size_t m_required = 0;
    std::size_t m_last = 0;
};

} // namespace ovel::cli
