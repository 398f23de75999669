/*
 * Checks that an 80-bit long double splits into a 64-bit mantissa and a combined sign and
 * exponent, and that the two fields build the same number again.
 */
#include "base/LongDoubleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ovel::base;

namespace {

// The x87 format stores the leading 1 of the mantissa, so 1.0 has this bit set instead of leaving
// it implied.
constexpr std::uint64_t Lead = std::uint64_t(1) << 63;

// The fields can be read where the engine builds its tables.
static_assert(bitsOf(1.0L).mantissa == Lead && bitsOf(1.0L).signAndExponent == ExponentBias);
static_assert(longDoubleOf({Lead, SignBit | (ExponentBias + 1)}) == -2.0L);

struct BitsCase
{
    const char *name;
    long double value;
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    friend void PrintTo(const BitsCase &c, std::ostream *os) { *os << c.name; }
};

class LongDoubleFields : public testing::TestWithParam<BitsCase>
{
};

TEST_P(LongDoubleFields, ReadAndWrittenBack)
{
    const BitsCase &c = GetParam();
    const LongDoubleBits bits = bitsOf(c.value);
    EXPECT_EQ(bits.mantissa, c.mantissa);
    EXPECT_EQ(bits.signAndExponent, c.signAndExponent);
    const long double back = longDoubleOf({c.mantissa, c.signAndExponent});
    EXPECT_TRUE(sameBits(back, c.value));
    // A NaN is unequal even to itself, so only sameBits can judge it. The comparison by value in
    // turn cannot tell -0.0 from 0.0, which sameBits does.
    if (!std::isnan(c.value)) {
        EXPECT_EQ(back, c.value);
    }
}

// -3.0 is -1.5 times 2, so its mantissa is binary 1.1, the top two bits, and its exponent is one
// above the bias.
INSTANTIATE_TEST_SUITE_P(
    Values, LongDoubleFields,
    testing::Values(
        BitsCase{"One", 1.0L, Lead, ExponentBias}, BitsCase{"MinusThree", -3.0L, Lead | Lead >> 1, SignBit | (ExponentBias + 1)},
        BitsCase{"Zero", 0.0L, 0, 0}, BitsCase{"MinusZero", -0.0L, 0, SignBit},
        BitsCase{"SmallestDenormal", std::numeric_limits<long double>::denorm_min(), 1, 0},
        BitsCase{"Largest", std::numeric_limits<long double>::max(), ~std::uint64_t(0), ExponentField - 1},
        BitsCase{"Infinity", std::numeric_limits<long double>::infinity(), Lead, ExponentField},
        BitsCase{"QuietNaN", std::numeric_limits<long double>::quiet_NaN(), Lead | Lead >> 1, ExponentField}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LongDoubleBits, SameBitsComparesTheFields)
{
    EXPECT_FALSE(sameBits(0.0L, -0.0L));
    EXPECT_TRUE(sameBits(std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN()));
    EXPECT_FALSE(sameBits(1.0L, std::nextafter(1.0L, 2.0L)));
}

} // namespace
