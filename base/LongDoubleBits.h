#pragma once

#include <bit>
#include <cstdint>
#include <limits>

// A long double's fields, read from and written to its bits: the x86-64
// extended format, a 64-bit mantissa with an explicit leading bit, then 16
// bits of sign and biased exponent, then 6 bytes of padding. The engine
// reads bits instead of comparing values where a denormal would take the
// processor's slow path, so these are inline, and constexpr where the
// compiler can cast a long double's bits at compile time. No Qt.
namespace ovel::base {

static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) == 16,
              "the x86-64 extended format (64-bit mantissa, 16 bytes with padding)");

inline constexpr std::uint16_t SignBit = 0x8000;
// The biased exponent's bits: all set for infinities and NaN, none for zero
// and denormals.
inline constexpr std::uint16_t ExponentField = 0x7FFF;
inline constexpr int ExponentBias = 16383;

struct LongDoubleBits
{
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
};

namespace detail {
// The 16 bytes of a long double as they lie in memory.
struct LongDoubleImage
{
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    unsigned char padding[6]; // unsigned char: may stay indeterminate in a constant expression
};
static_assert(sizeof(LongDoubleImage) == sizeof(long double));
} // namespace detail

// The mantissa and the sign-and-exponent of x. Any x, NaN included.
constexpr LongDoubleBits bitsOf(long double x)
{
    const auto image = std::bit_cast<detail::LongDoubleImage>(x);
    return {image.mantissa, image.signAndExponent};
}

// The long double with these fields and zero padding, so that two values
// made of the same fields compare equal byte for byte. Any fields; those
// the processor calls invalid (no leading bit where one belongs) give what
// it makes of them.
constexpr long double longDoubleOf(LongDoubleBits bits)
{
    return std::bit_cast<long double>(detail::LongDoubleImage{bits.mantissa, bits.signAndExponent, {}});
}

// Whether a and b have the same 80 bits (the padding does not count): so -0
// differs from +0, and a NaN equals its own copy.
constexpr bool sameBits(long double a, long double b)
{
    const LongDoubleBits x = bitsOf(a), y = bitsOf(b);
    return x.mantissa == y.mantissa && x.signAndExponent == y.signAndExponent;
}

} // namespace ovel::base
