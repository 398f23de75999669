/*
 * Reads the typed text, rewrites it for the other system and reads the result back, so that the
 * value reported afterwards is the one the new text gives, rounding included.
 */
#include "engine/TakeOver.h"

#include "engine/ValueText.h"

#include <stdexcept>

namespace ovel::engine {

namespace {

// The quantity's new text: the same row of two systems differs by
// (1024/1000)^step, one way or the other, or not at all, as 2^10 = 1024
// and 10^3 = 1000.
std::string takenText(std::string_view text, long double value, std::string_view decimalSeparator, UnitSystem from,
                      UnitSystem to, int unit, std::size_t maxLength)
{
    const int step = unitsOf(from)[std::size_t(unit)].step;
    const int stepFrom = stepOf(from), stepTo = stepOf(to);
    const int way = stepFrom == stepTo ? 0 : stepFrom > stepTo ? 1 : -1;
    // From steps of 1024 to steps of 1000, way is 1: at step 2 the text is scaled by 2^20 x 10^-6,
    // so "1.5" becomes 1.572864. The other way round both exponents change sign.
    if (const auto exact = scaledValueText(text, decimalSeparator, way * 10 * step, -way * 3 * step);
        exact && exact->size() <= maxLength)
        return *exact;
    return exactValueText(convert(value, from, unit, to, unit), decimalSeparator);
}

} // namespace

std::optional<TakenOver> takeOver(std::string_view text, std::string_view decimalSeparator, UnitSystem from,
                                  UnitSystem to, int unit, std::size_t maxLength)
{
    const std::optional<long double> value = parseValue(text, decimalSeparator);
    if (!value || *value == 0)
        return std::nullopt;
    // Returning early keeps the text character for character, where rewriting could change how it
    // is written.
    if (sameUnit(from, unit, to, unit))
        return TakenOver{*value, std::string(text), *value};
    std::string taken = takenText(text, *value, decimalSeparator, from, to, unit, maxLength);
    bool beyondRange = false;
    const std::optional<long double> after = parseValue(taken, decimalSeparator, beyondRange);
    // The typed text did parse, so a failure here is taken as the new value being out of range.
    if (!after)
        throw std::overflow_error(std::string(OverflowMessage));
    return TakenOver{*value, std::move(taken), *after};
}

} // namespace ovel::engine
