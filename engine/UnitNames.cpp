#include "engine/UnitNames.h"

#include "base/Words.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace ovel::engine {

namespace {

// A name a unit goes by: its row, and whether it is an IEC name, which
// steps by 1024 whatever the listing counts in.
struct UnitName
{
    std::string_view name;
    int unit;
    bool iec;
};

// Every name a unit goes by, the binary table's symbols and names first,
// then the IEC table's, then the SI symbols (kB, kbit .. Ebit; the other SI
// symbols are binary ones too) and kb for the kilobit. A name that comes
// twice reads as its first.
constexpr std::array<UnitName, 5 * UnitCount + 1> UnitNames = [] {
    std::array<UnitName, 5 * UnitCount + 1> names{};
    std::size_t n = 0;
    for (const auto &[table, iec] : {std::pair{&Units, false}, std::pair{&IecUnits, true}}) {
        for (int i = 0; i < UnitCount; ++i)
            names[n++] = {unitSymbol((*table)[std::size_t(i)]), i, iec};
        for (int i = 0; i < UnitCount; ++i)
            names[n++] = {(*table)[std::size_t(i)].selectorText, i, iec};
    }
    for (int i = 0; i < UnitCount; ++i)
        names[n++] = {unitSymbol(DecimalUnits[std::size_t(i)]), i, false};
    names[n++] = {"kb", 1, false};
    return names;
}();

// A name of up to eight bytes as one number, its first byte lowest.
constexpr std::uint64_t keyOf(std::string_view name)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        key |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

// Every name in a hash table, looked up in a probe or two: a batch asks for
// the unit of every line, and a walk through all the names cost more than
// the rest of the reading. A name and its length make the key, as a zero
// byte in a text would otherwise read as the name's end.
struct NameSlot
{
    std::uint64_t key = 0;
    std::size_t size = 0; // 0: a free slot
    int unit = -1;
    bool iec = false;
};

constexpr std::size_t SlotCount = 256; // a power of two, over three times the names

constexpr std::size_t slotOf(std::uint64_t key)
{
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 56) % SlotCount;
}

constexpr std::array<NameSlot, SlotCount> NameSlots = [] {
    std::array<NameSlot, SlotCount> slots{};
    for (const UnitName &name : UnitNames) {
        const std::uint64_t key = keyOf(name.name);
        std::size_t s = slotOf(key);
        while (slots[s].size != 0 && !(slots[s].key == key && slots[s].size == name.name.size()))
            s = (s + 1) % SlotCount;
        // A name that comes twice keeps its first meaning.
        if (slots[s].size == 0)
            slots[s] = {key, name.name.size(), name.unit, name.iec};
    }
    return slots;
}();

} // namespace

UnitChoice unitFromName(std::string_view name, UnitSystem listed)
{
    if (name.empty() || name.size() > MaxUnitName)
        return {};
    const std::uint64_t key = keyOf(name);
    for (std::size_t s = slotOf(key); NameSlots[s].size != 0; s = (s + 1) % SlotCount) {
        const NameSlot &candidate = NameSlots[s];
        if (candidate.key == key && candidate.size == name.size()) {
            if (candidate.iec)
                return {UnitSystem::Iec, candidate.unit};
            return {listed == UnitSystem::Decimal ? UnitSystem::Decimal : UnitSystem::Binary, candidate.unit};
        }
    }
    return {};
}

UnitChoice unitFromArgument(std::string_view argument, UnitSystem listed)
{
    if (const UnitChoice unit = unitFromName(argument, listed); unit.unit >= 0)
        return unit;
    if (argument.size() <= 2 && base::isAllDigits(argument)) {
        const int index = std::stoi(std::string(argument));
        if (index < UnitCount)
            return {listed, index};
    }
    return {};
}

} // namespace ovel::engine
