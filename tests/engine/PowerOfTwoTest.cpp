#include "engine/PowerOfTwo.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using ovel::engine::isInfinite;
using ovel::engine::timesPowerOfTwo;

// The ten bytes of the extended format, so that the sign of zero and every
// mantissa bit count.
bool sameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

std::string exactly(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

// The processor's own multiplication by the exact factor 2^exponent (applied
// in steps that are each exact, so that only the last one rounds).
long double multiplied(long double x, int exponent)
{
    while (exponent > 16000) {
        x *= 0x1p16000L;
        exponent -= 16000;
    }
    while (exponent < -16000 && std::fabs(x) >= 0x1p-350L) {
        x *= 0x1p-16000L;
        exponent += 16000;
    }
    return x * std::ldexp(1.0L, exponent);
}

void expectAsMultiplied(long double x, int exponent)
{
    const long double expected = multiplied(x, exponent);
    const long double got = timesPowerOfTwo(x, exponent);
    EXPECT_TRUE(sameBits(got, expected)) << exactly(x) << " x 2^" << exponent << ": " << exactly(got)
                                         << ", multiplication gives " << exactly(expected);
}

// Random values of every size, denormals included, scaled by the factors the
// engine uses and by steps that cross into and out of the denormal range;
// mantissas with few set bits make exact ties when they are cut.
TEST(TimesPowerOfTwo, EqualsTheMultiplication)
{
    std::mt19937_64 random(21);
    std::uniform_int_distribution<int> binaryExponent(-16445, 16383);
    std::uniform_int_distribution<int> step(-130, 130);
    const int engineSteps[] = {-63, -60, -50, -40, -30, -20, -10, -3, 3, 10, 20, 30, 40, 50, 60, 63};
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
        if (i % 3 == 1)
            mantissa &= ~std::uint64_t(0) << (random() % 64);
        else if (i % 3 == 2)
            mantissa = (std::uint64_t(1) << 63) | (std::uint64_t(1) << (random() % 63));
        // A quarter of the values near the bottom of the range.
        const int e = i % 4 == 3 ? -16445 + int(random() % 200) - 100 : binaryExponent(random);
        long double x = std::ldexp(static_cast<long double>(mantissa), e - 63);
        if (random() % 2 == 0)
            x = -x;
        const int exponent = i % 2 == 0 ? engineSteps[random() % 16] : step(random);
        expectAsMultiplied(x, exponent);
        if (HasFailure())
            return;
    }
}

TEST(TimesPowerOfTwo, EqualsTheMultiplicationAtTheEdges)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case { const char *name; long double x; int exponent; };
    const Case cases[] = {
        {"largest times 2 overflows", LDBL_MAX, 1},
        {"largest times 1/2", LDBL_MAX, -1},
        {"negative largest times 8 overflows", -LDBL_MAX, 3},
        {"smallest normal stays normal", LDBL_MIN, 0},
        {"smallest normal halves into a denormal", LDBL_MIN, -1},
        {"smallest denormal doubles", LDBL_TRUE_MIN, 1},
        {"smallest denormal halves to zero (tie to even)", LDBL_TRUE_MIN, -1},
        {"three smallest denormals halve up (tie to even)", 3 * LDBL_TRUE_MIN, -1},
        {"smallest denormal over 4 is zero", LDBL_TRUE_MIN, -2},
        {"negative denormal to negative zero", -LDBL_TRUE_MIN, -3},
        {"largest denormal doubles into the normals", std::nextafter(LDBL_MIN, 0.0L), 1},
        {"below twice the smallest normal halves up to the smallest", std::nextafter(2 * LDBL_MIN, 0.0L), -1},
        {"denormal times 2^60", 12345 * LDBL_TRUE_MIN, 60},
        {"just above a half of the smallest denormal", std::nextafter(0x1p-16445L, 1.0L), -1},
        {"one by the whole range down", 1.0L, -16445},
        {"one beyond the whole range down", 1.0L, -16447},
        {"zero", 0.0L, 10},
        {"negative zero", -0.0L, -10},
        {"infinity", inf, -60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectAsMultiplied(c.x, c.exponent);
    }
    EXPECT_TRUE(std::isnan(timesPowerOfTwo(std::numeric_limits<long double>::quiet_NaN(), 3)));
}

TEST(IsInfinite, OnlyForTheInfinities)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_TRUE(isInfinite(inf));
    EXPECT_TRUE(isInfinite(-inf));
    for (const long double x : {0.0L, LDBL_MAX, -LDBL_MAX, LDBL_TRUE_MIN, 1.0L,
                                std::numeric_limits<long double>::quiet_NaN()})
        EXPECT_FALSE(isInfinite(x)) << exactly(x);
}

} // namespace
