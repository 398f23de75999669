#pragma once

#include "engine/Engine.h"

#include <optional>
#include <string_view>

// A quantity as people write it: a value, with or without a unit glued to
// its end. Qt-free.
namespace ovel::engine {

struct Quantity
{
    long double number = 0; // the value, parsed
    int unit = ByteUnit; // byte unless named
    UnitSystem system = UnitSystem::Binary; // the unit's, as unitFromName reads it
};

// A VALUE with or without a unit glued to its end ("1.5GB", "10Gb",
// "3kilobyte"; symbols are case-sensitive, indices cannot be glued): the
// parsed value and the unit. A text that parses whole stays a value in
// bytes. The text has nothing around it: callers trim it first.
// nullopt when no reading parses; beyondRange then tells whether a reading
// was a well-formed number too large to hold.
// Unit names read as unitFromName reads them for a listing in `listed`.
std::optional<Quantity> quantityOfWord(std::string_view text, std::string_view decimalSeparator, bool &beyondRange,
                                       UnitSystem listed);

} // namespace ovel::engine
