#include "engine/Engine.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ovel::test::PrintTo;

using namespace ovel::engine;

const Separators English{".", ","};

constexpr UnitSystem Binary = UnitSystem::Binary;
constexpr UnitSystem Iec = UnitSystem::Iec;
constexpr UnitSystem Decimal = UnitSystem::Decimal;

// Rows of every table.
constexpr int Bit = 0, Kilobit = 1, Megabit = 2, Gigabit = 3, Exabit = 6;
constexpr int Byte = 7, Kilobyte = 8, Megabyte = 9, Gigabyte = 10, Exabyte = 13;

// A non-negative exact value N x 10^d, N a big integer in base 10^9 (limbs low
// to high): the test's own arithmetic, which shares nothing with the engine's.
struct Exact
{
    static constexpr std::uint32_t Base = 1'000'000'000;
    std::vector<std::uint32_t> limbs;
    long d = 0;

    void times(std::uint32_t factor) // factor below 2^32
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs) {
            const std::uint64_t product = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs.push_back(std::uint32_t(carry % Base));
    }

    void timesPower(std::uint32_t base, int chunk, long count)
    {
        std::uint32_t big = 1;
        for (int i = 0; i < chunk; ++i)
            big *= base;
        for (; count >= chunk; count -= chunk)
            times(big);
        for (; count > 0; --count)
            times(base);
    }

    // x 2^n for any n: 2^-n is 5^n x 10^-n.
    Exact &timesTwoTo(long n)
    {
        if (n >= 0) {
            timesPower(2, 30, n);
        } else {
            timesPower(5, 13, -n);
            d += n;
        }
        return *this;
    }

    Exact &timesTenTo(long n)
    {
        d += n;
        return *this;
    }

    std::string digits() const
    {
        if (limbs.empty())
            return "0";
        std::string text = std::to_string(limbs.back());
        for (std::size_t i = limbs.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs[i]);
            text += std::string(9 - limb.size(), '0') + limb;
        }
        return text;
    }

    // The same value with its exponent lowered to d.
    Exact lowered(long to) const
    {
        Exact e = *this;
        for (; e.d > to; --e.d)
            e.times(10);
        return e;
    }
};

Exact exactOf(std::uint64_t integer, long twos)
{
    Exact e;
    for (; integer != 0; integer /= Exact::Base)
        e.limbs.push_back(std::uint32_t(integer % Exact::Base));
    e.timesTwoTo(twos);
    return e;
}

// |x| exactly, from the C library's frexp.
Exact exactOf(long double x)
{
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    return exactOf(std::uint64_t(std::ldexp(fraction, 64)), exponent - 64L);
}

int compare(const Exact &a, const Exact &b)
{
    const long d = std::min(a.d, b.d);
    const std::string x = a.lowered(d).digits();
    const std::string y = b.lowered(d).digits();
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

Exact sum(const Exact &a, const Exact &b)
{
    const long d = std::min(a.d, b.d);
    Exact x = a.lowered(d);
    const Exact y = b.lowered(d);
    x.limbs.resize(std::max(x.limbs.size(), y.limbs.size()) + 1, 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < x.limbs.size(); ++i) {
        const std::uint32_t s = x.limbs[i] + (i < y.limbs.size() ? y.limbs[i] : 0) + carry;
        x.limbs[i] = s % Exact::Base;
        carry = s / Exact::Base;
    }
    while (!x.limbs.empty() && x.limbs.back() == 0)
        x.limbs.pop_back();
    return x;
}

// The 18 significant digits of a positive exact value, rounded to nearest
// with ties to even, as "d.ddd...Eexponent" with 0.ddd x 10^exponent.
std::string roundedDigits(const Exact &e)
{
    std::string all = e.digits();
    long exponent = long(all.size()) + e.d;
    std::string kept = all.substr(0, 18);
    kept.resize(18, '0');
    if (all.size() > 18) {
        const std::string rest = all.substr(18);
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && (kept[17] - '0') % 2 == 1)) {
            int i = 17;
            while (i >= 0 && kept[std::size_t(i)] == '9')
                kept[std::size_t(i--)] = '0';
            if (i < 0) {
                kept = "1" + kept.substr(0, 17);
                ++exponent;
            } else {
                ++kept[std::size_t(i)];
            }
        }
    }
    return kept + "E" + std::to_string(exponent);
}

std::string textOf(const Digits &d)
{
    if (d.isZero())
        return d.negative ? "-0" : "0";
    std::string digits(d.digit.data(), std::size_t(d.count));
    digits.resize(18, '0');
    return (d.negative ? "-" : "") + digits + "E" + std::to_string(d.exponent);
}

// The factor between two units, from their names alone: the unit's bits in
// its system's steps.
struct Factor
{
    long twos = 0;
    long tens = 0;
};

Factor bitsIn(UnitSystem system, int row)
{
    Factor f;
    const int step = row % 7;
    if (system == Decimal)
        f.tens = 3L * step;
    else
        f.twos = 10L * step;
    f.twos += row >= Byte ? 3 : 0;
    return f;
}

Factor factor(UnitSystem from, int unit, UnitSystem to, int row)
{
    const Factor a = bitsIn(from, unit);
    const Factor b = bitsIn(to, row);
    return {a.twos - b.twos, a.tens - b.tens};
}

Exact exactResult(long double v, Factor f)
{
    Exact e = exactOf(v);
    return e.timesTwoTo(f.twos).timesTenTo(f.tens);
}

// The expected digits: zero below the normal range, 2^-16382.
std::string expectedDigits(long double v, Factor f)
{
    const Exact exact = exactResult(v, f);
    if (v == 0 || compare(exact, exactOf(std::uint64_t(1), -16382)) < 0)
        return "0";
    return (v < 0 ? "-" : "") + roundedDigits(exact);
}

// The exact value rounded once at 10^place, half away from zero: the digits
// of the integer it rounds to, "" for 0.
std::string roundedAt(const Exact &exact, long place)
{
    const std::string all = exact.limbs.empty() ? std::string() : exact.digits();
    if (exact.d >= place)
        return all.empty() ? all : all + std::string(std::size_t(exact.d - place), '0');
    const long dropped = place - exact.d;
    if (dropped > long(all.size()))
        return "";
    std::string kept = all.substr(0, all.size() - std::size_t(dropped));
    if (all[kept.size()] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return kept.substr(std::min(kept.find_first_not_of('0'), kept.size()));
}

// The row's text as a single rounding of the exact value gives it, in the
// English separators: two decimals (fixed), or 15 significant digits
// (general), plain from 10^-4 to below 10^15 and with an exponent beyond.
// "" for a fixed text whose whole part needs more than 18 digits, where the
// form falls back to 18 significant digits.
std::string expectedText(long double v, Factor f, bool fixedFormat)
{
    const Exact exact = exactResult(v, f);
    const std::string sign = v < 0 ? "-" : "";
    if (fixedFormat) {
        std::string hundredths = roundedAt(exact, -2);
        if (hundredths.size() > 20)
            return "";
        if (hundredths.empty())
            return "0.00";
        hundredths.insert(0, std::string(hundredths.size() < 3 ? 3 - hundredths.size() : 0, '0'));
        const std::string whole = hundredths.substr(0, hundredths.size() - 2);
        std::string grouped;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                grouped += ',';
            grouped += whole[i];
        }
        return sign + grouped + "." + hundredths.substr(whole.size());
    }
    if (exact.limbs.empty())
        return "0";
    long exponent = long(exact.digits().size()) + exact.d; // 0.ddd x 10^exponent
    std::string digits = roundedAt(exact, exponent - 15);
    if (digits.size() > 15)
        ++exponent;
    digits.erase(digits.find_last_not_of('0') + 1);
    const long count = long(digits.size());
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0)
            return sign + "0." + std::string(std::size_t(-exponent), '0') + digits;
        if (count <= exponent)
            return sign + digits + std::string(std::size_t(exponent - count), '0');
        return sign + digits.substr(0, std::size_t(exponent)) + "." + digits.substr(std::size_t(exponent));
    }
    return sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + "E" + std::to_string(exponent - 1);
}

long double valueOf(const char *text)
{
    const std::optional<long double> v = parseValue(text, ".");
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(0);
}

const char *nameOf(UnitSystem system)
{
    return systemName(system).data();
}

struct Conversion
{
    const char *name;
    const char *value;
    UnitSystem from;
    int unit;
    UnitSystem to;
    int row;
};

class ExactConversion : public testing::TestWithParam<Conversion> {};

// The row's digits are those of the exact product, and the value taken over
// is the extended number nearest to it.
TEST_P(ExactConversion, MatchesExactArithmetic)
{
    const Conversion &c = GetParam();
    const long double v = valueOf(c.value);
    const Factor f = factor(c.from, c.unit, c.to, c.row);
    EXPECT_EQ(textOf(rowDigits(v, c.from, c.unit, c.to, c.row)), expectedDigits(v, f));

    const long double taken = convert(v, c.from, c.unit, c.to, c.row);
    const Exact twice = exactResult(v, f).timesTwoTo(1);
    const Exact exactTaken = exactOf(taken);
    EXPECT_EQ(std::signbit(taken), std::signbit(v));
    EXPECT_GE(compare(twice, sum(exactTaken, exactOf(std::nextafter(std::fabs(taken), 0.0L)))), 0);
    EXPECT_LE(compare(twice, sum(exactTaken, exactOf(std::nextafter(std::fabs(taken), LDBL_MAX)))), 0);
}

INSTANTIATE_TEST_SUITE_P(Systems, ExactConversion, testing::Values(
    Conversion{"DecimalGigabytesToGibibytes", "500", Decimal, Gigabyte, Iec, Gigabyte},
    Conversion{"GibibytesToDecimalGigabytes", "465.66128730773926", Iec, Gigabyte, Decimal, Gigabyte},
    Conversion{"DecimalMegabytesToBinaryKilobytes", "1", Decimal, Megabyte, Binary, Kilobyte},
    Conversion{"BinaryKilobytesToDecimalMegabytes", "976.5625", Binary, Kilobyte, Decimal, Megabyte},
    Conversion{"KibibytesToDecimalMegabytes", "1536", Iec, Kilobyte, Decimal, Megabyte},
    Conversion{"DecimalKilobitsToBytes", "0.1", Decimal, Kilobit, Decimal, Byte},
    Conversion{"BytesToDecimalKilobits", "12.5", Decimal, Byte, Decimal, Kilobit},
    Conversion{"DecimalExabytesToBits", "1.7", Decimal, Exabyte, Decimal, Bit},
    Conversion{"BitsToDecimalExabytes", "1.36E19", Decimal, Bit, Decimal, Exabyte},
    Conversion{"DecimalExabitsToExbibytes", "3.14159", Decimal, Exabit, Iec, Exabyte},
    Conversion{"ExbibytesToDecimalExabits", "2.71828", Iec, Exabyte, Decimal, Exabit},
    Conversion{"ThirdOfADecimalMegabitInBinaryExabytes", "0.333333333333333333", Decimal, Megabit, Binary, Exabyte},
    Conversion{"NegativeDecimalGigabytesToMebibits", "-7.25", Decimal, Gigabyte, Iec, Megabit},
    // Near the top: v x 8 alone leaves the extended range, the result does not.
    Conversion{"LargestDecimalKilobytesToMegabits", "1.18973149535723176E4932", Decimal, Kilobyte, Decimal, Megabit},
    Conversion{"HugeBinaryExabytesToDecimalExabytes", "1E4932", Binary, Exabyte, Decimal, Exabyte},
    // Near the bottom: a denormal input whose result is normal, and a
    // product whose steps alone would be denormal.
    Conversion{"DenormalDecimalExabitsToBits", "3.3E-4945", Decimal, Exabit, Decimal, Bit},
    Conversion{"DenormalDecimalExabytesToKibibits", "7.1E-4940", Decimal, Exabyte, Iec, Kilobit},
    Conversion{"SmallestNormalDecimalKilobitsToBits", "3.36210314311209351E-4932", Decimal, Kilobit, Iec, Bit},
    Conversion{"SmallestNormalBitsToDecimalKilobitsIsZero", "3.36210314311209351E-4932", Iec, Bit, Decimal, Kilobit},
    Conversion{"SmallBinaryBitsToDecimalKilobits", "4E-4929", Binary, Bit, Decimal, Kilobit},
    Conversion{"SixtyDigitsToDecimalGigabits", "123456789012345678901234567890123456789012345678901234567890",
               Decimal, Gigabyte, Decimal, Gigabit}),
    ovel::test::RowName());

// The edges of the extended range for one conversion: where the row starts to
// overflow, and where it leaves the normal range.
struct Edge
{
    const char *name;
    UnitSystem from;
    int unit;
    UnitSystem to;
    int row;
};

class RangeEdge : public testing::TestWithParam<Edge> {};

// The largest v whose exact result lies below `limit` (v > 0), found from a
// guess by stepping one extended value at a time.
long double largestBelow(const Exact &limit, Factor f, long double guess)
{
    const auto below = [&](long double v) { return compare(exactResult(v, f), limit) < 0; };
    long double v = guess;
    while (!below(v))
        v = std::nextafter(v, 0.0L);
    while (v < LDBL_MAX && below(std::nextafter(v, LDBL_MAX)))
        v = std::nextafter(v, LDBL_MAX);
    return v;
}

long double factorValue(Factor f)
{
    return std::ldexp(std::pow(10.0L, f.tens), int(f.twos));
}

// Just below the rounding to infinity a row still lists, exactly; from
// there it overflows, in rowDigits as in the listing (whose bit row holds
// the largest number).
TEST_P(RangeEdge, OverflowsFromWhereTheExactValueRoundsToInfinity)
{
    const Edge &e = GetParam();
    const Factor f = factor(e.from, e.unit, e.to, e.row);
    // From halfway between the largest extended value and 2^16384 the
    // value rounds to infinity: (2^64 - 1/2) x 2^16320.
    const Exact threshold = sum(exactOf(~std::uint64_t(0), 16320), exactOf(std::uint64_t(1), 16319));
    const long double last = largestBelow(threshold, f, std::min(LDBL_MAX, LDBL_MAX / factorValue(f)));
    ASSERT_LT(last, LDBL_MAX);
    const long double first = std::nextafter(last, LDBL_MAX);

    EXPECT_EQ(textOf(rowDigits(last, e.from, e.unit, e.to, e.row)), expectedDigits(last, f));
    EXPECT_EQ(textOf(rowDigits(-last, e.from, e.unit, e.to, e.row)), expectedDigits(-last, f));
    EXPECT_TRUE(std::isfinite(convert(last, e.from, e.unit, e.to, e.row)));
    EXPECT_THROW(rowDigits(first, e.from, e.unit, e.to, e.row), std::overflow_error);
    EXPECT_THROW(convert(-first, e.from, e.unit, e.to, e.row), std::overflow_error);
    if (e.row == Bit) {
        EXPECT_EQ(listing(last, e.from, e.unit, e.to, false, English).size(), 14u);
        EXPECT_THROW(listing(first, e.from, e.unit, e.to, true, English), std::overflow_error);
        EXPECT_THROW(rowText(first, e.from, e.unit, e.to, Exabyte, true, English), std::overflow_error);
    }
}

// An exact value below the normal range prints as zero without a sign; the
// smallest normal value and above print their digits.
TEST_P(RangeEdge, PrintsZeroBelowTheNormalRange)
{
    const Edge &e = GetParam();
    const Factor f = factor(e.to, e.row, e.from, e.unit); // the other way round: downwards
    const Exact smallestNormal = exactOf(std::uint64_t(1), -16382);
    const long double guess = std::max(LDBL_MIN / factorValue(f), LDBL_TRUE_MIN);
    const long double last = largestBelow(smallestNormal, f, guess);
    const long double first = std::nextafter(last, LDBL_MAX);

    EXPECT_EQ(textOf(rowDigits(last, e.to, e.row, e.from, e.unit)), "0");
    EXPECT_EQ(textOf(rowDigits(-last, e.to, e.row, e.from, e.unit)), "0");
    EXPECT_EQ(textOf(rowDigits(first, e.to, e.row, e.from, e.unit)), expectedDigits(first, f));
    EXPECT_EQ(textOf(rowDigits(-first, e.to, e.row, e.from, e.unit)), expectedDigits(-first, f));
    EXPECT_EQ(rowText(-last, e.to, e.row, e.from, e.unit, false, English), "0");
}

INSTANTIATE_TEST_SUITE_P(Systems, RangeEdge, testing::Values(
    Edge{"DecimalKilobytesToBits", Decimal, Kilobyte, Decimal, Bit},
    Edge{"DecimalExabytesToBits", Decimal, Exabyte, Decimal, Bit},
    Edge{"DecimalExabytesToIecBits", Decimal, Exabyte, Iec, Bit},
    Edge{"KibibytesToDecimalBits", Iec, Kilobyte, Decimal, Bit},
    Edge{"ExbibytesToDecimalKilobits", Iec, Exabyte, Decimal, Kilobit},
    Edge{"BinaryExabytesToDecimalBytes", Binary, Exabyte, Decimal, Byte}),
    ovel::test::RowName());

// The factors between the systems, from the units' names: a kilobyte (SI)
// is 1000 bytes, a kibibyte 1024, a binary kilobyte 1024.
TEST(UnitSystems, FactorsFollowTheSteps)
{
    struct Case
    {
        UnitSystem from;
        int unit;
        UnitSystem to;
        int row;
        const char *value;
        const char *general;
    };
    const Case cases[] = {
        {Decimal, Kilobyte, Binary, Byte, "1", "1000"},
        {Iec, Kilobyte, Decimal, Byte, "1", "1024"},
        {Binary, Kilobyte, Iec, Kilobyte, "1", "1"},
        {Decimal, Gigabyte, Iec, Gigabyte, "500", "465.661287307739"},
        {Decimal, Gigabyte, Decimal, Megabyte, "1.5", "1500"},
        {Decimal, Megabyte, Iec, Kilobyte, "1", "976.5625"},
        {Iec, Kilobyte, Decimal, Megabyte, "1536", "1.572864"},
        {Decimal, Megabit, Decimal, Kilobyte, "1", "125"},
        {Decimal, Exabyte, Decimal, Bit, "1", "8E18"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowText(valueOf(c.value), c.from, c.unit, c.to, c.row, false, English), c.general)
            << nameOf(c.from) << " " << c.unit << " to " << nameOf(c.to) << " " << c.row;
    EXPECT_EQ(rowText(500, Decimal, Gigabyte, Iec, Gigabyte, true, English), "465.66");
}

TEST(UnitSystems, DecimalListingInTheGeneralFormat)
{
    const std::vector<std::string> expected = {
        "12000000000  Bit            bit   ",
        "12000000  Kilobit (SI)  kbit   ",
        "12000  Megabit (SI)  Mbit   ",
        "12  Gigabit (SI)  Gbit   ",
        "0.012  Terabit (SI)  Tbit   ",
        "1.2E-5  Petabit (SI)  Pbit   ",
        "1.2E-8  Exabit (SI)   Ebit   ",
        "1500000000  Byte             B   ",
        "1500000  Kilobyte (SI)   kB   ",
        "1500  Megabyte (SI)   MB   ",
        "1.5  Gigabyte (SI)   GB < ",
        "0.0015  Terabyte (SI)   TB   ",
        "1.5E-6  Petabyte (SI)   PB   ",
        "1.5E-9  Exabyte (SI)    EB   ",
    };
    EXPECT_EQ(listing("1.5", Decimal, Gigabyte, false, English), expected);
}

// IEC and decimal rows are their exact value rounded once, in both forms,
// at every magnitude the fixed form writes with two decimals and the general
// form's either side of its exponent, from every unit to every other. The
// binary system keeps its own texts (not checked here).
TEST(UnitSystems, RowsAreTheExactValueRoundedOnce)
{
    struct Example
    {
        const char *value;
        UnitSystem from;
        int unit;
        UnitSystem to;
        int row;
        const char *text;
    };
    // Where rounding 18 digits first went wrong: a half in the 18 digits, and
    // decimals beyond them.
    const Example examples[] = {
        {"21.9", Iec, Exabyte - 1, Decimal, Kilobit, "197,257,663,678,827.72"},
        {"717506578.0123", Iec, Gigabyte, Iec, Kilobyte, "752,360,177,545,825.48"},
        {"49744.06", Iec, Byte + 4, Binary, Bit, "437,553,379,062,296,084.47"},
    };
    for (const Example &e : examples)
        EXPECT_EQ(rowText(valueOf(e.value), e.from, e.unit, e.to, e.row, true, English), e.text) << e.value;

    std::mt19937_64 random(31);
    const UnitSystem systems[] = {Binary, Iec, Decimal};
    int checked = 0;
    for (int i = 0; i < 40000; ++i) {
        const UnitSystem from = systems[random() % 3];
        const UnitSystem to = systems[random() % 3];
        if (from == Binary && to == Binary)
            continue;
        const int unit = int(random() % UnitCount);
        const int row = int(random() % UnitCount);
        const bool fixedFormat = random() % 2 == 0;
        // Values with few significant bits or many, 10^-8 to 10^22 bytes,
        // and a half or more of their texts near a rounding boundary.
        const std::uint64_t mantissa = (random() | (std::uint64_t(1) << 63)) >> (random() % 2 ? 0 : random() % 60);
        const long double v = std::ldexp(static_cast<long double>(mantissa), int(random() % 110) - 90)
                              * (random() % 4 == 0 ? -1 : 1);
        const std::string expected = expectedText(v, factor(from, unit, to, row), fixedFormat);
        if (expected.empty())
            continue;
        ++checked;
        ASSERT_EQ(rowText(v, from, unit, to, row, fixedFormat, English), expected)
            << nameOf(from) << ' ' << unit << " to " << nameOf(to) << ' ' << row << ", "
            << (fixedFormat ? "fixed" : "general") << ", v = " << std::hexfloat << v;
    }
    EXPECT_GT(checked, 20000);
}

// An IEC listing has the binary listing's numbers under the IEC labels,
// except where the binary fixed form has no digits left for its decimals (a
// whole part of 17 or 18 digits): there the IEC rows show the exact ones.
TEST(UnitSystems, IecListingIsTheBinaryOneRelabelled)
{
    for (const char *value : {"1536", "-3.5E-4920", "1E4913", "0.1"})
        for (int unit = 0; unit < UnitCount; ++unit) {
            const std::vector<std::string> binary = listing(value, UnitSystem::Binary, unit, true, English);
            const std::vector<std::string> iec = listing(value, Iec, unit, true, English);
            ASSERT_EQ(iec.size(), binary.size());
            for (std::size_t r = 0; r < iec.size(); ++r) {
                std::string number = binary[r].substr(0, binary[r].size() - 17);
                const std::string whole = number.substr(0, number.find('.'));
                if (std::count_if(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 17)
                    number = expectedText(valueOf(value), factor(Iec, unit, Iec, int(r)), true);
                const std::string marker = r == std::size_t(unit) ? " < " : "   ";
                EXPECT_EQ(iec[r], number + "  " + std::string(IecUnits[r].label) + marker) << value;
            }
        }
}

// "<" marks the rows that are the entered unit: in another system only bit,
// byte, and a binary unit's IEC namesake.
TEST(UnitSystems, MarkerStaysOnTheSameQuantity)
{
    struct Case
    {
        UnitSystem from;
        int unit;
        UnitSystem to;
        int marked; // -1: none
    };
    const Case cases[] = {
        {Decimal, Megabyte, Decimal, Megabyte}, {Iec, Kilobit, Iec, Kilobit},
        {Iec, Kilobyte, Decimal, -1},           {Decimal, Kilobyte, Iec, -1},
        {Binary, Gigabyte, Iec, Gigabyte},      {Iec, Exabit, Binary, Exabit},
        {Iec, Byte, Decimal, Byte},             {Decimal, Bit, Binary, Bit},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> lines = listing(3, c.from, c.unit, c.to, true, English);
        ASSERT_EQ(lines.size(), 14u);
        for (int r = 0; r < UnitCount; ++r) {
            EXPECT_EQ(lines[std::size_t(r)].ends_with(" < "), r == c.marked)
                << nameOf(c.from) << " " << c.unit << " in " << nameOf(c.to) << ", row " << r;
            EXPECT_EQ(sameUnit(c.from, c.unit, c.to, r), r == c.marked);
        }
        if (c.marked >= 0) {
            EXPECT_TRUE(lines[std::size_t(c.marked)].starts_with("3.00  "));
        }
    }
}

// Labels: one width within a system, the symbol ending each, and a
// prefixed decimal name saying its system.
TEST(UnitSystems, TablesShareTheRowsAndLabelTheirSystem)
{
    const char *iecSymbols[UnitCount] = {"bit", "Kibit", "Mibit", "Gibit", "Tibit", "Pibit", "Eibit",
                                         "B",   "KiB",   "MiB",   "GiB",   "TiB",   "PiB",   "EiB"};
    const char *decimalSymbols[UnitCount] = {"bit", "kbit", "Mbit", "Gbit", "Tbit", "Pbit", "Ebit",
                                             "B",   "kB",   "MB",   "GB",   "TB",   "PB",   "EB"};
    for (int i = 0; i < UnitCount; ++i) {
        const std::size_t r = std::size_t(i);
        EXPECT_EQ(unitSymbol(IecUnits[r]), iecSymbols[i]);
        EXPECT_EQ(unitSymbol(DecimalUnits[r]), decimalSymbols[i]);
        EXPECT_EQ(IecUnits[r].label.size(), IecUnits[0].label.size());
        EXPECT_EQ(DecimalUnits[r].label.size(), DecimalUnits[0].label.size());
        for (const UnitSystem system : UnitSystems) {
            EXPECT_EQ(unitsOf(system)[r].kind, Units[r].kind);
            EXPECT_EQ(unitsOf(system)[r].step, Units[r].step);
        }
        EXPECT_EQ(DecimalUnits[r].label.find("(SI)") != std::string_view::npos, i % 7 != 0);
        EXPECT_EQ(DecimalUnits[r].selectorText.ends_with(" (SI)"), i % 7 != 0);
    }
    EXPECT_EQ(&unitsOf(Binary), &Units);
    for (const UnitSystem system : UnitSystems)
        EXPECT_EQ(systemFromName(systemName(system)), system);
    EXPECT_EQ(systemName(Decimal), "decimal");
    EXPECT_EQ(systemName(Iec), "iec");
    EXPECT_EQ(systemName(Binary), "binary");
    EXPECT_EQ(systemFromName("Decimal"), std::nullopt);
    EXPECT_EQ(systemFromName(""), std::nullopt);
}

TEST(UnitSystems, RejectUnitsOutsideTheTable)
{
    EXPECT_THROW(listing(1, Decimal, 14, Decimal, true, English), std::invalid_argument);
    EXPECT_THROW(rowText(1, Iec, 0, Decimal, -1, true, English), std::invalid_argument);
    EXPECT_THROW(convert(1, Decimal, -1, Iec, 0), std::invalid_argument);
    EXPECT_THROW(rowDigits(1, Decimal, 0, Iec, 14), std::invalid_argument);
}

} // namespace
