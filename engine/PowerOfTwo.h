#pragma once

// Scaling by powers of two on the bits of the extended format. The results
// are those of the processor's multiplication, but a denormal operand or
// result sends that multiplication down a microcode path that costs hundreds
// of nanoseconds, so values near the bottom of the range would list many
// times slower than others.
namespace ovel::engine {

// x times 2^exponent, rounded to nearest with ties to even, exactly as
// `x * 2^exponent` rounds it: exact while the result stays normal, a denormal
// or zero below that, infinity above the range. Zero, infinity and NaN come
// back unchanged. exponent must lie within +-65536.
long double timesPowerOfTwo(long double x, int exponent);

// Whether x is plus or minus infinity, read from its bits.
bool isInfinite(long double x);

} // namespace ovel::engine
