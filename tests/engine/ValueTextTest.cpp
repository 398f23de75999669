/*
 * Checks two ways of producing decimal text for a value. exactValueText writes a long double, and
 * parseValue, given the same separator, must return the very same bits, both for chosen rows and
 * for random values. scaledValueText starts from typed text instead, multiplies it by powers of
 * two and ten, and must give the exact product, or nothing if the text holds no usable number.
 */
#include "engine/Engine.h"
#include "engine/ValueText.h"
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
    // An x87 extended value fills ten bytes; the rest of the long double is padding with
    // unspecified content, so comparing sizeof(long double) bytes could fail for equal values.
    return std::memcmp(&a, &b, 10) == 0;
}

struct Case
{
    const char *name;
    long double value;
    // May be longer than one byte, or empty. With an empty one a fraction needs an exponent
    // instead: 1.5 becomes "15E-1".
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
    // Must stop the test here, since the next check dereferences the result.
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_TRUE(sameBits(*back, row.value)) << text;
}

// Plain digits are expected down to 1e-7 and still at 1.5e20, an exponent at 1.5e-8 and 2e21. The
// two byte separator's literal is split before "25" because a hex escape would otherwise swallow
// those digits.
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

// Kept out of the table above: "0" reads back as positive zero, so the bit comparison there would
// fail for -0.
TEST(ExactValueText, NegativeZeroIsZero)
{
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
    // Times a mantissa from 1 to 2, this spans the smallest denormal, 2^-16445, up to the top
    // binade below 2^16384.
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

struct Scaled
{
    const char *name;
    const char *text;
    const char *separator;
    // The expected value is text x 2^twos x 10^tens. With -10 and 3, "-8.192" becomes -8.192 x
    // 1000 / 1024 = -8.
    int twos;
    int tens;
    const char *expected; // nullptr: no number
};

class ScaledValueText : public testing::TestWithParam<Scaled>
{
};

// The rows hold more digits than a long double can: 10^18 / 2^60 is expected with all its 42
// significant digits, so the product cannot pass through floating point on its way.
TEST_P(ScaledValueText, IsTheExactProduct)
{
    const Scaled &row = GetParam();
    const auto text = scaledValueText(row.text, row.separator, row.twos, row.tens);
    if (!row.expected) {
        // The streamed *text is evaluated only when the check fails, which is when there is a text
        // to show.
        EXPECT_FALSE(text.has_value()) << *text;
        // Leaves before the comparison below, which would build a string from a null pointer.
        return;
    }
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, row.expected);
}

// Gigabytes are 2^30 bytes in binary and 10^9 in decimal: a binary
// gigabyte is 2^30 / 10^9 decimal ones, a decimal one 10^9 / 2^30 binary.
INSTANTIATE_TEST_SUITE_P(
    Values, ScaledValueText,
    testing::Values(
        Scaled{"500 decimal gigabytes in binary ones", "500", ".", -30, 9, "465.6612873077392578125"},
        Scaled{"and back", "465.6612873077392578125", ".", 30, -9, "500"},
        Scaled{"8.192 decimal kilobytes are 8 binary ones", "-8.192", ".", -10, 3, "-8"},
        Scaled{"one decimal exabyte in binary ones", "1", ".", -60, 18,
               "0.867361737988403547205962240695953369140625"},
        Scaled{"comma, blanks and a plus", " +1,5 ", ",", 30, -9, "1,610612736"},
        Scaled{"exponent in the text", "5e3", ".", 20, -6, "5242.88"},
        Scaled{"far up", "1.5E300", ".", 10, -3, "1.536E300"},
        Scaled{"far down", "2E-4950", ".", -10, 3, "1.953125E-4950"},
        Scaled{"no separator, fraction", "3", "", -10, 3, "29296875E-7"},
        Scaled{"leading and trailing zeros", "00120.500", ".", 0, 0, "120.5"},
        Scaled{"zero", "-0.000", ".", 10, -3, "0"},
        Scaled{"separator alone", ".", ".", 10, -3, nullptr},
        Scaled{"letters", "12a", ".", 10, -3, nullptr},
        Scaled{"exponent beyond sense", "1E999999", ".", 10, -3, nullptr}),
    ovel::test::RowName());

} // namespace
