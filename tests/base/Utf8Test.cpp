/*
 * Checks reading and writing of single UTF-8 characters. Reading has two levels: framing takes the
 * length from the lead byte and gathers the bits, while the well-formedness check also turns down
 * overlong forms, surrogates and values above U+10FFFF. One table puts both levels side by side,
 * and the encoder's output is framed again to close the circle.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace ovel::base;

namespace {

struct SequenceCase
{
    const char *name;
    std::string bytes;
    std::size_t framedLength; // as the lead byte frames it
    char32_t framedValue;
    std::size_t wellFormedLength; // 0: not a well-formed character
    friend void PrintTo(const SequenceCase &c, std::ostream *os) { *os << c.name; }
};

class Utf8Sequences : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(Utf8Sequences, AreFramedAndJudged)
{
    const SequenceCase &c = GetParam();
    const Utf8Sequence framed = framedUtf8Sequence(c.bytes);
    EXPECT_EQ(framed.length, c.framedLength);
    // A length of 0 means that nothing was framed, so there is no value to compare.
    if (c.framedLength != 0) {
        EXPECT_EQ(framed.value, c.framedValue);
    }
    EXPECT_EQ(utf8SequenceLength(c.bytes), c.wellFormedLength);
    // One whole character and nothing after it: "\xC3\xA9x" starts with a well-formed character of
    // 2 bytes but has 3, so it is not one character.
    EXPECT_EQ(isOneCharacter(c.bytes), c.wellFormedLength != 0 && c.wellFormedLength == c.bytes.size());
    if (c.wellFormedLength != 0) {
        EXPECT_EQ(codePointOf(c.bytes.substr(0, c.wellFormedLength)), c.framedValue);
    }
}

// OverlongTwo frames C0 AF as (0 << 6) | 0x2F, which is '/', yet its well-formed length is 0.
// AboveHighest frames F4 90 80 80 as 0x100000 + 0x10000 = 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Starts, Utf8Sequences,
    testing::Values(SequenceCase{"Empty", "", 0, 0, 0},
                    SequenceCase{"Ascii", "A", 1, U'A', 1},
                    SequenceCase{"Nul", std::string(1, '\0'), 1, 0, 1},
                    SequenceCase{"TwoBytes", "\xC3\xA9", 2, U'\u00E9', 2},
                    SequenceCase{"ThreeBytes", "\xE2\x82\xAC", 3, U'\u20AC', 3},
                    SequenceCase{"FourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600', 4},
                    SequenceCase{"Highest", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF', 4},
                    SequenceCase{"FollowedByMore", "\xC3\xA9x", 2, U'\u00E9', 2},
                    SequenceCase{"AboveHighest", "\xF4\x90\x80\x80", 4, 0x110000, 0},
                    SequenceCase{"LargestFourByteFrame", "\xF7\xBF\xBF\xBF", 4, 0x1FFFFF, 0},
                    SequenceCase{"OverlongTwo", "\xC0\xAF", 2, U'/', 0},
                    SequenceCase{"OverlongThree", "\xE0\x80\xAF", 3, U'/', 0},
                    SequenceCase{"OverlongFour", "\xF0\x82\x82\xAC", 4, U'\u20AC', 0},
                    SequenceCase{"HighSurrogate", "\xED\xA0\x80", 3, 0xD800, 0},
                    SequenceCase{"LowSurrogate", "\xED\xBF\xBF", 3, 0xDFFF, 0},
                    SequenceCase{"StrayContinuation", "\x80", 0, 0, 0},
                    SequenceCase{"LeadF8", "\xF8\x88\x80\x80\x80", 0, 0, 0},
                    SequenceCase{"LeadFF", "\xFF", 0, 0, 0},
                    SequenceCase{"CutShort", "\xE2\x82", 0, 0, 0},
                    SequenceCase{"ContinuationMissing", "\xE2\x28\xA1", 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Utf8, IsOneCharacterOnlyForExactlyOne)
{
    EXPECT_TRUE(isOneCharacter("\xC2\xA0"));
    EXPECT_FALSE(isOneCharacter("ab"));
    EXPECT_FALSE(isOneCharacter("\xC2\xA0\xC2\xA0"));
    EXPECT_FALSE(isOneCharacter("\xC2"));
}

// Empty, stray and cut-off text gives 0, the same answer as a NUL character.
TEST(Utf8, CodePointOfOddTextNeverFaults)
{
    EXPECT_EQ(codePointOf(""), 0u);
    EXPECT_EQ(codePointOf("\x80"), 0u);
    EXPECT_EQ(codePointOf("\xE2\x82"), 0u);
}

// Every length's first and last value, and a surrogate, which is kept in
// its own three-byte form for callers that carry unpaired UTF-16 units.
TEST(Utf8, AppendEncodesEveryLengthsBounds)
{
    const struct
    {
        char32_t c;
        std::string bytes;
    } cases[] = {
        {0, std::string(1, '\0')},      {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},             {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xED\xA0\x80"},
    };
    for (const auto &c : cases) {
        // The leading "x" shows that the encoder appends and leaves what is there alone.
        std::string out = "x";
        appendUtf8(out, c.c);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << unsigned(c.c);
        const Utf8Sequence back = framedUtf8Sequence(c.bytes);
        EXPECT_EQ(back.length, c.bytes.size()) << std::hex << unsigned(c.c);
        EXPECT_EQ(back.value, c.c) << std::hex << unsigned(c.c);
    }
}

TEST(Utf8, IsAsciiBelow80)
{
    EXPECT_TRUE(isAscii(""));
    // The explicit length carries the text past its NUL; 0x7F is the last ASCII value.
    EXPECT_TRUE(isAscii(std::string("a\0\x7F", 3)));
    EXPECT_FALSE(isAscii("abc\x80"));
    EXPECT_FALSE(isAscii("\xC3\xA9"));
}

} // namespace
