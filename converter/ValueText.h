#pragma once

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

} // namespace ovel::engine
