/*
 * Tests two uses of finished listing lines: reading the number back out of one row, and joining
 * the rows into a block of equal width for copying. The row cases are literal lines, independent
 * of listing(). The copy test runs listing() itself with a three-byte group separator, so padding
 * counted in bytes would show up as uneven rows.
 */
#include "engine/Engine.h"
#include "engine/ListingText.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ovel::engine;

struct NumberCase
{
    const char *name;
    std::string line;
    std::string thousands;
    std::string number;
    std::string plain;
};

class RowNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(RowNumber, IsTheTextBeforeTheLabel)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(rowNumber(c.line), c.number);
    EXPECT_EQ(withoutGrouping(rowNumber(c.line), c.thousands), c.plain);
}

// A single blank inside the number must not end it: "1 024,5  bit b   " gives "1 024,5", and
// removing the blank separator leaves "1024,5". A line without a label is taken whole.
INSTANTIATE_TEST_SUITE_P(Lines, RowNumber, testing::Values(
    NumberCase{"FixedEnglish", "1,572,864.00  kilobit Kb < ", ",", "1,572,864.00", "1572864.00"},
    NumberCase{"FixedSwedish", "1\u202f572\u202f864,00     byte B   ", "\u202f", "1\u202f572\u202f864,00", "1572864,00"},
    NumberCase{"GeneralWithExponent", "1.52587890625E-5  exabyte EB   ", ",", "1.52587890625E-5", "1.52587890625E-5"},
    NumberCase{"BlankSeparator", "1 024,5  bit b   ", " ", "1 024,5", "1024,5"},
    NumberCase{"NoGrouping", "-2.5  bit b < ", "", "-2.5", "-2.5"},
    NumberCase{"LeadingBlanks", "   12  bit b   ", ",", "12", "12"},
    NumberCase{"NoLabel", "7", ",", "7", "7"}),
    ovel::test::RowName());

// Copied, the listing keeps the columns the window shows: every line as
// long as the longest, in characters (a narrow no-break space is one).
TEST(AlignedListing, PadsEveryLineToTheLongest)
{
    const Separators swedish{",", "\u202f"};
    const std::vector<std::string> lines = listing("1536", UnitSystem::Binary, 3, true, swedish);
    const std::string text = alignedListing(lines);
    std::vector<std::string> copied;
    // The last line needs its newline too; without it find returns npos and the assertion stops
    // the test.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        copied.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(copied.size(), lines.size());
    const std::string &widest = copied.front();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(copied[i].ends_with(lines[i])) << copied[i];
        const std::size_t pad = copied[i].size() - lines[i].size();
        // Padding goes in front and is blanks only, so the first non-blank must be where the
        // original line starts.
        EXPECT_EQ(copied[i].find_first_not_of(' '), pad) << copied[i];
        // Same byte length apart from the narrow spaces, which are three bytes for one character.
        auto characters = [](const std::string &s) {
            std::size_t n = 0;
            // UTF-8 continuation bytes have the top bits 10 and are skipped, so U+202F, bytes E2
            // 80 AF, counts once.
            for (unsigned char c : s)
                n += (c & 0xC0) != 0x80;
            return n;
        };
        EXPECT_EQ(characters(copied[i]), characters(widest)) << copied[i];
    }
    EXPECT_EQ(alignedListing({}), "");
}

} // namespace
