/*
 * Drives the unit-conversion engine with value texts, units and separators and compares the exact
 * lines that listing returns, then exercises convert, parseValue, separatorFromSetting, fixedText
 * and generalText directly. Tables of cases feed the parameterised tests, whose bodies pick rows
 * by position: 0 to 6 are the bit units, 7 to 13 the byte units, each step a factor of 1024. The
 * expected numbers need a long double with the extended exponent range, since values such as
 * 1E4932 do not fit in a double. The tests share no mutable state, so they may run in any order.
 */
#include "engine/Engine.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ovel::test::PrintTo;

using namespace ovel::engine;

// The decimal separator comes first and the grouping separator second; swapped, 1,536.00 would be
// written 1.536,00.
const Separators English{".", ","};

// The number text of one row: the line without "  label marker".
std::string numberOf(const std::string &line)
{
    // Counts back from the end, so the number may have any length and hold multi-byte separators.
    // Two blanks, a 12-character label and a three-character marker make 17: "1.50  Megabyte  MB
    // " has 21 bytes, which leaves the 4 of "1.50". The line must have at least 17 bytes, because
    // for a shorter one the unsigned subtraction wraps and the whole line comes back.
    return line.substr(0, line.size() - 2 - 12 - 3);
}

// Keeps the row order, so a test can compare a complete column at once; an empty listing gives an
// empty vector.
std::vector<std::string> numbersOf(const std::vector<std::string> &lines)
{
    std::vector<std::string> numbers;
    for (const std::string &line : lines)
        numbers.push_back(numberOf(line));
    return numbers;
}

TEST(UnitTable, LabelsAreTwelveCharactersEndingInTheSymbol)
{
    // The order matters as much as the symbols: the tests below pass these indexes as unit and row
    // numbers, for example 8 for KB and 13 for EB.
    const char *symbols[UnitCount] = {"b", "Kb", "Mb", "Gb", "Tb", "Pb", "Eb",
                                      "B", "KB", "MB", "GB", "TB", "PB", "EB"};
    for (int i = 0; i < UnitCount; ++i) {
        const Unit &unit = Units[std::size_t(i)];
        // numberOf cuts off exactly this many characters, so a label of another length would spoil
        // the number texts it returns.
        EXPECT_EQ(unit.label.size(), 12u) << i;
        EXPECT_EQ(unitSymbol(unit), symbols[i]) << i;
        EXPECT_EQ(unit.kind, i < 7 ? UnitKind::Bit : UnitKind::Byte) << i;
        // The step is the power of 1024 within its kind and starts again at the bytes: Kb (index
        // 1) and KB (index 8) both have step 1.
        EXPECT_EQ(unit.step, i % 7) << i;
    }
}

TEST(Listing, OneByteInTheGeneralFormat)
{
    // 8 / 1024 = 0.0078125 is still written plainly; the next division falls below 0.0001 and
    // switches to an exponent. Numbers stop at 15 significant digits and drop trailing zeros,
    // which is why the petabit row is shorter than its neighbours. The "<" stands on row 7, the
    // entered unit.
    const std::vector<std::string> expected = {
        "8  Bit        b   ",
        "0.0078125  Kilobit   Kb   ",
        "7.62939453125E-6  Megabit   Mb   ",
        "7.45058059692383E-9  Gigabit   Gb   ",
        "7.27595761418343E-12  Terabit   Tb   ",
        "7.105427357601E-15  Petabit   Pb   ",
        "6.93889390390723E-18  Exabit    Eb   ",
        "1  Byte       B < ",
        "0.0009765625  Kilobyte  KB   ",
        "9.5367431640625E-7  Megabyte  MB   ",
        "9.31322574615479E-10  Gigabyte  GB   ",
        "9.09494701772928E-13  Terabyte  TB   ",
        "8.88178419700125E-16  Petabyte  PB   ",
        "8.67361737988404E-19  Exabyte   EB   ",
    };
    EXPECT_EQ(listing("1", UnitSystem::Binary, 7, false, English), expected);
}

TEST(Listing, KilobytesInTheFixedFormat)
{
    // 1536 KB is 1536 x 1024 = 1,572,864 bytes, and eight times that in bits. Small rows round to
    // cents: 12 Mb / 1024 = 0.0117 gives 0.01, while 1.5 MB / 1024 = 0.0015 gives 0.00.
    const std::vector<std::string> expected = {
        "12,582,912.00", "12,288.00", "12.00", "0.01", "0.00", "0.00", "0.00",
        "1,572,864.00", "1,536.00", "1.50", "0.00", "0.00", "0.00", "0.00",
    };
    const std::vector<std::string> lines = listing("1536", UnitSystem::Binary, 8, true, English);
    EXPECT_EQ(numbersOf(lines), expected);
    // Must be fatal: the comparison above lets the test run on after a failure, and the next lines
    // index rows 8 and 9.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[8], "1,536.00  Kilobyte  KB < ");
    EXPECT_EQ(lines[9], "1.50  Megabyte  MB   ");
}

// One cell of a listing: the value text is entered in the given unit and format, and number is
// what the given row must show without its label and marker.
struct RowCase
{
    const char *name;
    const char *value;
    int unit;
    bool fixed;
    int row;
    const char *number;
};

class ListingRow : public testing::TestWithParam<RowCase> {};

TEST_P(ListingRow, ReadsAsExpected)
{
    const RowCase &c = GetParam();
    const std::vector<std::string> lines = listing(c.value, UnitSystem::Binary, c.unit, c.fixed, English);
    // A text that does not parse lists nothing, so this stops the test before the row is indexed.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(numberOf(lines[std::size_t(c.row)]), c.number);
}

// Unit 13 is the exabyte: 2^60 bytes are 2^63 bits, 19 digits and so scientific, while the megabit
// row is 2^43, 13 digits and plain. Unit 3 is the gigabit: -1.5 x 2^30 / 8 = -201,326,592 bytes,
// -0.1875 GB rounds to -0.19, and -0.0015 Tb rounds to an unsigned zero. From 1E18 upwards the
// fixed format gives way to general text with 18 significant digits, not 15. GoogleTest requires
// the generated case names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Examples, ListingRow, testing::Values(
    // One exabyte in bits: beyond 15 integer digits the general format goes
    // scientific.
    RowCase{"ExabyteInBits", "1", 13, false, 0, "9.22337203685478E18"},
    RowCase{"ExabyteInKilobits", "1", 13, false, 1, "9.00719925474099E15"},
    RowCase{"ExabyteInMegabits", "1", 13, false, 2, "8796093022208"},
    // Negative values: half away from zero, and no sign on a zero.
    RowCase{"NegativeTerabitsInBytes", "-1.5", 3, true, 7, "-201,326,592.00"},
    RowCase{"NegativeHalfRoundsAwayFromZero", "-1.5", 3, true, 10, "-0.19"},
    RowCase{"NegativeRoundedToZeroHasNoSign", "-1.5", 3, true, 4, "0.00"},
    // Fixed format, byte row.
    RowCase{"FixedHalfCentRoundsUp", "0.005", 7, true, 7, "0.01"},
    RowCase{"FixedBelowHalfCentRoundsDown", "0.004", 7, true, 7, "0.00"},
    RowCase{"FixedNegativeHalfCentRoundsAway", "-0.005", 7, true, 7, "-0.01"},
    RowCase{"FixedNegativeBelowHalfCentIsZero", "-0.004", 7, true, 7, "0.00"},
    RowCase{"FixedJustBelowTheLimitIsGrouped", "1E17", 7, true, 7, "100,000,000,000,000,000.00"},
    RowCase{"FixedFromTheLimitGoesGeneral", "1E18", 7, true, 7, "1E18"},
    RowCase{"FixedTwoToThe63", "9223372036854775808", 7, true, 7, "9.22337203685477581E18"},
    RowCase{"FixedCarriesIntoThousands", "999.999", 7, true, 7, "1,000.00"},
    RowCase{"FixedHalf", "0.5", 7, true, 7, "0.50"},
    RowCase{"FixedPadsTheCents", "123.4", 7, true, 7, "123.40"},
    RowCase{"FixedHuge", "1E100", 7, true, 7, "1E100"},
    // General format, byte row.
    RowCase{"GeneralTenThousandthStaysPlain", "0.0001", 7, false, 7, "0.0001"},
    RowCase{"GeneralHundredThousandthGoesScientific", "0.00001", 7, false, 7, "1E-5"},
    RowCase{"GeneralFifteenDigitsStayPlain", "999999999999999", 7, false, 7, "999999999999999"},
    RowCase{"GeneralSixteenDigitsGoScientific", "1E15", 7, false, 7, "1E15"},
    RowCase{"GeneralNegative", "-1234.5", 7, false, 7, "-1234.5"},
    RowCase{"GeneralTiny", "1E-100", 7, false, 7, "1E-100"},
    RowCase{"GeneralFifteenSignificantDigits", "123456789.123456789", 7, false, 7, "123456789.123457"},
    // Parsing details.
    RowCase{"NoIntegerDigits", ".5", 7, false, 7, "0.5"},
    RowCase{"NoFractionDigits", "5.", 7, false, 7, "5"},
    RowCase{"ExponentWithoutDigits", "1e", 7, false, 7, "1"},
    RowCase{"SurroundingBlanks", "  42  ", 7, false, 7, "42"},
    // The largest values: the entered row divides everywhere else.
    RowCase{"LargestGeneralInItsOwnRow", "1E4932", 0, false, 0, "1E4932"},
    RowCase{"LargestFixedInItsOwnRow", "1E4932", 0, true, 0, "1E4932"},
    RowCase{"LargestInExabytes", "1E4932", 0, false, 13, "1.0842021724855E4913"},
    // Below the normal range: zero without a sign.
    RowCase{"DenormalIsZero", "1E-4940", 0, false, 0, "0"},
    RowCase{"NegativeDenormalIsZero", "-1E-4940", 0, true, 0, "0.00"}),
    ovel::test::RowName());

// The value is tiny but not zero, so the listing has all its rows, each printed as 0; a text that
// parses to zero gives no rows at all.
TEST(Listing, DenormalValueListsFourteenZeros)
{
    const std::vector<std::string> lines = listing("1E-4940", UnitSystem::Binary, 0, false, English);
    EXPECT_EQ(numbersOf(lines), std::vector<std::string>(14, "0"));
}

TEST(Listing, EmptyForZeroAndForTextThatDoesNotParse)
{
    // Two groups give the same empty result. Texts such as "-0" and "1e-4999" parse to zero, while
    // "1,5", "\t1" and "1E4999" do not parse; only parseValue tells them apart.
    for (const char *text : {"", "0", "-0", "+0.000", ".", "abc", "1,5", "1E5000", " ", "-", "+",
                             "\t1", "0x10", "1E4999", "1e-4999"}) {
        EXPECT_TRUE(listing(text, UnitSystem::Binary, 7, true, English).empty()) << '"' << text << '"';
        EXPECT_TRUE(listing(text, UnitSystem::Binary, 7, false, English).empty()) << '"' << text << '"';
    }
}

// listing returns its rows as one vector, so an exception leaves the caller with no partial
// output. Entered in kilobits, 1E4932 needs 1.024E4935 in the bit row, above the largest long
// double of about 1.19E4932.
TEST(Listing, OverflowOfAnyRowThrowsBeforeAnyLine)
{
    try {
        listing("1E4932", UnitSystem::Binary, 1, true, English);
        // Reached only if nothing was thrown; without it a missing overflow would pass unnoticed.
        FAIL() << "no overflow";
    } catch (const std::overflow_error &error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
    EXPECT_THROW(listing("1E4932", UnitSystem::Binary, 7, false, English), std::overflow_error); // byte -> bit x8
    EXPECT_THROW(convert(LDBL_MAX, UnitSystem::Binary, 13, UnitSystem::Binary, 0), std::overflow_error);
    // The bit is the smallest unit, so its own row keeps the value and the others divide it; even
    // the largest long double then fits.
    EXPECT_NO_THROW(listing(LDBL_MAX, UnitSystem::Binary, 0, UnitSystem::Binary, true, English));
}

TEST(Listing, RejectsAUnitOutsideTheTable)
{
    // -1 and UnitCount are the nearest invalid indexes on either side of the table, so an
    // off-by-one in the range check shows here.
    EXPECT_THROW(listing("1", UnitSystem::Binary, -1, true, English), std::invalid_argument);
    EXPECT_THROW(listing("1", UnitSystem::Binary, UnitCount, true, English), std::invalid_argument);
}

TEST(BinaryResults, AreTheValueTimesExactPowersOfTwo)
{
    // Has more digits than a long double can hold, so its low bits are in use and a conversion
    // that rounds would show in the exact comparison below.
    const long double v = 1.2345678901234567891L;
    for (int u = 0; u < UnitCount; ++u) {
        for (int r = 0; r < UnitCount; ++r) {
            const Unit &from = Units[std::size_t(u)];
            const Unit &to = Units[std::size_t(r)];
            // A byte is 2^3 bits, so leaving bytes adds 3 to the exponent and entering bytes takes
            // 3 away; within one kind they cancel. From KB to b it is 10 x (1 - 0) + 3 = 13, a
            // factor of 8192.
            const int eights = (from.kind == UnitKind::Byte ? 3 : 0) - (to.kind == UnitKind::Byte ? 3 : 0);
            EXPECT_EQ(convert(v, UnitSystem::Binary, u, UnitSystem::Binary, r), std::ldexp(v, 10 * (from.step - to.step) + eights))
                << "unit " << u << " row " << r;
        }
    }
}

TEST(BinaryResults, EnteredRowKeepsTheParsedValue)
{
    // A value that would not survive a multiply-then-divide round trip.
    const long double v = LDBL_MIN * 3;
    // Fixes both systems to Binary, so the checks below vary only the entered unit and the row.
    const auto binary = [v](int unit, int row) { return convert(v, UnitSystem::Binary, unit, UnitSystem::Binary, row); };
    EXPECT_EQ(binary(13, 0), v * 0x1p63L);
    EXPECT_EQ(binary(0, 0), v);
    EXPECT_EQ(fixedText(binary(0, 13), English), "0.00"); // below the normal range
}

// One text with the decimal separator in force and the result expected. An empty value means the
// text must be rejected, which differs from an expected 0.0; an empty decimal means no separator
// is accepted.
struct ParseCase
{
    const char *name;
    // A std::string rather than a C string, because one case holds a null character that would
    // otherwise end the text early.
    std::string text;
    std::string decimal;
    std::optional<long double> value;
};

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsTheWholeTextOrNothing)
{
    const ParseCase &c = GetParam();
    const std::optional<long double> value = parseValue(c.text, c.decimal);
    // Fatal on a mismatch, so *c.value is read below only when it is present.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (value) {
        // Compares without a tolerance: 0.1 must give the very long double that the literal 0.1L
        // gives.
        EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
    }
}

// The long cases check that digits and exponent are combined before the range is judged: 1 with
// 4000 zeros and E-4000 is 1, and so is 10^-3991 with E3991. An exponent without digits is
// ignored, so "1e" reads as 1. Blanks around the number are skipped, but a tab or newline is
// refused. "1e-4999" underflows to zero, while "1E-5000" is rejected outright.
INSTANTIATE_TEST_SUITE_P(Texts, Parse, testing::Values(
    ParseCase{"Integer", "1536", ".", 1536.0L},
    ParseCase{"NegativeWithBlanks", "  -2.5 ", ".", -2.5L},
    ParseCase{"PlusSign", "+7", ".", 7.0L},
    ParseCase{"NoIntegerDigits", ".5", ".", 0.5L},
    ParseCase{"NoFractionDigits", "5.", ".", 5.0L},
    ParseCase{"SeparatorAlone", ".", ".", 0.0L},
    ParseCase{"SeparatorAloneWithExponent", ".e5", ".", 0.0L},
    ParseCase{"ExponentWithoutDigits", "1e", ".", 1.0L},
    ParseCase{"ExponentPlusWithoutDigits", "1E+", ".", 1.0L},
    ParseCase{"ExponentMinusWithoutDigits", "1e-", ".", 1.0L},
    ParseCase{"NegativeExponent", "2.5E-3", ".", 2.5e-3L},
    ParseCase{"ExponentWithLeadingZero", "1E0499", ".", 1e499L},
    ParseCase{"BeyondDouble", "1E500", ".", 1e500L},
    ParseCase{"NearTheTop", "1E4932", ".", 1e4932L},
    ParseCase{"UnderflowToZero", "1e-4999", ".", 0.0L},
    ParseCase{"OneTenth", "0.1", ".", 0.1L},
    ParseCase{"ThirtyDigits", "123456789012345678901234567890", ".", 123456789012345678901234567890.0L},
    ParseCase{"ManyIntegerDigitsScaledDown", "1" + std::string(4000, '0') + "E-4000", ".", 1.0L},
    ParseCase{"ManyFractionDigitsScaledUp", "0." + std::string(3990, '0') + "1E3991", ".", 1.0L},
    ParseCase{"CommaDecimal", "1,5", ",", 1.5L},
    ParseCase{"ArabicDecimalSeparator", "1\u066B5", "\u066B", 1.5L}, // Arabic decimal separator, two bytes
    ParseCase{"NoDecimalSeparator", "15", "", 15.0L},
    ParseCase{"Empty", "", ".", std::nullopt},
    ParseCase{"BlanksOnly", "   ", ".", std::nullopt},
    ParseCase{"SignAlone", "-", ".", std::nullopt},
    ParseCase{"ExponentAlone", "e5", ".", std::nullopt},
    ParseCase{"CommaWhereFullStop", "1,5", ".", std::nullopt},
    ParseCase{"FullStopWhereComma", "1.5", ",", std::nullopt},
    ParseCase{"SeparatorWhereNone", "1.5", "", std::nullopt},
    ParseCase{"GroupingSeparator", "1,000", ".", std::nullopt},
    ParseCase{"LeadingTab", "\t1", ".", std::nullopt},
    ParseCase{"TrailingNewline", "1\n", ".", std::nullopt},
    ParseCase{"BlankInside", "1 2", ".", std::nullopt},
    ParseCase{"TwoSeparators", "1.2.3", ".", std::nullopt},
    ParseCase{"TwoSigns", "--1", ".", std::nullopt},
    ParseCase{"Overflow", "1E5000", ".", std::nullopt},
    ParseCase{"ExponentBelowTheRange", "1E-5000", ".", std::nullopt},
    ParseCase{"BeyondTheExtendedRange", "1E4999", ".", std::nullopt}, // beyond the extended range
    ParseCase{"Infinity", "inf", ".", std::nullopt},
    ParseCase{"NotANumber", "nan", ".", std::nullopt},
    ParseCase{"Hexadecimal", "0x1p3", ".", std::nullopt},
    ParseCase{"HalfOfTheSeparator", "1\xD9", "\u066B", std::nullopt}, // half of the separator
    ParseCase{"NullCharacter", std::string("1\0", 2), ".", std::nullopt}),
    ovel::test::RowName());

struct SettingCase
{
    const char *name;
    std::string setting;
    std::string expected;
};

class SeparatorSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(SeparatorSetting, KeepsOneCharacterElseFallsBack)
{
    // "F" is none of the settings in the table, so a fallback cannot be mistaken for a setting
    // that was kept.
    EXPECT_EQ(separatorFromSetting(GetParam().setting, "F"), GetParam().expected);
}

// A setting is kept when it is a single well-formed UTF-8 character of one to four bytes, or
// empty. Plain length tests would not do: C0 AE carries the bits of 0x2E, the full stop, in two
// bytes where one is required, and F4 90 80 80 decodes to 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Settings, SeparatorSetting, testing::Values(
    SettingCase{"FullStop", ".", "."},
    SettingCase{"Comma", ",", ","},
    SettingCase{"Empty", "", ""},
    SettingCase{"NoBreakSpace", "\u00A0", "\u00A0"},         // no-break space
    SettingCase{"NarrowNoBreakSpace", "\u202F", "\u202F"},         // narrow no-break space, three bytes
    SettingCase{"FourByteCharacter", "\U0001F4BE", "\U0001F4BE"}, // four bytes
    SettingCase{"TwoCharacters", "ab", "F"},
    SettingCase{"TwoNoBreakSpaces", "\u00A0\u00A0", "F"},
    SettingCase{"Latin1Byte", "\xA0", "F"},             // a Latin-1 byte is not UTF-8
    SettingCase{"TruncatedSequence", "\xC3", "F"},             // truncated sequence
    SettingCase{"OverlongFullStop", "\xC0\xAE", "F"},         // overlong full stop
    SettingCase{"Surrogate", "\xED\xA0\x80", "F"},     // surrogate
    SettingCase{"BeyondUnicode", "\xF4\x90\x80\x80", "F"}  // beyond U+10FFFF
), ovel::test::RowName());

TEST(NumberText, UsesTheSeparatorsAsGiven)
{
    const Separators unicode{"\u066B", "\u202F"};
    EXPECT_EQ(fixedText(12582912.0L, unicode), "12\u202F582\u202F912\u066B00");
    EXPECT_EQ(generalText(0.0078125L, unicode), "0\u066B0078125");
    EXPECT_EQ(fixedText(-1234567.891L, {",", ""}), "-1234567,89");
    // With both separators empty, 1234.50 loses its point and its cents follow directly as 123450.
    EXPECT_EQ(fixedText(1234.5L, {"", ""}), "123450");
    const std::vector<std::string> lines = listing("1\u066B5", UnitSystem::Binary, 8, true, unicode);
    ASSERT_EQ(lines.size(), 14u);
    // 1.5 KB is 1536 bytes. numberOf works here because the multi-byte separators lie inside the
    // number, before the part it cuts off.
    EXPECT_EQ(numberOf(lines[7]), "1\u202F536\u066B00");
}

TEST(NumberText, FixedFallsBackToEighteenDigitsWithTwoDigitExponent)
{
    EXPECT_EQ(fixedText(0x1p63L, English), "9.22337203685477581E18");
    EXPECT_EQ(fixedText(-1e18L, English), "-1E18");
    EXPECT_EQ(fixedText(999999999999999999.9L, English), "1E18"); // rounds up past 18 digits
    // The fixed format's fallback keeps 18 significant digits and the general format 15, so the
    // same value ends in 723177 here and in 723 on the next line.
    EXPECT_EQ(fixedText(LDBL_MAX, English), "1.18973149535723177E4932");
    EXPECT_EQ(generalText(LDBL_MAX, English), "1.18973149535723E4932");
    // The smallest normal value still prints in full with its sign; only below it does the text
    // become 0.
    EXPECT_EQ(generalText(-LDBL_MIN, English), "-3.36210314311209E-4932");
}

} // namespace
