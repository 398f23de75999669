#pragma once

#include "engine/Engine.h"

#include <cstddef>
#include <string_view>

// The names and symbols units go by, as people write them: "kilobyte", "KB",
// "KiB", "kbit", and a row's index. Qt-free.
namespace ovel::engine {

// A unit as a UNIT names it: a row of one system.
struct UnitChoice
{
    UnitSystem system = UnitSystem::Binary;
    int unit = -1; // 0..13, -1 for none
};

// The longest unit name: "kilobyte", "kibibyte" and their kind.
constexpr std::size_t MaxUnitName = 8;

// Whether a byte may be part of a unit's name: every name is ASCII letters,
// so a word holding anything else names no unit.
constexpr bool isNameLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The unit a name (selector text or symbol of any system, case-sensitive)
// stands for in a listing in `listed`, or unit -1: an IEC name or symbol
// (kibibyte, KiB, Mibit) is an IEC unit in every listing; any other name or
// symbol (kilobyte, KB, Mb, and the SI spellings kB, kb, kbit .. Ebit) steps
// by 1000 when the listing is decimal and by 1024 otherwise.
UnitChoice unitFromName(std::string_view name, UnitSystem listed);

// The unit a UNIT argument names, for a listing in system `listed`: unit -1
// when it names none. A name or symbol reads as unitFromName reads it; an
// index 0..13 is a row of `listed`.
UnitChoice unitFromArgument(std::string_view argument, UnitSystem listed = UnitSystem::Binary);

} // namespace ovel::engine
