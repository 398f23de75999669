#include "engine/ValueText.h"

#include "engine/Engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace ovel::engine {

namespace {

// Plain digits from 1E-7 up to below 1E21, as people write them.
constexpr int LowestPlainExponent = -7;
constexpr int HighestPlainExponent = 20;

// The text of the number whose digits (no leading or trailing zero, at least
// one) stand for d.ddd x 10^exponent.
std::string layOut(bool negative, const std::string &digits, long long exponent, std::string_view decimalSeparator)
{
    std::string text = negative ? "-" : "";
    const long long count = static_cast<long long>(digits.size());
    // "point" digits lie before the separator.
    const long long point = exponent + 1;
    const bool plain = exponent >= LowestPlainExponent && exponent <= HighestPlainExponent;
    if (plain && point >= count) {
        text += digits;
        text.append(std::size_t(point - count), '0');
    } else if (plain && !decimalSeparator.empty()) {
        if (point > 0)
            text.append(digits, 0, std::size_t(point));
        else
            text += '0';
        text += decimalSeparator;
        if (point < 0)
            text.append(std::size_t(-point), '0');
        text.append(digits, std::size_t(std::max(point, 0LL)));
    } else if (decimalSeparator.empty()) {
        // A fraction with no separator to write it with: whole digits and
        // a negative exponent.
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

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// digits (most significant first) times factor, in place.
void multiply(std::string &digits, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const std::uint64_t product = std::uint64_t(*it - '0') * factor + carry;
        *it = char('0' + product % 10);
        carry = product / 10;
    }
    std::string front;
    for (; carry > 0; carry /= 10)
        front.insert(front.begin(), char('0' + carry % 10));
    digits.insert(0, front);
}

// digits times base^power, in steps that keep every product within 64 bits.
void multiplyByPower(std::string &digits, std::uint32_t base, int stepPower, long long power)
{
    std::uint32_t step = 1;
    for (int i = 0; i < stepPower; ++i)
        step *= base;
    for (; power >= stepPower; power -= stepPower)
        multiply(digits, step);
    for (; power > 0; --power)
        multiply(digits, base);
}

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
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (isDigit(c))
            digits += c;
    return layOut(x < 0, digits, std::stoll(std::string(scientific.substr(e + 1))), decimalSeparator);
}

std::optional<std::string> scaledValueText(std::string_view text, std::string_view decimalSeparator, int twos,
                                           int tens)
{
    // The value text's parts, read as the value field's texts are; a lone
    // separator names no quantity to take over.
    const std::optional<ValueSyntax> syntax = scanValue(text, decimalSeparator);
    if (!syntax || (syntax->integerDigits.empty() && syntax->fractionDigits.empty()))
        return std::nullopt;
    const bool negative = syntax->negative;
    std::string digits = std::string(syntax->integerDigits) + std::string(syntax->fractionDigits);
    long long exponent = syntax->exponent - static_cast<long long>(syntax->fractionDigits.size());

    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return "0";
    // Times 2^twos: a division by 2 is a multiplication by 5 and one place.
    if (twos >= 0) {
        multiplyByPower(digits, 2, 26, twos);
    } else {
        multiplyByPower(digits, 5, 11, -static_cast<long long>(twos));
        exponent += twos;
    }
    exponent += tens;
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits.erase(last + 1);
    return layOut(negative, digits, exponent + static_cast<long long>(digits.size()) - 1, decimalSeparator);
}

} // namespace ovel::engine
