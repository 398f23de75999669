#pragma once

#include <string>
#include <string_view>
#include <vector>

// The conversion engine: one value in one unit, listed in all fourteen units.
// Pure computation without Qt; texts are UTF-8.
namespace ovel::engine {

constexpr int UnitCount = 14;

// The user's number separators, one character each (UTF-8) or empty.
struct Separators
{
    std::string decimal = ".";
    std::string thousands = ",";
};

// The listing lines for a value text, a unit index 0..13 and the format:
// fixed (grouped, two decimals) or general. Empty when the value is zero or
// does not parse, else fourteen lines in row order. A result that leaves the
// extended range throws std::overflow_error("Floating point overflow")
// before any line is built.
std::vector<std::string> listing(std::string_view valueText, int unit, bool fixedFormat,
                                 const Separators &separators);

} // namespace ovel::engine
