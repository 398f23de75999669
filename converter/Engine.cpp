#include "converter/Engine.h"

#include "base/LongDoubleBits.h"
#include "base/Utf8.h"
#include "converter/Digits.h"
#include "converter/PowerOfTwo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace ovel::engine {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 10^k for k = 0..27, each exact in a long double.
constexpr int ExactPowerMax = 27;
constexpr std::array<long double, ExactPowerMax + 1> ExactPower = [] {
    std::array<long double, ExactPowerMax + 1> powers{};
    long double power = 1;
    for (long double &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

void appendZeros(std::string &out, int count)
{
    if (count > 0)
        out.append(std::size_t(count), '0');
}

// The general form of a value's 18 significant digits with precision (15, or
// 18 for the fixed format's fallback) and at least minExponentDigits exponent
// digits.
std::string generalText(const Digits &significant, const Separators &separators, int precision,
                        int minExponentDigits)
{
    const Digits d = cutDigits(significant, precision);
    if (d.isZero())
        return "0";
    const std::string_view digits(d.digit.data(), std::size_t(d.count));
    const int e = d.exponent;
    std::string out;
    if (d.negative)
        out += '-';
    if (e >= -3 && e <= precision) {
        if (e >= 1) {
            out += digits.substr(0, std::size_t(e));
            appendZeros(out, e - d.count);
            if (d.count > e) {
                out += separators.decimal;
                out += digits.substr(std::size_t(e));
            }
        } else {
            out += '0';
            out += separators.decimal;
            appendZeros(out, -e);
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (d.count > 1) {
        out += separators.decimal;
        out += digits.substr(1);
    }
    out += 'E';
    const int power = e - 1;
    if (power < 0)
        out += '-';
    const std::string magnitude = std::to_string(std::abs(power));
    appendZeros(out, minExponentDigits - int(magnitude.size()));
    out += magnitude;
    return out;
}

} // namespace

std::string separatorFromSetting(std::string_view setting, std::string_view fallback)
{
    if (setting.empty() || base::isOneCharacter(setting))
        return std::string(setting);
    return std::string(fallback);
}

std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator)
{
    const std::size_t end = text.size();
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < end && text[i] == ' ')
            ++i;
    };
    const auto readDigits = [&] {
        const std::size_t start = i;
        while (i < end && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    skipBlanks();
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view integerDigits = readDigits();
    std::string_view fractionDigits;
    bool hasSeparator = false;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        hasSeparator = true;
        i += decimalSeparator.size();
        fractionDigits = readDigits();
    }
    if (integerDigits.empty() && !hasSeparator)
        return std::nullopt;

    // Exponent digits stop once the exponent reaches 500, so a longer one
    // leaves a digit over and fails below.
    long long exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        while (i < end && isDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    skipBlanks();
    if (i != end)
        return std::nullopt;

    // Up to 19 significant digits make an integer that a long double holds
    // exactly, and so does 10^k up to 10^27 (5^27 fits in 64 bits): then one
    // multiplication or division, correctly rounded, gives the nearest value,
    // without the tables or a string.
    const long long shortScale = exponent - static_cast<long long>(fractionDigits.size());
    if (shortScale >= -ExactPowerMax && shortScale <= ExactPowerMax) {
        std::uint64_t digits = 0;
        int significant = 0;
        for (const std::string_view part : {integerDigits, fractionDigits})
            for (const char c : part) {
                significant += significant > 0 || c != '0';
                digits = digits * 10 + static_cast<unsigned>(c - '0');
            }
        if (digits != 0 && significant <= 19) {
            const long double value = shortScale >= 0 ? static_cast<long double>(digits) * ExactPower[shortScale]
                                                       : static_cast<long double>(digits) / ExactPower[-shortScale];
            return negative ? -value : value;
        }
    }

    // The mantissa digits as one integer times a power of ten, converted with
    // correct rounding; no decimal point is involved, so the process locale
    // cannot interfere with the C library where it is needed.
    std::string number;
    number.reserve(integerDigits.size() + fractionDigits.size() + 24);
    number += integerDigits;
    number += fractionDigits;
    const std::size_t firstSignificant = number.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return negative ? -0.0L : 0.0L;
    number.erase(0, firstSignificant);
    const long long scale = exponent - static_cast<long long>(fractionDigits.size());

    // Up to 38 digits make one 128-bit integer, which the digit tables scale
    // with correct rounding in nanoseconds where the C library takes
    // microseconds at the ends of the range. A longer text lies between its
    // first 38 digits and the next integer up; when both round to the same
    // value, so does the text. The C library converts whatever is left open.
    std::optional<long double> nearest;
    const std::size_t kept = std::min<std::size_t>(number.size(), 38);
    const long long keptScale = scale + static_cast<long long>(number.size() - kept);
    if (keptScale >= std::numeric_limits<int>::min() && keptScale <= std::numeric_limits<int>::max()) {
        unsigned __int128 digits = 0;
        for (std::size_t k = 0; k < kept; ++k)
            digits = digits * 10 + static_cast<unsigned>(number[k] - '0');
        nearest = nearestValue(digits, static_cast<int>(keptScale));
        if (nearest && number.find_first_not_of('0', kept) != std::string::npos) {
            const std::optional<long double> above = nearestValue(digits + 1, static_cast<int>(keptScale));
            if (!above || !base::sameBits(*above, *nearest))
                nearest.reset();
        }
    }
    if (!nearest) {
        number += 'e';
        char power[24];
        number.append(power, std::to_chars(power, power + sizeof power, scale).ptr);
        nearest = std::strtold(number.c_str(), nullptr);
        if (std::isinf(*nearest))
            return std::nullopt;
    }
    return negative ? -*nearest : *nearest;
}

namespace {

// The value v, given in unit `unit`, in unit `row`: the power of 1024 first,
// the factor 8 second. The row of the unit itself keeps v untouched.
long double resultFor(long double v, int unit, int row)
{
    if (row == unit)
        return v;
    const Unit &from = Units[std::size_t(unit)];
    const Unit &to = Units[std::size_t(row)];
    // Each step rounded on its own, as a multiplication or division would
    // be, but on the bits: the processor's path for denormals is slow.
    long double value = timesPowerOfTwo(v, 10 * (from.step - to.step));
    if (from.kind == UnitKind::Bit && to.kind == UnitKind::Byte)
        value = timesPowerOfTwo(value, -3);
    else if (from.kind == UnitKind::Byte && to.kind == UnitKind::Bit)
        value = timesPowerOfTwo(value, 3);
    return value;
}

// No row is more than 2^63 times v (exabytes to bits: 2^(10 x 6) x 8), so a v
// whose biased exponent lies 64 or more below the top cannot overflow in any
// row; read from the bits, as the scaling itself is.
bool farFromOverflow(long double v)
{
    static_assert(10 * (Units[UnitCount - 1].step - Units[0].step) + 3 < 64);
    return (base::bitsOf(v).signAndExponent & base::ExponentField) < base::ExponentField - 64;
}

void checkUnit(int unit)
{
    if (unit < 0 || unit >= UnitCount)
        throw std::invalid_argument("unit index out of range");
}

} // namespace

std::array<long double, UnitCount> results(long double v, int unit)
{
    checkUnit(unit);
    std::array<long double, UnitCount> x;
    for (int r = 0; r < UnitCount; ++r)
        x[std::size_t(r)] = resultFor(v, unit, r);
    for (const long double value : x)
        if (isInfinite(value))
            throw std::overflow_error("Floating point overflow");
    return x;
}

std::string rowText(long double v, int unit, int row, bool fixedFormat, const Separators &separators)
{
    checkUnit(unit);
    checkUnit(row);
    // The bit row holds the largest magnitude of all: if any row overflows,
    // it does.
    if (!farFromOverflow(v) && isInfinite(resultFor(v, unit, 0)))
        throw std::overflow_error("Floating point overflow");
    const long double x = resultFor(v, unit, row);
    return fixedFormat ? fixedText(x, separators) : generalText(x, separators);
}

std::string fixedText(long double x, const Separators &separators)
{
    const Digits all = significantDigits(x);
    const Digits d = cutDigits(all, std::min(all.exponent + 2, Digits::Max));
    if (d.exponent > Digits::Max)
        return generalText(all, separators, Digits::Max, 2);

    // Written into a buffer on the stack: a sign, up to 18 digits with a
    // separator before every third, the decimal separator and two decimals.
    const int e = d.exponent;
    const std::size_t longest = 1 + Digits::Max + Digits::Max / 3 * separators.thousands.size()
                                + separators.decimal.size() + 2;
    char local[64];
    std::string large; // only for separators longer than any one character
    if (longest > sizeof local)
        large.resize(longest);
    char *const start = longest > sizeof local ? large.data() : local;
    char *p = start;
    const auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
    if (d.negative)
        *p++ = '-';
    if (d.isZero() || e <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < e; ++i) {
            if (i > 0 && (e - i) % 3 == 0)
                put(separators.thousands);
            *p++ = i < d.count ? d.digit[std::size_t(i)] : '0';
        }
    }
    put(separators.decimal);
    // Two decimals: after -e zeros when e < 0, else the digits that follow the
    // integer part; zeros where no digit is left.
    char decimals[2] = {'0', '0'};
    if (!d.isZero()) {
        int k = e < 0 ? std::min(-e, 2) : 0;
        for (int i = std::max(e, 0); k < 2 && i < d.count; ++i)
            decimals[k++] = d.digit[std::size_t(i)];
    }
    *p++ = decimals[0];
    *p++ = decimals[1];
    return std::string(start, p);
}

std::string generalText(long double x, const Separators &separators)
{
    return generalText(significantDigits(x), separators, 15, 1);
}

std::vector<std::string> listing(long double v, int unit, bool fixedFormat,
                                 const Separators &separators)
{
    const std::array<long double, UnitCount> x = results(v, unit);
    if (v == 0)
        return {};
    std::vector<std::string> lines;
    lines.reserve(UnitCount);
    for (int r = 0; r < UnitCount; ++r) {
        std::string line = fixedFormat ? fixedText(x[std::size_t(r)], separators)
                                       : generalText(x[std::size_t(r)], separators);
        line += "  ";
        line += UnitLabels[std::size_t(r)];
        line += r == unit ? " < " : "   ";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> listing(std::string_view valueText, int unit, bool fixedFormat,
                                 const Separators &separators)
{
    const std::optional<long double> v = parseValue(valueText, separators.decimal);
    return listing(v.value_or(0.0L), unit, fixedFormat, separators);
}

} // namespace ovel::engine
