#include "engine/Digits.h"
#include "engine/DigitsDetail.h"
#include "engine/Engine.h"
#include "tests/engine/ReferenceDigits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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

// The value in a form that names it exactly, for failure messages.
std::string exactly(long double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La (%.20Le)", x, x);
    return text;
}

// The fast digits of x equal the reference's; false (with a failure) if not.
bool sameAsReference(long double x, const Digits &d)
{
    const Digits expected = ovel::engine::reference::significantDigits(x);
    if (text(d) == text(expected) && d.exponent == expected.exponent && d.negative == expected.negative)
        return true;
    ADD_FAILURE() << exactly(x) << ": " << text(d) << " e" << d.exponent << ", reference " << text(expected)
                  << " e" << expected.exponent;
    return false;
}

// A normal value with a random exponent anywhere in the range, of one of three
// kinds: a full 64-bit mantissa; a mantissa with a random number of trailing
// zero bits (integers, halves and other short binary values); or the nearest
// value to a short decimal text, which lies close to a decimal number.
long double randomValue(std::mt19937_64 &random, int kind)
{
    std::uniform_int_distribution<int> binaryExponent(LDBL_MIN_EXP - 1, LDBL_MAX_EXP - 1);
    long double x;
    if (kind == 2) {
        std::uniform_int_distribution<int> decimalExponent(-4931, 4931);
        std::uniform_int_distribution<int> length(1, 21);
        std::string digits = std::to_string(1 + random() % 9);
        for (int n = length(random); n > 1; --n)
            digits += char('0' + random() % 10);
        x = std::strtold((digits + "e" + std::to_string(decimalExponent(random))).c_str(), nullptr);
        if (!std::isfinite(x) || std::fabs(x) < LDBL_MIN)
            x = 1.0L;
    } else {
        std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
        if (kind == 1)
            mantissa &= ~std::uint64_t(0) << (random() % 64);
        x = std::ldexp(static_cast<long double>(mantissa), binaryExponent(random) - 63);
    }
    return random() % 2 == 0 ? x : -x;
}

// Release builds check a large sample; the slow sanitizer build a tenth of it.
#ifdef NDEBUG
constexpr int RandomSamples = 200000;
#else
constexpr int RandomSamples = 20000;
#endif

// The standard library's exact conversion of a normal value to 18 digits
// ("d.ddd...e+XX" in precision form, rounding ties to even) names the same
// digits as ours; below the normal range it prints digits where ours give
// zero, so only normal values are compared. False (with a failure) if not.
bool sameAsToChars(long double x, const Digits &d)
{
    char printed[64];
    const auto [end, error] = std::to_chars(printed, printed + sizeof printed, x, std::chars_format::scientific, 17);
    if (error != std::errc()) {
        ADD_FAILURE() << exactly(x) << ": to_chars failed";
        return false;
    }
    const std::string_view s(printed, std::size_t(end - printed));
    const std::size_t start = s[0] == '-' ? 1 : 0;
    const std::string digits = std::string(s.substr(start, 1)) + std::string(s.substr(start + 2, 17));
    const int exponent = std::stoi(std::string(s.substr(s.find('e') + 1))) + 1;
    if (text(d) == digits && d.exponent == exponent && d.negative == (start == 1))
        return true;
    ADD_FAILURE() << exactly(x) << ": " << text(d) << " e" << d.exponent << ", to_chars " << s;
    return false;
}

// The slow exact reference stays with the differential fuzz target; here the
// library's conversion is the check, fast enough for a large sample.
TEST(SignificantDigits, MatchesTheReferenceOnRandomValuesAcrossTheRange)
{
    std::mt19937_64 random(11);
    int failures = 0;
    for (int i = 0; i < RandomSamples && failures < 10; ++i) {
        const long double x = randomValue(random, i % 3);
        ASSERT_GE(std::fabs(x), LDBL_MIN);
        failures += !sameAsToChars(x, significantDigits(x));
    }
}

// The comparison on big integers, which settles what the 192-bit bounds
// cannot, checked on every kind of value by always taking that path.
TEST(SignificantDigits, ExactSettlingMatchesTheReference)
{
    std::mt19937_64 random(12);
    int failures = 0;
    for (int i = 0; i < RandomSamples / 100 && failures < 10; ++i) {
        const long double x = randomValue(random, i % 3);
        failures += !sameAsReference(x, ovel::engine::detail::significantDigitsSettledExactly(x));
    }
}

TEST(SignificantDigits, EveryPowerOfTwoMatchesTheReference)
{
    int failures = 0;
    for (int k = LDBL_MIN_EXP - 1; k < LDBL_MAX_EXP && failures < 10; ++k) {
        const long double x = std::ldexp(1.0L, k);
        failures += !sameAsReference(x, significantDigits(x));
    }
}

// Each power of ten as the nearest value to "1Ek", and its two neighbours,
// the one below carrying into a new digit when it rounds up.
TEST(SignificantDigits, EveryPowerOfTenAndItsNeighboursMatchTheReference)
{
    int failures = 0;
    for (int k = -4931; k <= 4932 && failures < 10; ++k) {
        const long double x = std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
        for (const long double y : {x, std::nextafter(x, 0.0L), std::nextafter(x, LDBL_MAX)})
            failures += !sameAsReference(y, significantDigits(y));
    }
}

TEST(SignificantDigits, MatchesTheReferenceAtTheEndsOfTheRange)
{
    const std::pair<const char *, long double> rows[] = {
        {"largest", LDBL_MAX},
        {"below largest", std::nextafter(LDBL_MAX, 0.0L)},
        {"negative largest", -LDBL_MAX},
        {"smallest normal", LDBL_MIN},
        {"above smallest normal", std::nextafter(LDBL_MIN, 1.0L)},
        {"negative smallest normal", -LDBL_MIN},
        {"2^63", 0x1p63L},
        {"2^64 - 1", 0x1p64L - 1},
        {"10^19 + 1", 10000000000000000001.0L},
        {"one third", 1.0L / 3},
    };
    for (const auto &[name, x] : rows) {
        SCOPED_TRACE(name);
        sameAsReference(x, significantDigits(x));
        sameAsReference(x, ovel::engine::detail::significantDigitsSettledExactly(x));
    }
}

// Values exactly halfway between two 18-digit strings: (D + 1/2) x 10^p for an
// 18-digit D. For p <= 0 that is m x 2^(p-1) with m odd and 2D + 1 = m x 5^-p;
// for p > 0 it is (2D + 1) x 5^p x 2^(p-1). Ties go to the even neighbour, and
// D = 10^18 - 1 carries into a new digit.
TEST(SignificantDigits, HalfwayValuesRoundToEven)
{
    using u128 = unsigned __int128;
    constexpr u128 Lowest = u128(200'000'000'000'000'001); // 2D + 1 for D = 10^17
    constexpr u128 Highest = u128(1'999'999'999'999'999'999);
    std::mt19937_64 random(13);
    int rows = 0;
    for (int p = -26; p <= 2; ++p) {
        u128 fives = 1;
        for (int i = 0; i < (p < 0 ? -p : p); ++i)
            fives *= 5;
        for (int n = 0; n < 40; ++n) {
            // 2D + 1, odd, a multiple of 5^-p when p < 0, the top one first.
            u128 odd;
            if (p <= 0) {
                const u128 lowM = (Lowest + fives - 1) / fives, highM = Highest / fives;
                if (lowM > highM)
                    break;
                u128 m = n == 0 ? highM : lowM + u128(random()) % (highM - lowM + 1);
                if (m % 2 == 0)
                    m = m > lowM ? m - 1 : m + 1;
                if (m > highM)
                    break;
                odd = m * fives;
            } else {
                odd = (Lowest + 2 * (u128(random()) % ((Highest - Lowest) / 2 + 1)));
                if (odd * fives >= (u128(1) << 64))
                    continue;
            }
            const long double x = p <= 0 ? std::ldexp(static_cast<long double>(std::uint64_t(odd / fives)), p - 1)
                                         : std::ldexp(static_cast<long double>(std::uint64_t(odd * fives)), p - 1);
            u128 d = odd / 2;
            int exponent = 18 + p;
            d += d % 2; // to even
            if (d == u128(1'000'000'000'000'000'000)) {
                d /= 10;
                ++exponent;
            }
            std::string digits;
            for (u128 v = d; v != 0; v /= 10)
                digits.insert(digits.begin(), char('0' + int(v % 10)));

            for (const Digits &got : {significantDigits(x), ovel::engine::detail::significantDigitsSettledExactly(x)}) {
                EXPECT_EQ(text(got), digits) << exactly(x);
                EXPECT_EQ(got.exponent, exponent) << exactly(x);
            }
            ++rows;
        }
    }
    EXPECT_GT(rows, 500); // the generator above really made ties
}

// The exact comparison on its own, at the two integers around a known value.
TEST(ScaledAtLeast, ComparesExactlyAroundKnownValues)
{
    using u128 = unsigned __int128;
    struct Case { const char *name; long double x; int scale; u128 floor; };
    const Case cases[] = {
        {"1536", 1536.0L, 0, 1536},
        {"one half times ten", 0.5L, 1, 5},
        {"one third times 10^19", 1.0L / 3, 19, u128(3'333'333'333'333'333'333)},
        // From the exact expansions 1.18973149535723176502...E4932 and
        // 3.36210314311209350626...E-4932.
        {"largest", LDBL_MAX, -4913, u128(11'897'314'953'572'317'650u)},
        {"smallest normal", LDBL_MIN, 4950, u128(3'362'103'143'112'093'506u)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ovel::engine::detail::scaledAtLeast(c.x, c.scale, c.floor));
        EXPECT_FALSE(ovel::engine::detail::scaledAtLeast(c.x, c.scale, c.floor + 1));
        EXPECT_TRUE(ovel::engine::detail::scaledAtLeast(-c.x, c.scale, c.floor)); // the magnitude counts
    }
}

std::string decimal(unsigned __int128 value)
{
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// The C library converts decimal texts exactly, rounding ties to even.
long double libraryValue(unsigned __int128 digits, int exponent)
{
    std::string text = decimal(digits);
    text += 'e';
    text += std::to_string(exponent);
    return std::strtold(text.c_str(), nullptr);
}

// Where the tables give a value it is the C library's, bit for bit; where
// they give none, the value is beyond their reach or on a rounding boundary.
void expectNearestAsLibrary(unsigned __int128 digits, int exponent)
{
    const long double expected = libraryValue(digits, exponent);
    const std::optional<long double> got = ovel::engine::nearestValue(digits, exponent);
    if (got) {
        EXPECT_EQ(std::memcmp(&*got, &expected, 10), 0)
            << decimal(digits) << "e" << exponent << ": " << exactly(*got) << ", library " << exactly(expected);
    }
}

TEST(NearestValue, EqualsTheLibrarysConversionAcrossTheRange)
{
    std::mt19937_64 random(31);
    std::uniform_int_distribution<int> exponent(-4960, 4960);
    int converted = 0;
    for (int i = 0; i < RandomSamples && !HasFailure(); ++i) {
        // Any integer below 10^19, a short one, one with trailing zeros, or
        // one of up to 38 digits.
        unsigned __int128 digits = random() % 10'000'000'000'000'000'000u;
        if (i % 4 == 1)
            digits %= 1'000'000;
        else if (i % 4 == 2)
            digits -= digits % 1'000'000'000;
        else if (i % 4 == 3)
            digits = ((unsigned __int128)random() << 64 | random()) % ((unsigned __int128)1 << (random() % 127 + 1));
        if (digits == 0)
            digits = 1;
        const int e = exponent(random);
        expectNearestAsLibrary(digits, e);
        converted += ovel::engine::nearestValue(digits, e).has_value();
    }
    // Only values beyond the range or on a boundary are left over.
    EXPECT_GT(converted, RandomSamples * 9 / 10);
}

TEST(NearestValue, EdgeCases)
{
    struct Case { const char *name; unsigned __int128 digits; int exponent; };
    const Case cases[] = {
        {"one", 1, 0},
        {"largest 19-digit integer", 9'999'999'999'999'999'999u, 0},
        {"2^64 - 1 is exact", 18'446'744'073'709'551'615u, 0},
        {"a 65-bit odd product is an exact tie", 3, 27},
        {"a 65-bit odd product times a power of two", 7, 27},
        {"0.1", 1, -1},
        {"38 digits", (unsigned __int128)9'999'999'999'999'999'999u * 10'000'000'000'000'000'000u + 9'999'999'999'999'999'999u, -4000},
        {"38 digits reaching the denormals", (unsigned __int128)1'234'567'890'123'456'789u * 10'000'000'000'000'000'000u + 1'234'567'890'123'456'789u, -4985},
        {"2^127 - 1, the largest accepted", ~(unsigned __int128)0 >> 1, 0},
        {"2^127 is too many digits", (unsigned __int128)1 << 127, 0},
        {"rounds up to 2^-276, a new binary digit", 8236092143148846269u, -102},
        {"rounds up to 2^-234, a new binary digit", 3622271631530684947u, -89},
        {"just below the largest value", 118'973'149'535'723'176u, 4915},
        {"beyond the largest value", 118'973'149'535'723'177u, 4915},
        {"just above the smallest normal", 336'210'314'311'209'351u, -4949},
        {"below the smallest normal", 336'210'314'311'209'350u, -4949},
        {"a denormal", 8'258'728'028'113'263'814u, -4969},
        {"the smallest denormal", 364'519'953'188'247'460u, -4968},
        {"half the smallest denormal", 182'259'976'594'123'730u, -4968},
        {"just below the smallest normal: the largest denormal", 3'362'103'143'112'093'506u, -4950},
        {"just above the smallest normal", 3'362'103'143'112'093'507u, -4950},
        {"1E4932", 1, 4932},
        {"1E-4900", 1, -4900},
        {"beyond the tables above", 1, 4999},
        {"beyond the tables below", 1, -4999},
        {"38 digits beyond the tables below", (unsigned __int128)9'999'999'999'999'999'999u * 10'000'000'000'000'000'000u, -4990},
        {"over half the smallest denormal", 2'220'167'780'320'420'973u, -4969},
        {"just under half the smallest denormal", 1'822'599'765'941'237'301u, -4969},
        {"under half the smallest denormal", 15, -4952},
        {"over half the smallest denormal, 38 digits", (unsigned __int128)1'822'599'765'941'237'301u * 10'000'000'000'000'000'000u + 3u, -4988},
        {"a quarter of the smallest denormal", 911'299'882'970'618'650u, -4969},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectNearestAsLibrary(c.digits, c.exponent);
        if (std::isinf(libraryValue(c.digits, c.exponent))) {
            EXPECT_FALSE(ovel::engine::nearestValue(c.digits, c.exponent).has_value());
        }
    }
    EXPECT_TRUE(ovel::engine::nearestValue(1, 4932).has_value());
    EXPECT_FALSE(ovel::engine::nearestValue(0, 5).has_value());
    EXPECT_FALSE(ovel::engine::nearestValue((unsigned __int128)1 << 127, 0).has_value());
}

// The whole parse, texts with a decimal point and an exponent, against the
// C library reading the same text: short ones, and long ones whose digits
// beyond the 19th decide the rounding only now and then.
TEST(ParseValue, TextsEqualTheLibrarysConversion)
{
    std::mt19937_64 random(32);
    std::uniform_int_distribution<int> exponent(-4999, 4999);
    for (int i = 0; i < RandomSamples / 5 && !HasFailure(); ++i) {
        const int longest = i % 2 == 0 ? 12 : 40;
        std::string text;
        for (int n = int(random() % longest); n > 0; --n)
            text += char('0' + random() % 10);
        text += '.';
        for (int n = int(random() % longest); n > 0; --n)
            text += char('0' + random() % 10);
        if (i % 4 == 3) // a long run of zeros or nines after the 19th digit
            text += std::string(std::size_t(random() % 30), random() % 2 == 0 ? '0' : '9') + "1";
        text += 'E';
        text += std::to_string(exponent(random));
        const long double expected = std::strtold(text.c_str(), nullptr);
        const std::optional<long double> got = ovel::engine::parseValue(text, ".");
        if (std::isinf(expected)) {
            EXPECT_FALSE(got.has_value()) << text;
        } else {
            ASSERT_TRUE(got.has_value()) << text;
            EXPECT_EQ(std::memcmp(&*got, &expected, 10), 0) << text << ": " << exactly(*got) << ", library "
                                                            << exactly(expected);
        }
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

// A short binary value: a random integer of up to 64 bits over a random
// power of two up to 2^70, as a value given in one unit and shown in another
// is (1536 KB in megabytes is 1536/1024).
long double randomShortValue(std::mt19937_64 &random)
{
    const std::uint64_t n = random() >> (random() % 64);
    const long double x = std::ldexp(static_cast<long double>(n), -int(random() % 71));
    return random() % 2 == 0 ? x : -x;
}

// shortHundredths' answer, or nullopt where it gives none.
std::optional<std::uint64_t> shortHundredths(long double x)
{
    std::uint64_t hundredths = 0;
    return ovel::engine::shortHundredths(x, hundredths) ? std::optional(hundredths) : std::nullopt;
}

// The fixed form's fast path: where it gives hundredths, they are the ones
// the 18 digits give, and short values take it.
TEST(ShortHundredths, MatchesTheDigitsWhereItAnswers)
{
    std::mt19937_64 random(14);
    int failures = 0;
    int answered = 0;
    for (int i = 0; i < RandomSamples && failures < 10; ++i) {
        const long double x = i % 2 == 0 ? randomShortValue(random) : randomValue(random, i % 3);
        const std::optional<std::uint64_t> got = shortHundredths(x);
        if (!got)
            continue;
        ++answered;
        const std::optional<std::uint64_t> expected = ovel::engine::reference::fixedHundredths(x);
        if (got != expected) {
            ++failures;
            ADD_FAILURE() << exactly(x) << ": " << *got << ", the digits give "
                          << (expected ? std::to_string(*expected) : "no fixed form below 10^16");
        }
    }
    EXPECT_GT(answered, RandomSamples / 20);
}

// The fixed form below 10^16, laid out the plain way from the reference's
// hundredths: the whole digits grouped in threes from the right, the
// decimal separator, two decimals.
std::string plainFixedText(std::uint64_t hundredths, bool negative, const ovel::engine::Separators &separators)
{
    std::string whole = std::to_string(hundredths / 100);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(std::size_t(at), separators.thousands);
    const std::string decimals = std::to_string(100 + hundredths % 100).substr(1);
    return (negative ? "-" : "") + whole + separators.decimal + decimals;
}

TEST(FixedText, BelowTenToTheSixteenIsTheReferencesHundredthsLaidOut)
{
    const ovel::engine::Separators separators[] = {
        {".", ","}, {",", "."}, {",", "\u202F"}, {"\u066B", "\U0001F4BE"}, {",", ""}, {"", ""}, {"<.>", "<thousands>"}};
    std::mt19937_64 random(16);
    int laidOut = 0;
    for (int i = 0; i < RandomSamples; ++i) {
        const long double x = i % 2 == 0 ? randomShortValue(random) : randomValue(random, i % 3);
        // Values with digits to lay out: below 10^-3 the text is 0.00, and
        // there and from 10^16 on the reference's exact digits take long.
        if (!(std::fabs(x) < 1e16L && std::fabs(x) > 1e-3L))
            continue;
        const std::optional<std::uint64_t> hundredths = ovel::engine::reference::fixedHundredths(x);
        if (!hundredths)
            continue;
        ++laidOut;
        const ovel::engine::Separators &s = separators[std::size_t(i) % std::size(separators)];
        ASSERT_EQ(ovel::engine::fixedText(x, s), plainFixedText(*hundredths, std::signbit(x) && *hundredths != 0, s))
            << exactly(x);
    }
    EXPECT_GT(laidOut, RandomSamples / 4);
}

TEST(ShortHundredths, RoundsHalfAwayFromZeroAndKnowsItsLimits)
{
    struct Row
    {
        const char *name;
        long double x;
        std::optional<std::uint64_t> hundredths;
    };
    const Row rows[] = {
        {"1536 KB in MB", 1536.0L / 1024, 150},
        {"a half hundredth rounds up", 0.125L, 13},
        {"negative half rounds away", -0.375L, 38},
        {"below a half hundredth", 0.0048828125L, 0}, // 5/1024
        {"tiny", 0x1p-25L, 0},
        {"largest short integer", 9999999999999999.0L, 999999999999999900},
        // 95367431640.66499999... has 31 digits; its 18 end in 665, which
        // rounds up where the exact value would not.
        {"18 digits round to a half hundredth", std::ldexp(100000000000041943.0L, -20), 9536743164067},
        {"19 digits, a tie in the 18th", std::ldexp(100001.0L, -20), 10},
        {"10^16 has no fixed form here", 1e16L, std::nullopt},
        {"2.675 is not short in binary", 2.675L, std::nullopt},
        {"one third", 1.0L / 3, std::nullopt},
        {"zero", 0.0L, std::nullopt},
        {"denormal", LDBL_TRUE_MIN, std::nullopt},
        {"infinity", HUGE_VALL, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shortHundredths(row.x), row.hundredths);
        if (row.hundredths) {
            EXPECT_EQ(row.hundredths, ovel::engine::reference::fixedHundredths(row.x));
        }
    }
}

} // namespace
