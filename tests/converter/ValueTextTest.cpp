/*
 * Checks that exactValueText turns a finite long double into decimal text that parseValue, given
 * the same separator, reads back to the same bits. Table rows also pin the exact text, while a
 * random sweep checks the round trip alone, over three separators. Negative zero and values that
 * are not finite have tests of their own, since neither can make that trip.
 */
#include "converter/Engine.h"
#include "converter/ValueText.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace ovel::engine;
using ovel::test::PrintTo;

// Whether two values are the same bits (so -0 and 0 differ, as they would in the field).
bool sameBits(long double a, long double b)
{
    // The extended format fills 10 bytes of a long double; the rest is padding, whose contents may
    // differ between equal values.
    return std::memcmp(&a, &b, 10) == 0;
}

struct Case
{
    const char *name;
    long double value;
    // May be empty: a fraction then needs an exponent instead, so 1.5 is written 15E-1.
    const char *separator;
    const char *text;
};

class ExactValueText : public testing::TestWithParam<Case>
{
};

TEST_P(ExactValueText, IsShortestAndReadsBackExactly)
{
    const Case &row = GetParam();
    const std::string text = exactValueText(row.value, row.separator);
    EXPECT_EQ(text, row.text);
    const auto back = parseValue(text, row.separator);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_TRUE(sameBits(*back, row.value)) << text;
}

// The two byte separator's text is split into two literals because a hex escape would take the
// following 2 and 5 as further hex digits.
INSTANTIATE_TEST_SUITE_P(
    Values, ExactValueText,
    testing::Values(
        Case{"whole number", 500.0L, ".", "500"},
        Case{"gigabytes in gibibytes", 500e9L / 1073741824.0L, ".", "465.6612873077392578"},
        Case{"comma separator", 1.5L, ",", "1,5"},
        Case{"two byte separator", 0.25L, "\xc2\xb7", "0\xc2\xb7" "25"},
        Case{"negative", -2.75L, ".", "-2.75"},
        Case{"small fraction", 0.0001220703125L, ".", "0.0001220703125"},
        Case{"smallest plain", 1e-7L, ".", "0.0000001"},
        Case{"below plain", 1.5e-8L, ".", "1.5E-8"},
        Case{"largest plain", 1.5e20L, ".", "150000000000000000000"},
        Case{"above plain", 2e21L, ".", "2E21"},
        Case{"far up", 1.18e4932L, ".", "1.18E4932"},
        Case{"denormal", 1e-4940L, ".", "1E-4940"},
        Case{"zero", 0.0L, ".", "0"},
        Case{"no separator, whole", 1024.0L, "", "1024"},
        Case{"no separator, fraction", 1.5L, "", "15E-1"},
        Case{"no separator, far up", 2e25L, "", "2E25"}),
    ovel::test::RowName());

TEST(ExactValueText, NegativeZeroIsZero)
{
    // Not a table row because "0" reads back as positive zero, whose sign bit would fail sameBits.
    EXPECT_EQ(exactValueText(-0.0L, "."), "0");
}

TEST(ExactValueText, RefusesWhatIsNotFinite)
{
    EXPECT_THROW(exactValueText(std::numeric_limits<long double>::infinity(), "."), std::invalid_argument);
    EXPECT_THROW(exactValueText(std::numeric_limits<long double>::quiet_NaN(), "."), std::invalid_argument);
}

// Values of every size and sign, each bit pattern a random one: the text
// always reads back as the same value.
TEST(ExactValueText, EveryValueReadsBack)
{
    std::mt19937_64 random(16);
    // From 2^-16445, the smallest denormal, to 2^16383: with a mantissa from 1 to below 2, the
    // result neither rounds to zero nor overflows.
    std::uniform_int_distribution<int> exponent(-16445, 16383);
    std::uniform_real_distribution<long double> mantissa(1.0L, 2.0L);
    for (const char *separator : {".", ",", ""}) {
        for (int i = 0; i < 20000; ++i) {
            long double x = std::ldexp(mantissa(random), exponent(random));
            if (i % 2)
                x = -x;
            const std::string text = exactValueText(x, separator);
            const auto back = parseValue(text, separator);
            ASSERT_TRUE(back.has_value()) << text;
            ASSERT_TRUE(sameBits(*back, x)) << text;
        }
    }
}

} // namespace
