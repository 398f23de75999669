#pragma once

#include <string_view>

// Why the value field's text gives no listing, so that the window can say
// so rather than leave an empty listing unexplained. Qt-free.
namespace ovel::engine {

enum class ValueProblem {
    None,       // a value (zero included), or nothing typed yet
    NotANumber, // no number as this locale writes one: another locale's
                // decimal separator or grouping, letters
    OutOfRange, // a number, but beyond what the program can convert: its
                // value past the extended range, or an exponent too long
                // to read
};

// The problem with the text, read as parseValue reads it with this decimal
// separator. Blank text has none.
ValueProblem valueProblem(std::string_view text, std::string_view decimalSeparator);

} // namespace ovel::engine
