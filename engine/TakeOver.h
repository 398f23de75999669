#pragma once

#include "engine/Engine.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Switching the unit system keeps the quantity typed: the value field's
// text, read in one system's unit, becomes the same quantity in the other
// system's unit of the same row. Qt-free.
namespace ovel::engine {

struct TakenOver
{
    long double before; // the quantity as typed, in `from`'s unit
    std::string text;   // the same quantity in `to`'s unit, for the field
    long double after;  // what text reads as
};

// The field's text taken over from the unit of row `unit` in system `from`
// into the same row of system `to`. Every digit of the exact quantity while
// it fits in maxLength characters; beyond that the nearest extended value,
// in digits that read back as it. Where the row is the same unit in both
// systems the text stays as it is. nullopt when the text is no number or
// zero: nothing to take over. Throws std::overflow_error(OverflowMessage)
// when the quantity lies beyond the extended range in the new unit.
std::optional<TakenOver> takeOver(std::string_view text, std::string_view decimalSeparator, UnitSystem from,
                                  UnitSystem to, int unit, std::size_t maxLength);

} // namespace ovel::engine
