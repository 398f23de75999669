#pragma once

#include "base/LongDoubleBits.h"

#include <array>
#include <cstdint>
#include <optional>

// The decimal digits that both number texts start from, and the way back
// from a value text's digits to the value: both on one table of powers of ten.
namespace ovel::engine {

// The magnitude is 0.d1 d2 ... dcount x 10^exponent; count 0 means zero
// (which never carries a sign). Digits are the characters '0'..'9'.
struct Digits
{
    static constexpr int Max = 18;
    std::array<char, Max> digit{};
    int count = 0;
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return count == 0; }
};

// The value's 18 significant digits, correctly rounded from its exact binary
// value with ties to even. Zero and values below the normal range give zero.
Digits significantDigits(long double x);

// The 18 significant digits of the exact product x x 2^twos, correctly
// rounded as above, where the product itself may lie beyond the extended
// range (a denormal x included): the way to the digits of x x 2^a x 10^b,
// which are these with the exponent moved by b. The product must be zero or
// lie within 10^-4950 .. 10^4950; x must be finite (else
// std::overflow_error).
Digits significantDigits(long double x, int twos);

// The digits cut to the first w (w <= 18), rounding half away from zero on the
// digit string, with trailing zeros dropped.
Digits cutDigits(Digits digits, int w);

// |x| x 100 rounded half away from zero, which is what the fixed form's two
// decimals show, for a finite x whose exact decimal expansion has at most
// 18 significant digits (so its 18 digits hold no rounding) and which lies
// below 10^16, into `hundredths`; false for every other x (zero and
// denormals included), whose digits must then come from significantDigits
// and cutDigits, with `hundredths` left meaningless.
bool shortHundredths(long double x, std::uint64_t &hundredths);
// The same for the value these bits make.
bool shortHundredths(const base::LongDoubleBits &bits, std::uint64_t &hundredths);

// digits x 10^exponent rounded to the nearest extended value, ties to even,
// denormals and zero included, from the same 192-bit tables; digits below
// 2^127 (all 38-digit integers). nullopt for zero or larger digits, an
// exponent above 4951, an overflow, or in the rare case that the value lies
// too near a rounding boundary for the tables to tell: the caller then needs
// an exact conversion such as strtold.
std::optional<long double> nearestValue(unsigned __int128 digits, int exponent);

} // namespace ovel::engine
