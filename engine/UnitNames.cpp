#include "engine/UnitNames.h"

#include "base/Words.h"

#include <array>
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

} // namespace

UnitChoice unitFromName(std::string_view name, UnitSystem listed)
{
    if (name.empty() || name.size() > MaxUnitName)
        return {};
    // Names are a few letters: compared here, byte by byte, as a library
    // call for each would cost more than the comparison.
    const auto sameName = [name](std::string_view candidate) {
        if (candidate.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (candidate[i] != name[i])
                return false;
        return true;
    };
    for (const UnitName &candidate : UnitNames) {
        if (sameName(candidate.name)) {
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
