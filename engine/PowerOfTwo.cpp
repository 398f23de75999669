#include "engine/PowerOfTwo.h"

#include "base/LongDoubleBits.h"

#include <cstdint>

namespace ovel::engine {

namespace {

constexpr int MaxField = base::ExponentField;
// The exponent of a mantissa's last bit in a denormal (and in the smallest
// normal values): 1 - 16383 - 63.
constexpr int DenormalExponent = -16445;

long double valueOf(std::uint64_t mantissa, int field, std::uint16_t sign)
{
    return base::longDoubleOf({mantissa, std::uint16_t(sign | field)});
}

} // namespace

long double timesPowerOfTwo(long double x, int exponent)
{
    const base::LongDoubleBits f = base::bitsOf(x);
    const std::uint16_t sign = f.signAndExponent & base::SignBit;
    const int field = f.signAndExponent & MaxField;
    if (field == MaxField || f.mantissa == 0)
        return x;

    // x = mantissa x 2^e exactly; shift the mantissa's top bit into place.
    int e = (field == 0 ? DenormalExponent : field - base::ExponentBias - 63) + exponent;
    const int leadingZeros = __builtin_clzll(f.mantissa);
    const std::uint64_t mantissa = f.mantissa << leadingZeros;
    e -= leadingZeros;

    const int newField = e + base::ExponentBias + 63;
    if (newField >= MaxField)
        return valueOf(std::uint64_t(1) << 63, MaxField, sign); // infinity
    if (newField >= 1)
        return valueOf(mantissa, newField, sign);

    // A denormal: mantissa x 2^e = q x 2^DenormalExponent, q rounded to
    // nearest with ties to even; shift >= 1 here.
    const int shift = DenormalExponent - e;
    if (shift > 64)
        return valueOf(0, 0, sign); // below a quarter of the smallest denormal
    std::uint64_t q;
    bool up;
    if (shift == 64) {
        q = 0;
        up = mantissa > (std::uint64_t(1) << 63); // exactly half rounds to the even 0
    } else {
        q = mantissa >> shift;
        const std::uint64_t rest = mantissa & ((std::uint64_t(1) << shift) - 1);
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        up = rest > half || (rest == half && (q & 1) != 0);
    }
    q += up ? 1 : 0;
    // Rounding up to 2^63 reaches the smallest normal value.
    return valueOf(q, q >> 63 != 0 ? 1 : 0, sign);
}

bool isInfinite(long double x)
{
    const base::LongDoubleBits f = base::bitsOf(x);
    return (f.signAndExponent & MaxField) == MaxField && f.mantissa == std::uint64_t(1) << 63;
}

} // namespace ovel::engine
