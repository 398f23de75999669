#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The conversion engine: one value in one unit, listed in all fourteen units.
// Pure computation without Qt; texts are UTF-8.
namespace ovel::engine {

// The results and their digits assume the x86-64 extended format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine needs the 80-bit extended format (64-bit mantissa)");

constexpr int UnitCount = 14;

enum class UnitKind { Bit, Byte };

struct Unit
{
    std::string_view selectorText; // the unit selector's item
    std::string_view label;        // the listing's row label, twelve characters
    UnitKind kind;
    int step;                      // the power of 1024: 0 (bit, byte) .. 6 (exa)
};

// Index = the unit selector's item index = the listing row.
inline constexpr std::array<Unit, UnitCount> Units{{
    {"bit", "Bit        b", UnitKind::Bit, 0},
    {"kilobit", "Kilobit   Kb", UnitKind::Bit, 1},
    {"megabit", "Megabit   Mb", UnitKind::Bit, 2},
    {"gigabit", "Gigabit   Gb", UnitKind::Bit, 3},
    {"terabit", "Terabit   Tb", UnitKind::Bit, 4},
    {"petabit", "Petabit   Pb", UnitKind::Bit, 5},
    {"exabit", "Exabit    Eb", UnitKind::Bit, 6},
    {"byte", "Byte       B", UnitKind::Byte, 0},
    {"kilobyte", "Kilobyte  KB", UnitKind::Byte, 1},
    {"megabyte", "Megabyte  MB", UnitKind::Byte, 2},
    {"gigabyte", "Gigabyte  GB", UnitKind::Byte, 3},
    {"terabyte", "Terabyte  TB", UnitKind::Byte, 4},
    {"petabyte", "Petabyte  PB", UnitKind::Byte, 5},
    {"exabyte", "Exabyte   EB", UnitKind::Byte, 6},
}};

// The byte's row, where a dropped file's size is given and the unit selector
// starts.
inline constexpr int ByteUnit = [] {
    for (int i = 0; i < UnitCount; ++i)
        if (Units[std::size_t(i)].kind == UnitKind::Byte && Units[std::size_t(i)].step == 0)
            return i;
    throw "the unit table has no byte";
}();

// The fourteen row labels in row order, as the listing shows them.
inline constexpr std::array<std::string_view, UnitCount> UnitLabels = [] {
    std::array<std::string_view, UnitCount> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = Units[i].label;
    return labels;
}();

// The symbol that ends a row label: "b", "Kb", ... "EB".
constexpr std::string_view unitSymbol(const Unit &unit)
{
    return unit.label.substr(unit.label.find_last_of(' ') + 1);
}

// The user's number separators, one character each (UTF-8) or empty.
struct Separators
{
    std::string decimal = ".";
    std::string thousands = ",";
};

// A locale's separator setting as the program uses it: one character stays,
// an empty setting gives no separator, anything else gives the fallback
// ("." for the decimal separator, "," for the thousands separator).
std::string separatorFromSetting(std::string_view setting, std::string_view fallback);

// The value text as a number; nullopt when it does not parse (including a
// value beyond the extended range). Only blanks (code 32) are skipped around
// the number; the decimal separator is matched byte for byte, in whatever
// encoding the text and the separator share.
std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator);

// The value v, given in unit `unit`, in every unit in row order. Throws
// std::overflow_error("Floating point overflow") when any result is infinite.
std::array<long double, UnitCount> results(long double v, int unit);

// The two number texts. Fixed: grouped, two decimals, falling back to the
// general form with 18 digits when the integer part needs more than 18.
// General: at most 15 significant digits, no grouping.
std::string fixedText(long double x, const Separators &separators);
std::string generalText(long double x, const Separators &separators);

// The number text of one row of the listing of v (what listing() shows
// before the row's label), for any v, zero included. Throws
// std::overflow_error("Floating point overflow") when the listing would,
// that is when any row's result is infinite; std::invalid_argument for a unit
// or row outside 0..13.
std::string rowText(long double v, int unit, int row, bool fixedFormat, const Separators &separators);

// The listing of an already parsed value: empty for zero, else fourteen lines.
std::vector<std::string> listing(long double v, int unit, bool fixedFormat,
                                 const Separators &separators);

// The listing lines for a value text, a unit index 0..13 and the format:
// fixed (grouped, two decimals) or general. Empty when the value is zero or
// does not parse, else fourteen lines in row order. A result that leaves the
// extended range throws std::overflow_error("Floating point overflow")
// before any line is built.
std::vector<std::string> listing(std::string_view valueText, int unit, bool fixedFormat,
                                 const Separators &separators);

} // namespace ovel::engine
