#include "engine/Engine.h"

#include "base/LongDoubleBits.h"
#include "base/Utf8.h"
#include "engine/Digits.h"
#include "engine/ExactRounding.h"
#include "engine/PowerOfTwo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ovel::engine {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number eight ASCII digits write, or nullopt when a byte is no digit:
// all eight at once in one 64-bit word, where a digit at a time is a chain
// of eight multiplications. The first byte lies lowest in the word.
std::optional<std::uint32_t> eightDigits(std::string_view eight)
{
    std::uint64_t word = 0;
    std::memcpy(&word, eight.data(), sizeof word);
    constexpr std::uint64_t High = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t Zeros = 0x3030303030303030;
    // Every byte 0x30..0x3F, then none beyond 0x39 (adding 6 carries no
    // byte into the next once each is below 0x40).
    if ((word & High) != Zeros || ((word + 0x0606060606060606) & High) != Zeros)
        return std::nullopt;
    word -= Zeros;
    // Neighbours joined, the first one tens: pairs, then fours, then eight.
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    word = (word * 10000 + (word >> 32)) & 0x00000000FFFFFFFF;
    return static_cast<std::uint32_t>(word);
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

std::optional<ValueSyntax> scanValue(std::string_view text, std::string_view decimalSeparator)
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

    ValueSyntax syntax;
    skipBlanks();
    if (i < end && (text[i] == '+' || text[i] == '-'))
        syntax.negative = text[i++] == '-';
    syntax.integerDigits = readDigits();
    bool hasSeparator = false;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        hasSeparator = true;
        i += decimalSeparator.size();
        syntax.fractionDigits = readDigits();
    }
    if (syntax.integerDigits.empty() && !hasSeparator)
        return std::nullopt;

    // Exponent digits stop once the exponent reaches 500, so a longer one
    // leaves a digit over and fails below.
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        while (i < end && isDigit(text[i]) && syntax.exponent < 500)
            syntax.exponent = syntax.exponent * 10 + (text[i++] - '0');
        if (negativeExponent)
            syntax.exponent = -syntax.exponent;
    }
    skipBlanks();
    if (i != end)
        return std::nullopt;
    return syntax;
}

namespace {

// Up to 19 significant digits make an integer that a long double holds
// exactly, and so does 10^k up to 10^27 (5^27 fits in 64 bits): then one
// multiplication or division, correctly rounded, gives the nearest value,
// without the tables or a string. nullopt for other texts and for zero.
std::optional<long double> shortValue(const ValueSyntax &syntax)
{
    const long long scale = syntax.exponent - static_cast<long long>(syntax.fractionDigits.size());
    if (scale < -ExactPowerMax || scale > ExactPowerMax)
        return std::nullopt;
    std::uint64_t digits = 0;
    int significant = 0;
    for (const std::string_view part : {syntax.integerDigits, syntax.fractionDigits})
        for (const char c : part) {
            significant += significant > 0 || c != '0';
            if (significant > 19)
                return std::nullopt;
            digits = digits * 10 + static_cast<unsigned>(c - '0');
        }
    if (digits == 0)
        return std::nullopt;
    return scale >= 0 ? static_cast<long double>(digits) * ExactPower[scale]
                      : static_cast<long double>(digits) / ExactPower[-scale];
}

// Up to 38 digits make one 128-bit integer, which the digit tables scale
// with correct rounding in nanoseconds where the C library takes
// microseconds at the ends of the range. A longer text lies between its
// first 38 digits and the next integer up; when both round to the same
// value, so does the text. nullopt where the tables cannot settle it.
// number: the significant digits, no leading zero; the value is number x
// 10^scale.
std::optional<long double> tableValue(std::string_view number, long long scale)
{
    const std::size_t kept = std::min<std::size_t>(number.size(), 38);
    const long long keptScale = scale + static_cast<long long>(number.size() - kept);
    if (keptScale < std::numeric_limits<int>::min() || keptScale > std::numeric_limits<int>::max())
        return std::nullopt;
    unsigned __int128 digits = 0;
    for (std::size_t k = 0; k < kept; ++k)
        digits = digits * 10 + static_cast<unsigned>(number[k] - '0');
    std::optional<long double> nearest = nearestValue(digits, static_cast<int>(keptScale));
    if (nearest && number.find_first_not_of('0', kept) != std::string_view::npos) {
        const std::optional<long double> above = nearestValue(digits + 1, static_cast<int>(keptScale));
        if (!above || !base::sameBits(*above, *nearest))
            return std::nullopt;
    }
    return nearest;
}

// The C library's exact conversion of number x 10^scale, for what the
// tables leave open; no decimal point is involved, so the process locale
// cannot interfere. nullopt beyond the extended range.
std::optional<long double> libraryValue(std::string number, long long scale)
{
    number += 'e';
    char power[24];
    number.append(power, std::to_chars(power, power + sizeof power, scale).ptr);
    const long double value = std::strtold(number.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator)
{
    bool beyondRange = false;
    return parseValue(text, decimalSeparator, beyondRange);
}

std::optional<long double> parseValue(std::string_view text, std::string_view decimalSeparator,
                                      bool &beyondRange)
{
    beyondRange = false;
    // Plain digits, the commonest value in a batch (a byte count): up to 19
    // make an integer that a long double holds exactly, as shortValue below
    // would find after the whole scan.
    if (!text.empty() && text.size() <= 19) {
        std::uint64_t digits = 0;
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            const std::optional<std::uint32_t> eight = eightDigits(text.substr(i, 8));
            if (!eight)
                break;
            digits = digits * 100000000 + *eight;
        }
        for (; i < text.size() && isDigit(text[i]); ++i)
            digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
        if (i == text.size())
            return static_cast<long double>(digits);
    }
    const std::optional<ValueSyntax> syntax = scanValue(text, decimalSeparator);
    if (!syntax)
        return std::nullopt;
    const auto signedValue = [&](long double magnitude) { return syntax->negative ? -magnitude : magnitude; };
    if (const std::optional<long double> value = shortValue(*syntax))
        return signedValue(*value);

    // The mantissa digits as one integer times a power of ten.
    std::string number;
    number.reserve(syntax->integerDigits.size() + syntax->fractionDigits.size() + 24);
    number += syntax->integerDigits;
    number += syntax->fractionDigits;
    const std::size_t firstSignificant = number.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return signedValue(0.0L);
    number.erase(0, firstSignificant);
    const long long scale = syntax->exponent - static_cast<long long>(syntax->fractionDigits.size());

    std::optional<long double> value = tableValue(number, scale);
    if (!value)
        value = libraryValue(std::move(number), scale);
    if (!value) {
        // Well formed, but beyond the extended range.
        beyondRange = true;
        return std::nullopt;
    }
    return signedValue(*value);
}

namespace {

// The value v, given in unit `unit`, in unit `row`: the power of 1024 first,
// the factor 8 second. The row of the unit itself keeps v untouched.
// The factor 8 between bits and bytes, as a power of two.
int kindShift(const Unit &from, const Unit &to)
{
    if (from.kind == to.kind)
        return 0;
    return from.kind == UnitKind::Bit ? -3 : 3;
}

long double resultFor(long double v, int unit, int row)
{
    if (row == unit)
        return v;
    const Unit &from = Units[std::size_t(unit)];
    const Unit &to = Units[std::size_t(row)];
    // Each step rounded on its own, as a multiplication or division would
    // be, but on the bits: the processor's path for denormals is slow.
    long double value = timesPowerOfTwo(v, 10 * (from.step - to.step));
    if (const int eights = kindShift(from, to))
        value = timesPowerOfTwo(value, eights);
    return value;
}

std::string fixedHundredthsText(std::uint64_t hundredths, bool negative, const Separators &separators);

// The bits of resultFor(v, unit, row) where v and the result are both normal
// numbers, so that the steps round nothing and the result is v's mantissa
// under another exponent; false elsewhere. A result read from bits needs no
// round trip through the x87 registers, which costs a batch of short
// values more than the arithmetic.
bool normalResultBits(long double v, int unit, int row, base::LongDoubleBits &bits)
{
    bits = base::bitsOf(v);
    const int field = bits.signAndExponent & base::ExponentField;
    if (field == 0 || field == base::ExponentField || (bits.mantissa >> 63) == 0)
        return false;
    const Unit &from = Units[std::size_t(unit)];
    const Unit &to = Units[std::size_t(row)];
    const int scaled = field + 10 * (from.step - to.step) + kindShift(from, to);
    if (scaled < 1 || scaled >= base::ExponentField)
        return false;
    bits.signAndExponent = std::uint16_t((bits.signAndExponent & base::SignBit) | scaled);
    return true;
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

// The value v, given in unit `unit`, in every binary unit in row order.
std::array<long double, UnitCount> binaryResults(long double v, int unit)
{
    checkUnit(unit);
    std::array<long double, UnitCount> x;
    for (int r = 0; r < UnitCount; ++r)
        x[std::size_t(r)] = resultFor(v, unit, r);
    for (const long double value : x)
        if (isInfinite(value))
            throw std::overflow_error(std::string(OverflowMessage));
    return x;
}

// The binary system's row text, as it has always been.
std::string binaryRowText(long double v, int unit, int row, bool fixedFormat, const Separators &separators)
{
    checkUnit(unit);
    checkUnit(row);
    // The bit row holds the largest magnitude of all: if any row overflows,
    // it does.
    if (!farFromOverflow(v) && isInfinite(resultFor(v, unit, 0)))
        throw std::overflow_error(std::string(OverflowMessage));
    if (base::LongDoubleBits bits; fixedFormat && normalResultBits(v, unit, row, bits))
        if (std::uint64_t hundredths = 0; shortHundredths(bits, hundredths))
            return fixedHundredthsText(hundredths, (bits.signAndExponent & base::SignBit) != 0 && hundredths != 0,
                                       separators);
    const long double x = resultFor(v, unit, row);
    return fixedFormat ? fixedText(x, separators) : generalText(x, separators);
}


// The fixed form of 0.digits x 10^e, for e up to 18: the integer part
// grouped, then two decimals, zeros where no digit is left; digits beyond
// the second decimal are not read. No digits is zero.
std::string fixedDigitsText(std::string_view digits, int e, bool negative, const Separators &separators)
{
    // Written into a buffer on the stack: a sign, up to 18 digits with a
    // separator before every third, the decimal separator and two decimals.
    const std::size_t longest = 1 + Digits::Max + Digits::Max / 3 * separators.thousands.size()
                                + separators.decimal.size() + 2;
    char local[64];
    std::string large; // only for separators longer than any one character
    if (longest > sizeof local)
        large.resize(longest);
    char *const start = longest > sizeof local ? large.data() : local;
    char *p = start;
    const auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
    if (negative)
        *p++ = '-';
    if (digits.empty() || e <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < e; ++i) {
            if (i > 0 && (e - i) % 3 == 0)
                put(separators.thousands);
            *p++ = std::size_t(i) < digits.size() ? digits[std::size_t(i)] : '0';
        }
    }
    put(separators.decimal);
    // Two decimals: after -e zeros when e < 0, else the digits that follow the
    // integer part; zeros where no digit is left.
    char decimals[2] = {'0', '0'};
    if (!digits.empty()) {
        int k = e < 0 ? std::min(-e, 2) : 0;
        for (int i = std::max(e, 0); k < 2 && std::size_t(i) < digits.size(); ++i)
            decimals[k++] = digits[std::size_t(i)];
    }
    *p++ = decimals[0];
    *p++ = decimals[1];
    return std::string(start, p);
}

// The fixed form of hundredths / 100, as fixedDigitsText lays out the
// integer's digits: written from the right in one pass over them, where
// the digit text and then its layout took two.
std::string fixedHundredthsText(std::uint64_t hundredths, bool negative, const Separators &separators)
{
    // A sign, up to 18 whole digits with a separator before every third,
    // the decimal separator and two decimals.
    const std::size_t longest = 1 + 18 + 18 / 3 * separators.thousands.size() + separators.decimal.size() + 2;
    char local[64];
    std::string large; // only for separators longer than any one character
    if (longest > sizeof local)
        large.resize(longest);
    char *const end = (longest > sizeof local ? large.data() : local) + longest;
    char *p = end;
    const auto putLeft = [&p](std::string_view text) { p = std::copy_backward(text.begin(), text.end(), p); };
    const auto decimals = static_cast<unsigned>(hundredths % 100);
    *--p = char('0' + decimals % 10);
    *--p = char('0' + decimals / 10);
    putLeft(separators.decimal);
    std::uint64_t whole = hundredths / 100;
    for (int inGroup = 0;; ++inGroup) {
        if (inGroup == 3) {
            putLeft(separators.thousands);
            inGroup = 0;
        }
        *--p = char('0' + whole % 10);
        whole /= 10;
        if (whole == 0)
            break;
    }
    if (negative)
        *--p = '-';
    return std::string(p, end);
}

// The fixed form of a value's 18 significant digits.
std::string fixedText(const Digits &all, const Separators &separators)
{
    const Digits d = cutDigits(all, std::min(all.exponent + 2, Digits::Max));
    if (d.exponent > Digits::Max)
        return generalText(all, separators, Digits::Max, 2);
    return fixedDigitsText(std::string_view(d.digit.data(), std::size_t(d.count)), d.exponent, d.negative, separators);
}

// A row's number text in the chosen form.
std::string numberText(const Digits &digits, bool fixedFormat, const Separators &separators)
{
    return fixedFormat ? fixedText(digits, separators) : generalText(digits, separators, 15, 1);
}

} // namespace

std::string fixedText(long double x, const Separators &separators)
{
    // Most values in a batch are short, the hundredths exact without the 18
    // digits: the digits of one integer instead.
    if (std::uint64_t hundredths = 0; shortHundredths(x, hundredths))
        return fixedHundredthsText(hundredths, std::signbit(x) && hundredths != 0, separators);
    return fixedText(significantDigits(x), separators);
}

std::string generalText(long double x, const Separators &separators)
{
    return generalText(significantDigits(x), separators, 15, 1);
}

namespace {

// The binary system's listing, as it has always been.
std::vector<std::string> binaryListing(long double v, int unit, bool fixedFormat, const Separators &separators)
{
    const std::array<long double, UnitCount> x = binaryResults(v, unit);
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

// The factor 2^twos x 10^tens from one unit to another.
struct Factor
{
    int twos = 0;
    int tens = 0;
};

Factor factorBetween(UnitSystem from, int unit, UnitSystem to, int row)
{
    const Unit &a = unitsOf(from)[std::size_t(unit)];
    const Unit &b = unitsOf(to)[std::size_t(row)];
    Factor f;
    (stepOf(from) == 1000 ? f.tens : f.twos) += (stepOf(from) == 1000 ? 3 : 10) * a.step;
    (stepOf(to) == 1000 ? f.tens : f.twos) -= (stepOf(to) == 1000 ? 3 : 10) * b.step;
    f.twos += (a.kind == UnitKind::Byte ? 3 : 0) - (b.kind == UnitKind::Byte ? 3 : 0);
    return f;
}

using u128 = unsigned __int128;

// 10^k for k = 0..18 as integers.
constexpr std::array<std::uint64_t, 19> TenToThe = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr int SmallestNormalExponent = 1 - base::ExponentBias;  // 2^-16382
constexpr int DenormalLastBit = SmallestNormalExponent - 63;    // 2^-16445

// v x 2^twos x 10^tens rounded once to the nearest extended value (ties to
// even), and where the exact value lies: beyond the range once rounded, or
// below the normal range. |tens| <= 18.
struct Exact
{
    long double value = 0;
    bool overflow = false;
    bool belowNormal = false;
};

Exact exactly(long double v, Factor f)
{
    const base::LongDoubleBits bits = base::bitsOf(v);
    const std::uint16_t sign = bits.signAndExponent & base::SignBit;
    const int field = bits.signAndExponent & base::ExponentField;
    Exact result;
    if (field == base::ExponentField) {
        result.overflow = true;
        return result;
    }
    if (bits.mantissa == 0) {
        result.value = v;
        result.belowNormal = true;
        return result;
    }
    // |v| = mantissa x 2^e with the mantissa's top bit set.
    const int leadingZeros = __builtin_clzll(bits.mantissa);
    const std::uint64_t mantissa = bits.mantissa << leadingZeros;
    const int e = (field == 0 ? DenormalLastBit : field - base::ExponentBias - 63) - leadingZeros;

    // The exact value lies in [p, p + 1) x 2^exponent, at p itself unless
    // sticky. A quotient keeps at least 66 bits, so that rounding sees the
    // bits below the 64 it keeps.
    u128 p;
    bool sticky = false;
    int exponent;
    if (f.tens >= 0) {
        p = u128(mantissa) * TenToThe[std::size_t(f.tens)]; // below 2^124
        exponent = e + f.twos;
    } else {
        const u128 numerator = u128(mantissa) << 63;
        const std::uint64_t divisor = TenToThe[std::size_t(-f.tens)];
        p = numerator / divisor;
        sticky = numerator % divisor != 0;
        exponent = e + f.twos - 63;
    }
    const int length = 128 - (std::uint64_t(p >> 64) != 0 ? __builtin_clzll(std::uint64_t(p >> 64))
                                                          : 64 + __builtin_clzll(std::uint64_t(p)));
    const int top = length - 1 + exponent; // the exponent of the leading bit
    result.belowNormal = top < SmallestNormalExponent;

    // Keep 64 bits, or fewer where the value is denormal (its last bit stays
    // at 2^-16445).
    const int lastBit = result.belowNormal ? DenormalLastBit : top - 63;
    const int cut = lastBit - exponent; // bits of p below the kept ones
    std::uint64_t kept;
    bool up = false;
    if (cut <= 0) {
        kept = std::uint64_t(p << -cut); // exact: p has at most 64 bits here
    } else if (cut > length) {
        kept = 0; // below half the smallest denormal
    } else {
        kept = std::uint64_t(p >> cut); // cut < 128: p has fewer bits
        const u128 rest = p & ((u128(1) << cut) - 1);
        const u128 half = u128(1) << (cut - 1);
        up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    }
    int newField = top >= SmallestNormalExponent ? top + base::ExponentBias : 0;
    if (up && ++kept == 0) { // all ones carried into a new binary digit
        kept = std::uint64_t(1) << 63;
        ++newField;
    } else if (newField == 0 && kept >> 63 != 0) {
        newField = 1; // a denormal rounded up to the smallest normal value
    }
    if (newField >= base::ExponentField) {
        result.overflow = true;
        return result;
    }
    result.value = base::longDoubleOf({kept, std::uint16_t(sign | newField)});
    return result;
}

[[noreturn]] void overflow()
{
    throw std::overflow_error(std::string(OverflowMessage));
}

// Whether both systems step by 1024: then every factor is a power of two
// and the binary system's scaling gives the rows, so that an IEC listing
// shows the binary one's numbers.
bool bothOf1024(UnitSystem from, UnitSystem to)
{
    return stepOf(from) == 1024 && stepOf(to) == 1024;
}

// Whether v x 2^twos x 10^tens is sure to lie well inside the normal range:
// every factor between two units lies within 2^+-63 and 10^+-18, below
// 2^+-130 together.
bool surelyNormal(long double v)
{
    const int field = base::bitsOf(v).signAndExponent & base::ExponentField;
    return field > 130 && field < base::ExponentField - 130;
}

Digits digitsFor(long double v, UnitSystem from, int unit, UnitSystem to, int row)
{
    if (bothOf1024(from, to)) {
        const long double x = resultFor(v, unit, row);
        if (isInfinite(x))
            overflow();
        return significantDigits(x);
    }
    const Factor f = factorBetween(from, unit, to, row);
    if (v == 0)
        return Digits{};
    if (!surelyNormal(v)) {
        const Exact e = exactly(v, f);
        if (e.overflow)
            overflow();
        if (e.belowNormal)
            return Digits{};
    }
    Digits d = significantDigits(v, f.twos);
    d.exponent += f.tens;
    return d;
}

// Whether cutting the digits at w rounds a second time: when what they hold
// beyond w is exactly half a unit there, the exact value they were rounded
// from may lie on either side of that half. Anywhere else both roundings
// agree.
bool halfAfter(const Digits &d, int w)
{
    if (w < 0 || w >= d.count || d.digit[std::size_t(w)] != '5')
        return false;
    return std::all_of(d.digit.begin() + w + 1, d.digit.begin() + d.count, [](char c) { return c == '0'; });
}

// The decimal digits of n, none for 0.
std::string decimalDigits(u128 n)
{
    std::string digits;
    for (; n != 0; n /= 10)
        digits.insert(digits.begin(), char('0' + int(n % 10)));
    return digits;
}

// The number text of a row of the IEC or decimal system, rounded once from
// its exact value v x 2^twos x 10^tens, half away from zero, as the fixed
// form's two decimals or the general form's 15 digits show it: the 18
// digits d where cutting them gives that, the exact value where they are
// too few (the fixed form from 10^16 on) or hold a half.
std::string exactNumberText(long double v, Factor f, const Digits &d, bool fixedFormat, const Separators &separators)
{
    constexpr int GeneralDigits = 15;
    if (d.isZero())
        return numberText(d, fixedFormat, separators);
    if (!fixedFormat) {
        if (!halfAfter(d, GeneralDigits))
            return numberText(d, false, separators);
        const int place = d.exponent - GeneralDigits;
        const std::string digits = decimalDigits(roundedAtPlace(v, f.twos, f.tens, place));
        Digits exact;
        exact.count = int(digits.size()); // 15, or 16 for a carry into 10^15
        exact.exponent = place + exact.count;
        exact.negative = d.negative;
        std::copy(digits.begin(), digits.end(), exact.digit.begin());
        return generalText(exact, separators, GeneralDigits, 1);
    }
    const int decimalsEnd = d.exponent + 2;
    if (d.exponent > Digits::Max || (decimalsEnd < Digits::Max && !halfAfter(d, decimalsEnd)))
        return numberText(d, true, separators);
    const std::string digits = decimalDigits(roundedAtPlace(v, f.twos, f.tens, -2));
    if (digits.size() > std::size_t(Digits::Max) + 2)
        return numberText(d, true, separators); // carried into 10^18: too long for the fixed form
    return fixedDigitsText(digits, int(digits.size()) - 2, d.negative && !digits.empty(), separators);
}

// A row's number text where the systems differ or are not the binary one.
std::string rowNumberText(long double v, UnitSystem from, int unit, UnitSystem to, int row, bool fixedFormat,
                          const Separators &separators)
{
    return exactNumberText(v, factorBetween(from, unit, to, row), digitsFor(v, from, unit, to, row), fixedFormat,
                           separators);
}

bool bothBinary(UnitSystem from, UnitSystem to)
{
    return from == UnitSystem::Binary && to == UnitSystem::Binary;
}

// Throws when the bit row of the listing overflows: it holds the largest
// magnitude of all, the bit being the smallest unit of every system.
void checkListingRange(long double v, UnitSystem from, int unit)
{
    if (surelyNormal(v))
        return;
    const Factor f = factorBetween(from, unit, UnitSystem::Binary, 0);
    if (bothOf1024(from, UnitSystem::Binary) ? isInfinite(resultFor(v, unit, 0)) : exactly(v, f).overflow)
        overflow();
}

} // namespace

bool sameUnit(UnitSystem from, int unit, UnitSystem to, int row)
{
    checkUnit(unit);
    checkUnit(row);
    const Factor f = factorBetween(from, unit, to, row);
    return f.twos == 0 && f.tens == 0;
}

Digits rowDigits(long double v, UnitSystem from, int unit, UnitSystem to, int row)
{
    checkUnit(unit);
    checkUnit(row);
    return digitsFor(v, from, unit, to, row);
}

long double convert(long double v, UnitSystem from, int unit, UnitSystem to, int row)
{
    checkUnit(unit);
    checkUnit(row);
    if (bothOf1024(from, to)) {
        const long double x = resultFor(v, unit, row);
        if (isInfinite(x))
            overflow();
        return x;
    }
    const Exact e = exactly(v, factorBetween(from, unit, to, row));
    if (e.overflow)
        overflow();
    return e.value;
}

std::string rowText(long double v, UnitSystem from, int unit, UnitSystem to, int row, bool fixedFormat,
                    const Separators &separators)
{
    if (bothBinary(from, to))
        return binaryRowText(v, unit, row, fixedFormat, separators);
    checkUnit(unit);
    checkUnit(row);
    checkListingRange(v, from, unit);
    return rowNumberText(v, from, unit, to, row, fixedFormat, separators);
}

std::vector<std::string> listing(long double v, UnitSystem from, int unit, UnitSystem to, bool fixedFormat,
                                 const Separators &separators)
{
    if (bothBinary(from, to))
        return binaryListing(v, unit, fixedFormat, separators);
    checkUnit(unit);
    checkListingRange(v, from, unit);
    if (v == 0)
        return {};
    std::vector<std::string> lines;
    lines.reserve(UnitCount);
    const std::array<Unit, UnitCount> &units = unitsOf(to);
    for (int r = 0; r < UnitCount; ++r) {
        std::string line = rowNumberText(v, from, unit, to, r, fixedFormat, separators);
        line += "  ";
        line += units[std::size_t(r)].label;
        line += sameUnit(from, unit, to, r) ? " < " : "   ";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> listing(std::string_view valueText, UnitSystem system, int unit, bool fixedFormat,
                                 const Separators &separators)
{
    const std::optional<long double> v = parseValue(valueText, separators.decimal);
    return listing(v.value_or(0.0L), system, unit, system, fixedFormat, separators);
}

} // namespace ovel::engine
