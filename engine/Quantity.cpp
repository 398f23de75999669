#include "engine/Quantity.h"

#include "engine/UnitNames.h"

#include <algorithm>

namespace ovel::engine {

std::optional<Quantity> quantityOfWord(std::string_view text, std::string_view decimalSeparator, bool &beyondRange,
                                       UnitSystem listed)
{
    beyondRange = false;
    bool tooLarge = false;
    // Unit names are letters, so only the letters that end the text can be
    // one; of those, the longest name that leaves a number wins, so 1EB is an
    // exabyte, not 1E (1) bytes. No text that parses whole ends in a unit.
    std::size_t letters = 0;
    while (letters < text.size() && letters <= MaxUnitName) {
        if (!isNameLetter(text[text.size() - 1 - letters]))
            break;
        ++letters;
    }
    for (std::size_t length = std::min(letters, MaxUnitName); length > 0; --length) {
        if (length == text.size())
            break;
        const std::string_view name = text.substr(text.size() - length);
        const UnitChoice unit = unitFromName(name, listed);
        if (unit.unit < 0)
            continue;
        const std::string_view value = text.substr(0, text.size() - length);
        if (const auto v = parseValue(value, decimalSeparator, tooLarge))
            return Quantity{*v, unit.unit, unit.system};
        beyondRange = beyondRange || tooLarge;
    }
    if (const auto v = parseValue(text, decimalSeparator, tooLarge))
        return Quantity{*v, ByteUnit};
    beyondRange = beyondRange || tooLarge;
    return std::nullopt;
}

} // namespace ovel::engine
