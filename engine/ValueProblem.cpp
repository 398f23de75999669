/*
 * Tells why a value text gives no listing. Blank text is let through first, then parseValue
 * decides. Only text it refuses goes on to the exponent check, which separates a number too long
 * to read from text that is no number.
 */
#include "engine/ValueProblem.h"

#include "engine/Engine.h"

namespace ovel::engine {

namespace {

bool isBlankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A number whose exponent alone is what the scan refused: digits past the
// point where the scan stops reading them.
bool hasOverlongExponent(std::string_view text, std::string_view decimalSeparator)
{
    // For "12e+345 " the part "12" must scan by itself; the rest loses its trailing space and
    // sign, leaving "345", all digits, so the answer is true. "12e+" leaves nothing and gives
    // false.
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos || !scanValue(text.substr(0, e), decimalSeparator))
        return false;
    std::string_view exponent = text.substr(e + 1);
    exponent = exponent.substr(0, exponent.find_last_not_of(' ') + 1);
    if (exponent.starts_with('+') || exponent.starts_with('-'))
        exponent.remove_prefix(1);
    return !exponent.empty() && exponent.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

ValueProblem valueProblem(std::string_view text, std::string_view decimalSeparator)
{
    if (isBlankText(text))
        return ValueProblem::None;
    bool beyondRange = false;
    if (parseValue(text, decimalSeparator, beyondRange))
        return ValueProblem::None;
    if (beyondRange || hasOverlongExponent(text, decimalSeparator))
        return ValueProblem::OutOfRange;
    return ValueProblem::NotANumber;
}

} // namespace ovel::engine
