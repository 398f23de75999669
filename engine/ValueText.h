#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value field's text for a value the program puts there itself, such as
// a quantity taken over into another unit. Qt-free.
namespace ovel::engine {

// The shortest text that parseValue, given the same decimal separator, reads
// back as exactly x: so a quantity that goes into the field and out again
// keeps every bit. Plain digits while x lies within 1E-7 .. 1E21 (no
// grouping), otherwise one digit, the separator, the other digits and "E"
// with the exponent ("1.5E-9", "2E25", never a "+"), which is what a person
// could type into the field. With no decimal separator at all a fraction is
// written as whole digits and a negative exponent ("15E-1"). Zero is "0",
// whatever its sign. x must be finite (std::invalid_argument otherwise).
std::string exactValueText(long double x, std::string_view decimalSeparator);

// The value of a value text times 2^twos x 10^tens, exactly, in all its
// digits (a finite decimal, whatever the powers), laid out as exactValueText
// lays a value out: so a quantity taken from one unit into another and back
// comes back as the very number typed. The text is read as parseValue reads
// it (scanValue), but to no range: a value beyond the extended range is
// scaled all the same. nullopt when it is no number at all (a lone separator
// included). A zero gives "0".
std::optional<std::string> scaledValueText(std::string_view text, std::string_view decimalSeparator, int twos,
                                           int tens);

} // namespace ovel::engine
