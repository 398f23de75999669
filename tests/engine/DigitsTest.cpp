#include "Digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using ovel::engine::cutDigits;
using ovel::engine::Digits;
using ovel::engine::significantDigits;

std::string text(const Digits &d)
{
    return std::string(d.digit.data(), std::size_t(d.count));
}

Digits digitsOf(const std::string &digits, int exponent)
{
    Digits d;
    d.count = int(digits.size());
    digits.copy(d.digit.data(), digits.size());
    d.exponent = exponent;
    return d;
}

// The C library prints long doubles exactly, rounding ties to even, so its
// 18 digits are the reference for ours ("d.ddd...e+XX": digits and e - 1).
void expectSameAsPrintf(long double x)
{
    char reference[64];
    std::snprintf(reference, sizeof reference, "%.17Le", x);
    const std::string s = reference;
    const std::size_t start = s[0] == '-' ? 1 : 0;
    const std::string digits = s.substr(start, 1) + s.substr(start + 2, 17);
    const int exponent = std::stoi(s.substr(s.find('e') + 1)) + 1;

    const Digits d = significantDigits(x);
    ASSERT_EQ(d.count, 18) << reference;
    EXPECT_EQ(text(d), digits) << reference;
    EXPECT_EQ(d.exponent, exponent) << reference;
    EXPECT_EQ(d.negative, x < 0) << reference;
}

TEST(SignificantDigits, MatchesExactConversionAcrossTheWholeRange)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> binaryExponent(LDBL_MIN_EXP - 1, LDBL_MAX_EXP - 1);
    for (int i = 0; i < 6000; ++i) {
        const std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
        long double x = std::ldexp(static_cast<long double>(mantissa), binaryExponent(random) - 63);
        if (i % 2 == 1)
            x = -x;
        expectSameAsPrintf(x);
    }
}

TEST(SignificantDigits, MatchesExactConversionAtTheEdges)
{
    for (const long double x : {LDBL_MAX, LDBL_MIN, -LDBL_MIN, 1.0L, 0x1p63L, 0x1p64L - 1, 1e18L,
                                1e4932L, 0.1L, 1536.0L, 1.0L / 3, std::nextafter(LDBL_MIN, 1.0L)})
        expectSameAsPrintf(x);
}

TEST(SignificantDigits, ZeroAndDenormalsHaveNoDigitsAndNoSign)
{
    for (const long double x : {0.0L, -0.0L, LDBL_MIN / 2, -LDBL_TRUE_MIN, std::nextafter(LDBL_MIN, 0.0L)}) {
        const Digits d = significantDigits(x);
        EXPECT_TRUE(d.isZero()) << double(x);
        EXPECT_FALSE(d.negative);
    }
}

TEST(SignificantDigits, ExactTiesRoundToEven)
{
    struct Case { long double x; const char *digits; int exponent; };
    // 19-digit integers are exact in 64 bits, so their 19th digit is a true tie.
    const Case cases[] = {
        {1000000000000000005.0L, "100000000000000000", 19},
        {1000000000000000015.0L, "100000000000000002", 19},
        {1000000000000000025.0L, "100000000000000002", 19},
        {1000000000000000026.0L, "100000000000000003", 19},
        {9999999999999999995.0L, "100000000000000000", 20},
    };
    for (const Case &c : cases) {
        const Digits d = significantDigits(c.x);
        EXPECT_EQ(text(d), c.digits);
        EXPECT_EQ(d.exponent, c.exponent);
    }
}

TEST(CutDigits, RoundsHalfAwayFromZeroOnTheDigitString)
{
    struct Case { const char *digits; int exponent; int w; const char *expected; int expectedExponent; };
    const Case cases[] = {
        {"125", 1, 2, "13", 1},
        {"124999", 1, 2, "12", 1},
        {"995", 3, 2, "1", 4},   // the carry runs past the first digit
        {"5", -2, 0, "1", -1},   // w = 0 rounding up
        {"4999", -2, 0, "", 0},  // w = 0 rounding down: zero
        {"7", 0, -1, "", 0},     // w below 0: zero
        {"1200", 4, 18, "12", 4}, // whole, trailing zeros dropped
        {"1250", 2, 3, "125", 2},
        {"109", 1, 2, "11", 1},
    };
    for (const Case &c : cases) {
        const Digits d = cutDigits(digitsOf(c.digits, c.exponent), c.w);
        EXPECT_EQ(text(d), c.expected) << c.digits << " cut at " << c.w;
        if (!d.isZero()) {
            EXPECT_EQ(d.exponent, c.expectedExponent) << c.digits << " cut at " << c.w;
        }
    }
}

TEST(CutDigits, ZeroLosesItsSign)
{
    Digits d = digitsOf("4", -1);
    d.negative = true;
    const Digits cut = cutDigits(d, 0);
    EXPECT_TRUE(cut.isZero());
    EXPECT_FALSE(cut.negative);
}

} // namespace
