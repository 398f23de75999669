#include "tests/engine/ReferenceDigits.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace ovel::engine::reference {

namespace {

// The leading decimal digits of an exact value: at least 19 of them, whether
// anything non-zero follows them, and the exponent e with value = 0.ddd x 10^e.
struct LeadingDigits
{
    char digit[48];
    int length = 0;
    bool sticky = false;
    int exponent = 0;
};

// Appends the decimal digits of value, exactly `width` of them with leading
// zeros, or as many as it has when width is 0.
template <class Unsigned>
int appendDigits(char *out, Unsigned value, int width)
{
    char reversed[40];
    int n = 0;
    do {
        reversed[n++] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    while (n < width)
        reversed[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// mantissa x 2^shift for shift >= 0, an integer of at most 4933 digits, built
// in base 10^9 so that its digits can be read off directly.
LeadingDigits integerDigits(std::uint64_t mantissa, int shift)
{
    constexpr std::uint32_t Base = 1'000'000'000;
    std::uint32_t limbs[560]; // 2^16384 needs 549
    int size = 0;
    for (; mantissa != 0; mantissa /= Base)
        limbs[size++] = static_cast<std::uint32_t>(mantissa % Base);
    while (shift > 0) {
        // A limb times 2^31 plus the carry stays below 2^64.
        const int bits = shift < 31 ? shift : 31;
        shift -= bits;
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = (std::uint64_t(limbs[i]) << bits) + carry;
            limbs[i] = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs[size++] = static_cast<std::uint32_t>(carry % Base);
    }

    LeadingDigits lead;
    int next = size - 1;
    lead.length = appendDigits(lead.digit, limbs[next--], 0);
    lead.exponent = lead.length + 9 * (size - 1);
    while (lead.length <= Digits::Max && next >= 0)
        lead.length += appendDigits(lead.digit + lead.length, limbs[next--], 9);
    for (; next >= 0 && !lead.sticky; --next)
        lead.sticky = limbs[next] != 0;
    return lead;
}

// mantissa / 2^shift for shift > 0 (so below 2^64): q = floor(value x 10^s)
// with s chosen so that q has 19 to 21 digits, from the exact binary product
// mantissa x 10^s; the bits shifted out decide whether anything follows.
LeadingDigits fractionDigits(std::uint64_t mantissa, int shift)
{
    const int bitLength = 64 - __builtin_clzll(mantissa);
    // value >= 2^(bitLength - 1 - shift) >= 10^k, within one either way.
    const int k = int(std::floor((bitLength - 1 - shift) * 0.30102999566398120));
    int s = 19 - k;

    std::uint64_t limbs[264]; // 64 + 4970 x log2(10) bits at most
    int size = 1;
    limbs[0] = mantissa;
    constexpr std::uint64_t TenTo19 = 10'000'000'000'000'000'000u;
    while (s > 0) {
        std::uint64_t factor = TenTo19;
        if (s >= 19) {
            s -= 19;
        } else {
            for (factor = 1; s > 0; --s)
                factor *= 10;
        }
        unsigned __int128 carry = 0;
        for (int i = 0; i < size; ++i) {
            const unsigned __int128 product = (unsigned __int128)limbs[i] * factor + carry;
            limbs[i] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        if (carry != 0)
            limbs[size++] = static_cast<std::uint64_t>(carry);
    }

    // q = the bits from `shift` upwards (fewer than 128 of them).
    const int word = shift / 64;
    const int bit = shift % 64;
    const auto limb = [&](int i) -> unsigned __int128 { return i < size ? limbs[i] : 0; };
    unsigned __int128 q = limb(word) >> bit;
    if (bit == 0)
        q |= limb(word + 1) << 64;
    else
        q |= (limb(word + 1) << (64 - bit)) | (limb(word + 2) << (128 - bit));

    LeadingDigits lead;
    for (int i = 0; i < word && i < size && !lead.sticky; ++i)
        lead.sticky = limbs[i] != 0;
    if (bit != 0 && word < size)
        lead.sticky = lead.sticky || (limbs[word] & ((std::uint64_t(1) << bit) - 1)) != 0;
    lead.length = appendDigits(lead.digit, q, 0);
    lead.exponent = lead.length - (19 - k);
    return lead;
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

    // magnitude = mantissa x 2^binaryExponent exactly, read from the 80-bit
    // format (64-bit mantissa with explicit leading bit, biased exponent);
    // trailing zero bits are dropped to keep the numbers short.
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    std::memcpy(&mantissa, &magnitude, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&magnitude) + 8, sizeof signAndExponent);
    int binaryExponent = (signAndExponent & 0x7FFF) - 16383 - 63;
    const int zeroBits = __builtin_ctzll(mantissa);
    mantissa >>= zeroBits;
    binaryExponent += zeroBits;

    LeadingDigits lead = binaryExponent >= 0 ? integerDigits(mantissa, binaryExponent)
                                             : fractionDigits(mantissa, -binaryExponent);
    for (int i = Digits::Max + 1; i < lead.length; ++i)
        lead.sticky = lead.sticky || lead.digit[i] != '0';
    for (; lead.length <= Digits::Max; ++lead.length)
        lead.digit[lead.length] = '0';

    result.count = Digits::Max;
    result.exponent = lead.exponent;
    for (int i = 0; i < Digits::Max; ++i)
        result.digit[i] = lead.digit[i];

    // Round to nearest, ties to even.
    const char roundingDigit = lead.digit[Digits::Max];
    const bool lastIsOdd = (lead.digit[Digits::Max - 1] - '0') % 2 == 1;
    if (roundingDigit > '5' || (roundingDigit == '5' && (lead.sticky || lastIsOdd))) {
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

std::optional<std::uint64_t> fixedHundredths(long double x)
{
    const Digits all = significantDigits(x);
    if (all.isZero())
        return 0;
    if (all.exponent > 16)
        return std::nullopt;
    const Digits d = cutDigits(all, all.exponent + 2);
    std::uint64_t hundredths = 0;
    for (int i = 0; i < d.exponent + 2; ++i)
        hundredths = hundredths * 10 + std::uint64_t(i < d.count ? d.digit[std::size_t(i)] - '0' : 0);
    return hundredths;
}

} // namespace ovel::engine::reference
