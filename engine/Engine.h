#pragma once

#include "base/TranslatableText.h"
#include "engine/Digits.h"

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
    int step;                      // the power of the system's step (1024 or 1000): 0 (bit, byte) .. 6 (exa)
};

// The three ways of counting the prefix steps. Binary is the program's own:
// steps of 1024 under the names kilobyte .. exabyte and KB .. EB. IEC counts
// the same steps under kibibyte .. exbibyte and KiB .. EiB; Decimal counts
// steps of 1000 under the SI names and symbols (kB, MB .. EB, kbit .. Ebit).
// Every system has the same fourteen rows in the same order, so that a row
// index means the same kind and step in each; the bit and byte rows are the
// same quantity in all three.
enum class UnitSystem { Binary, Iec, Decimal };

constexpr int UnitSystemCount = 3;
inline constexpr std::array<UnitSystem, UnitSystemCount> UnitSystems{UnitSystem::Binary, UnitSystem::Iec,
                                                                     UnitSystem::Decimal};

// Index = the unit selector's item index = the listing row.
inline constexpr std::array<Unit, UnitCount> Units{{
    {OVEL_TRANSLATABLE("TfrmOvel", "bit"), "Bit        b", UnitKind::Bit, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kilobit"), "Kilobit   Kb", UnitKind::Bit, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "megabit"), "Megabit   Mb", UnitKind::Bit, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gigabit"), "Gigabit   Gb", UnitKind::Bit, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "terabit"), "Terabit   Tb", UnitKind::Bit, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "petabit"), "Petabit   Pb", UnitKind::Bit, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exabit"), "Exabit    Eb", UnitKind::Bit, 6},
    {OVEL_TRANSLATABLE("TfrmOvel", "byte"), "Byte       B", UnitKind::Byte, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kilobyte"), "Kilobyte  KB", UnitKind::Byte, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "megabyte"), "Megabyte  MB", UnitKind::Byte, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gigabyte"), "Gigabyte  GB", UnitKind::Byte, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "terabyte"), "Terabyte  TB", UnitKind::Byte, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "petabyte"), "Petabyte  PB", UnitKind::Byte, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exabyte"), "Exabyte   EB", UnitKind::Byte, 6},
}};

// The IEC system's table: row labels fourteen characters.
inline constexpr std::array<Unit, UnitCount> IecUnits{{
    {OVEL_TRANSLATABLE("TfrmOvel", "bit"), "Bit        bit", UnitKind::Bit, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kibibit"), "Kibibit  Kibit", UnitKind::Bit, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "mebibit"), "Mebibit  Mibit", UnitKind::Bit, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gibibit"), "Gibibit  Gibit", UnitKind::Bit, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "tebibit"), "Tebibit  Tibit", UnitKind::Bit, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "pebibit"), "Pebibit  Pibit", UnitKind::Bit, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exbibit"), "Exbibit  Eibit", UnitKind::Bit, 6},
    {OVEL_TRANSLATABLE("TfrmOvel", "byte"), "Byte         B", UnitKind::Byte, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kibibyte"), "Kibibyte   KiB", UnitKind::Byte, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "mebibyte"), "Mebibyte   MiB", UnitKind::Byte, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gibibyte"), "Gibibyte   GiB", UnitKind::Byte, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "tebibyte"), "Tebibyte   TiB", UnitKind::Byte, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "pebibyte"), "Pebibyte   PiB", UnitKind::Byte, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exbibyte"), "Exbibyte   EiB", UnitKind::Byte, 6},
}};

// The decimal system's table: row labels eighteen characters. "MB" alone
// would read as the binary megabyte, so every prefixed name says "(SI)".
inline constexpr std::array<Unit, UnitCount> DecimalUnits{{
    {OVEL_TRANSLATABLE("TfrmOvel", "bit"), "Bit            bit", UnitKind::Bit, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kilobit (SI)"), "Kilobit (SI)  kbit", UnitKind::Bit, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "megabit (SI)"), "Megabit (SI)  Mbit", UnitKind::Bit, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gigabit (SI)"), "Gigabit (SI)  Gbit", UnitKind::Bit, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "terabit (SI)"), "Terabit (SI)  Tbit", UnitKind::Bit, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "petabit (SI)"), "Petabit (SI)  Pbit", UnitKind::Bit, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exabit (SI)"), "Exabit (SI)   Ebit", UnitKind::Bit, 6},
    {OVEL_TRANSLATABLE("TfrmOvel", "byte"), "Byte             B", UnitKind::Byte, 0},
    {OVEL_TRANSLATABLE("TfrmOvel", "kilobyte (SI)"), "Kilobyte (SI)   kB", UnitKind::Byte, 1},
    {OVEL_TRANSLATABLE("TfrmOvel", "megabyte (SI)"), "Megabyte (SI)   MB", UnitKind::Byte, 2},
    {OVEL_TRANSLATABLE("TfrmOvel", "gigabyte (SI)"), "Gigabyte (SI)   GB", UnitKind::Byte, 3},
    {OVEL_TRANSLATABLE("TfrmOvel", "terabyte (SI)"), "Terabyte (SI)   TB", UnitKind::Byte, 4},
    {OVEL_TRANSLATABLE("TfrmOvel", "petabyte (SI)"), "Petabyte (SI)   PB", UnitKind::Byte, 5},
    {OVEL_TRANSLATABLE("TfrmOvel", "exabyte (SI)"), "Exabyte (SI)    EB", UnitKind::Byte, 6},
}};

// A system's table: Units, IecUnits or DecimalUnits.
constexpr const std::array<Unit, UnitCount> &unitsOf(UnitSystem system)
{
    switch (system) {
    case UnitSystem::Iec:
        return IecUnits;
    case UnitSystem::Decimal:
        return DecimalUnits;
    case UnitSystem::Binary:
        break;
    }
    return Units;
}

// The system's prefix step: 1024, or 1000 for Decimal.
constexpr int stepOf(UnitSystem system)
{
    return system == UnitSystem::Decimal ? 1000 : 1024;
}

// The system's short name, as the settings file and the command line write
// it: "binary", "iec" or "decimal".
constexpr std::string_view systemName(UnitSystem system)
{
    switch (system) {
    case UnitSystem::Iec:
        return "iec";
    case UnitSystem::Decimal:
        return "decimal";
    case UnitSystem::Binary:
        break;
    }
    return "binary";
}

// The system a short name names (exactly, lower case), or nullopt.
constexpr std::optional<UnitSystem> systemFromName(std::string_view name)
{
    for (const UnitSystem system : UnitSystems)
        if (systemName(system) == name)
            return system;
    return std::nullopt;
}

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

// The symbol that ends a row label: "b", "Kb", ... "EB"; "KiB", "kbit", ...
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

// What a value text says, once its syntax has been checked: the sign, the
// mantissa's digits on either side of the separator (views into the text),
// and the exponent.
struct ValueSyntax
{
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    long long exponent = 0;
};

// The value text's parts when the whole text is a value as parseValue reads
// it (a lone separator included), else nullopt. Exponent digits stop once
// the exponent reaches 500, so a longer exponent fails.
std::optional<ValueSyntax> scanValue(std::string_view text, std::string_view decimalSeparator);

// The value text as a number; nullopt when it does not parse (including a
// value beyond the extended range). Only blanks (code 32) are skipped around
// the number; the decimal separator is matched byte for byte, in whatever
// encoding the text and the separator share.
std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator);

// The same, and on nullopt whether the text was a well-formed number whose
// value lies beyond the extended range (true) rather than no number at all.
std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator,
                                      bool &beyondRange);

// The text of the error a result beyond the extended range raises.
inline constexpr std::string_view OverflowMessage = OVEL_TRANSLATABLE("Errors", "Floating point overflow");

// The two number texts. Fixed: grouped, two decimals, falling back to the
// general form with 18 digits when the integer part needs more than 18.
// General: at most 15 significant digits, no grouping.
std::string fixedText(long double x, const Separators &separators);
std::string generalText(long double x, const Separators &separators);

// ---- Any unit of any system ----------------------------------------------
// A unit of one system given as (system, row 0..13). Between units whose
// steps are both 1024 the factor is a power of two, which the binary
// listing has always multiplied by exactly. Where 1000 is involved the
// factor is 2^a x 10^b: the row's number is then exactly v x 2^a x 10^b
// rounded once, to the 18 significant digits that both number texts start
// from, whatever the range of the steps in between. A row whose exact value
// would round beyond the extended range overflows; one below the normal
// range prints as zero, without a sign. A row that is the same quantity as
// the entered unit (the entered unit itself, bit and byte in every system,
// and a binary unit and its IEC namesake) shows v exactly as given.

// Whether row `row` of system `to` is the same quantity as unit `unit` of
// system `from`: this row is marked "<" in a listing of a value given there.
bool sameUnit(UnitSystem from, int unit, UnitSystem to, int row);

// The 18 significant digits (Digits.h) of the value v, given in unit `unit`
// of system `from`, in row `row` of system `to`: exact, and rounded once.
// Zero for zero and below the normal range. Throws
// std::overflow_error("Floating point overflow") when that row's value
// overflows; std::invalid_argument for a unit or row outside 0..13.
Digits rowDigits(long double v, UnitSystem from, int unit, UnitSystem to, int row);

// The same value as the nearest extended number (a denormal or zero below
// the normal range), for taking a quantity over into another unit. Throws as
// rowDigits does.
long double convert(long double v, UnitSystem from, int unit, UnitSystem to, int row);

// The number text of one row of the listing of v, given in any unit of any
// system, in system `to` (what listing() shows before the row's label), for
// any v, zero included. Throws std::overflow_error("Floating point
// overflow") when that listing would, std::invalid_argument for a unit or
// row outside 0..13. Binary to binary multiplies by exact powers of two
// and formats once, as the listing always has; any other pair of systems gives the row's exact value rounded once, half
// away from zero, to the two decimals of the fixed form (whole parts of up
// to 18 digits; beyond, 18 significant digits as above) or the 15 digits of
// the general form, with zero below the normal range.
std::string rowText(long double v, UnitSystem from, int unit, UnitSystem to, int row, bool fixedFormat,
                    const Separators &separators);

// The listing of v, given in unit `unit` of system `from`, in system `to`:
// empty for zero, else fourteen lines in row order, each the row's number
// text, two blanks, the row label of `to`'s table, and " < " on the rows
// that are the same quantity as the entered unit (sameUnit; none when the
// entered unit has no namesake in `to`, such as a kibibyte in the decimal
// system), else three blanks. Throws std::overflow_error("Floating point
// overflow") before any line is built when any row would overflow;
// std::invalid_argument for a unit outside 0..13.
std::vector<std::string> listing(long double v, UnitSystem from, int unit, UnitSystem to, bool fixedFormat,
                                 const Separators &separators);

// The listing lines for a value text, a unit of one system and the format,
// listed in that system: fixed (grouped, two decimals) or general. Empty
// when the value is zero or does not parse, else fourteen lines in row
// order. A result that leaves the extended range throws
// std::overflow_error("Floating point overflow") before any line is built.
std::vector<std::string> listing(std::string_view valueText, UnitSystem system, int unit, bool fixedFormat,
                                 const Separators &separators);

} // namespace ovel::engine
