#include "Digits.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace ovel::engine {

namespace {

// An unsigned integer in base 10^9, exact at any size an extended value needs:
// a value is M x 2^E with M < 2^64; for E >= 0 that integer has at most
// 4933 digits, for E < 0 the digits of M x 5^-E (E >= -16445) number at most
// 11515.
class BigDecimal
{
public:
    static constexpr std::uint32_t Base = 1'000'000'000;
    static constexpr int MaxLimbs = 1290;

    explicit BigDecimal(std::uint64_t value)
    {
        while (value != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(value % Base);
            value /= Base;
        }
    }

    // factor < 2^32, so limb x factor + carry stays below 2^64.
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t(limbs_[i]) * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % Base);
            carry /= Base;
        }
    }

    void multiplyByPowerOf2(int n)
    {
        for (; n >= 31; n -= 31)
            multiply(std::uint32_t(1) << 31);
        if (n > 0)
            multiply(std::uint32_t(1) << n);
    }

    void multiplyByPowerOf5(int n)
    {
        constexpr std::uint32_t FiveTo13 = 1'220'703'125;
        for (; n >= 13; n -= 13)
            multiply(FiveTo13);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        if (rest > 1)
            multiply(rest);
    }

    int size() const { return size_; }
    std::uint32_t limb(int i) const { return limbs_[i]; }

private:
    std::uint32_t limbs_[MaxLimbs]; // only the first size_ are in use
    int size_ = 0;
};

// Appends the decimal digits of value, exactly `width` of them with leading
// zeros, or as many as it has when width is 0.
int appendDigits(char *out, std::uint32_t value, int width)
{
    char reversed[9];
    int n = 0;
    do {
        reversed[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < width)
        reversed[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

Digits significantDigits(long double x)
{
    if (!std::isfinite(x))
        throw std::overflow_error("Floating point overflow");
    Digits result;
    const long double magnitude = std::fabs(x);
    if (magnitude < LDBL_MIN) // zero and denormals print as zero
        return result;
    result.negative = std::signbit(x);

    // magnitude = mantissa x 2^binaryExponent exactly; trailing zero bits
    // are dropped to keep the big number short.
    int frexpExponent = 0;
    const long double fraction = std::frexp(magnitude, &frexpExponent);
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int binaryExponent = frexpExponent - 64;
    const int zeroBits = __builtin_ctzll(mantissa);
    mantissa >>= zeroBits;
    binaryExponent += zeroBits;

    // Integer digits D with magnitude = D x 10^decimalShift.
    BigDecimal number(mantissa);
    int decimalShift = 0;
    if (binaryExponent >= 0) {
        number.multiplyByPowerOf2(binaryExponent);
    } else {
        number.multiplyByPowerOf5(-binaryExponent);
        decimalShift = binaryExponent;
    }

    // The leading digits: enough for 18 and the rounding digit; whatever
    // lies beyond only matters as "anything non-zero".
    char lead[9 * 4];
    int top = number.size() - 1;
    int length = appendDigits(lead, number.limb(top), 0);
    const int totalDigits = length + 9 * top;
    int next = top - 1;
    while (length <= Digits::Max && next >= 0)
        length += appendDigits(lead + length, number.limb(next--), 9);
    bool sticky = false;
    for (int i = Digits::Max + 1; i < length; ++i)
        sticky = sticky || lead[i] != '0';
    for (; next >= 0 && !sticky; --next)
        sticky = number.limb(next) != 0;
    for (; length <= Digits::Max; ++length)
        lead[length] = '0';

    result.count = Digits::Max;
    result.exponent = totalDigits + decimalShift;
    for (int i = 0; i < Digits::Max; ++i)
        result.digit[i] = lead[i];

    // Round to nearest, ties to even.
    const char roundingDigit = lead[Digits::Max];
    const bool lastIsOdd = (lead[Digits::Max - 1] - '0') % 2 == 1;
    if (roundingDigit > '5' || (roundingDigit == '5' && (sticky || lastIsOdd))) {
        int i = Digits::Max - 1;
        while (i >= 0 && result.digit[i] == '9')
            result.digit[i--] = '0';
        if (i >= 0) {
            ++result.digit[i];
        } else {
            result.digit[0] = '1';
            ++result.exponent;
        }
    }
    return result;
}

Digits cutDigits(Digits digits, int w)
{
    if (digits.isZero() || w < 0)
        return Digits{};
    if (w < digits.count) {
        const bool roundUp = digits.digit[w] >= '5';
        digits.count = w;
        if (roundUp) {
            int i = w - 1;
            while (i >= 0 && digits.digit[i] == '9')
                --i;
            if (i >= 0) {
                ++digits.digit[i];
                digits.count = i + 1; // the nines that carried are zeros now
            } else {
                digits.digit[0] = '1';
                digits.count = 1;
                ++digits.exponent;
            }
        }
    }
    while (digits.count > 0 && digits.digit[digits.count - 1] == '0')
        --digits.count;
    if (digits.isZero())
        return Digits{};
    return digits;
}

} // namespace ovel::engine
