#include "converter/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace ovel::engine {

namespace {

// Plain digits from here up to below the upper bound, as people write them.
constexpr int LowestPlainExponent = -7;
constexpr int HighestPlainExponent = 20;

} // namespace

std::string exactValueText(long double x, std::string_view decimalSeparator)
{
    if (!std::isfinite(x))
        throw std::invalid_argument("no text for a value that is not finite");
    if (x == 0)
        return "0";

    // The shortest digits that read back as x: "d.ddde+XX".
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    if (error != std::errc())
        throw std::invalid_argument("no text for this value");
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(std::string(scientific.substr(e + 1)));
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;

    std::string text = x < 0 ? "-" : "";
    const int count = int(digits.size());
    // The value is 0.digits x 10^(exponent + 1); "point" digits lie before the separator.
    const int point = exponent + 1;
    const bool plain = exponent >= LowestPlainExponent && exponent <= HighestPlainExponent;
    if (plain && point >= count) {
        text += digits;
        text.append(std::size_t(point - count), '0');
    } else if (plain && !decimalSeparator.empty()) {
        if (point > 0) {
            text.append(digits, 0, std::size_t(point));
        } else {
            text += '0';
        }
        text += decimalSeparator;
        if (point < 0)
            text.append(std::size_t(-point), '0');
        text.append(digits, std::size_t(std::max(point, 0)));
    } else if (decimalSeparator.empty()) {
        // A fraction with no separator to write it with: whole digits and a
        // negative exponent.
        text += digits;
        text += 'E';
        text += std::to_string(exponent - (count - 1));
    } else {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent);
    }
    return text;
}

} // namespace ovel::engine
