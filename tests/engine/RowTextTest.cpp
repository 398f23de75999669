#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using namespace ovel::engine;

const Separators English{".", ","};

// The number text of a listing's row: the line without "  label marker".
std::string numberOf(const std::string &line)
{
    return line.substr(0, line.size() - 2 - 12 - 3);
}

// A value text of a random shape: up to 24 digits around an optional
// separator, an optional exponent, now and then one across the whole range,
// an optional sign.
std::string randomText(std::mt19937_64 &random)
{
    std::uniform_int_distribution<int> digitCount(1, 24), digit(0, 9), coin(0, 1);
    std::uniform_int_distribution<int> exponent(-4950, 4950), smallExponent(-30, 30);
    std::string text;
    if (coin(random))
        text += '-';
    const int count = digitCount(random);
    const int point = std::uniform_int_distribution<int>(0, count)(random);
    for (int i = 0; i < count; ++i) {
        if (i == point)
            text += '.';
        text += char('0' + digit(random));
    }
    // Exponents far out are rarer: their listings take far longer to build.
    const int shape = std::uniform_int_distribution<int>(0, 99)(random);
    if (shape < 50)
        return text;
    text += 'E';
    text += std::to_string(shape < 99 ? smallExponent(random) : exponent(random));
    return text;
}

// One row on its own must read exactly as that row of the whole listing,
// overflow included, over values from the whole range.
TEST(RowText, AgreesWithTheListingOnARandomSample)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> unitOf(0, UnitCount - 1);
    int compared = 0;
    for (int i = 0; i < 60000; ++i) {
        const std::string text = randomText(random);
        const std::optional<long double> v = parseValue(text, ".");
        if (!v)
            continue;
        const int unit = unitOf(random);
        const int row = unitOf(random);
        const bool fixed = (i & 1) != 0;
        std::vector<std::string> lines;
        bool overflow = false;
        try {
            lines = listing(*v, UnitSystem::Binary, unit, UnitSystem::Binary, fixed, English);
        } catch (const std::overflow_error &) {
            overflow = true;
        }
        if (overflow) {
            EXPECT_THROW(rowText(*v, UnitSystem::Binary, unit, UnitSystem::Binary, row, fixed, English), std::overflow_error) << text << " unit " << unit;
            continue;
        }
        const std::string single = rowText(*v, UnitSystem::Binary, unit, UnitSystem::Binary, row, fixed, English);
        if (lines.empty()) {
            EXPECT_EQ(single, fixed ? "0.00" : "0") << text;
            continue;
        }
        ASSERT_EQ(single, numberOf(lines[std::size_t(row)])) << text << " unit " << unit << " row " << row;
        ++compared;
    }
    EXPECT_GT(compared, 40000);
}

TEST(RowText, RefusesUnitsOutsideTheTable)
{
    EXPECT_THROW(rowText(1, UnitSystem::Binary, 14, UnitSystem::Binary, 0, true, English), std::invalid_argument);
    EXPECT_THROW(rowText(1, UnitSystem::Binary, 0, UnitSystem::Binary, -1, true, English), std::invalid_argument);
}

// The short way through the parse (an integer of up to 19 digits and a small
// power of ten) must give the same value as the C library's correctly
// rounded conversion.
// Long runs of digits are read eight bytes at a time: a byte beside the
// digits in code (/ and : around them, ? and a digit with its top bit set,
// which share their low bits), anywhere in the run, is no number.
TEST(ParseValue, ByteNextToTheDigitsInARunIsNoNumber)
{
    const std::string digits = "12345678901234567";
    for (const char stranger : {'/', ':', '?', '\xB0', '\xB9', '\0', 'A'})
        for (std::size_t at = 0; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = stranger;
            EXPECT_FALSE(parseValue(text, ".").has_value()) << "byte " << int(static_cast<unsigned char>(stranger))
                                                            << " at " << at;
        }
    EXPECT_EQ(parseValue(digits, "."), 12345678901234567.0L);
}

TEST(ParseValue, ShortTextsReadAsTheCLibraryReadsThem)
{
    std::mt19937_64 random(1536);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int digits = std::uniform_int_distribution<int>(1, 21)(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + std::uniform_int_distribution<int>(0, 9)(random));
        }
        if (random() % 2) {
            text += 'e';
            text += std::to_string(std::uniform_int_distribution<int>(-40, 40)(random));
        }
        const std::optional<long double> v = parseValue(text, ".");
        ASSERT_TRUE(v.has_value()) << text;
        const long double expected = std::strtold((text.front() == '.' ? "0" + text : text).c_str(), nullptr);
        ASSERT_EQ(*v, expected) << text;
    }
}

} // namespace
