/*
 * Runs UTF-16 bytes through the decoder in both byte orders and the UTF-8 result back through the
 * encoder, over ordinary text, surrogate pairs, unpaired surrogates and an odd last byte.
 */
#include "base/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using namespace ovel::base;
using namespace std::string_literals;

namespace {

struct Utf16Case
{
    const char *name;
    std::string littleEndian; // the units, least significant byte first
    std::string kept;         // UTF-8 with unpaired surrogates kept
    std::string replaced;     // UTF-8 with them replaced
    friend void PrintTo(const Utf16Case &c, std::ostream *os) { *os << c.name; }
};

class Utf16Texts : public testing::TestWithParam<Utf16Case>
{
};

// Turns little-endian units into big-endian ones, so one table serves both orders. An odd last
// byte has no partner and stays in place.
std::string swapped(std::string bytes)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// Both byte orders decode alike under both policies, and a kept text goes
// back to the very same units.
TEST_P(Utf16Texts, DecodeUnderEitherPolicyAndGoBack)
{
    const Utf16Case &c = GetParam();
    // Going back can yield only whole units: the 3 bytes of "A\0B" are cut to 2 here.
    const std::string little = c.littleEndian.substr(0, c.littleEndian.size() & ~std::size_t(1));
    EXPECT_EQ(utf16ToUtf8(c.littleEndian, ByteOrder::Little, UnpairedSurrogate::Keep), c.kept);
    EXPECT_EQ(utf16ToUtf8(c.littleEndian, ByteOrder::Little, UnpairedSurrogate::Replace), c.replaced);
    EXPECT_EQ(utf16ToUtf8(swapped(c.littleEndian), ByteOrder::Big, UnpairedSurrogate::Keep), c.kept);
    EXPECT_EQ(utf8ToUtf16(c.kept, ByteOrder::Little), little);
    EXPECT_EQ(utf8ToUtf16(c.kept, ByteOrder::Big), swapped(little));
}

// In Pair the units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 gives U+1F600. The s suffix
// keeps the NUL bytes, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Texts,
    testing::Values(Utf16Case{"Ascii", "A\0b\0"s, "Ab", "Ab"},
                    Utf16Case{"NulIsACharacter", "A\0\0\0b\0"s, "A\0b"s, "A\0b"s},
                    Utf16Case{"Bmp", "\xE5\0\xAC\x20"s, "\xC3\xA5\xE2\x82\xAC", "\xC3\xA5\xE2\x82\xAC"},
                    Utf16Case{"Pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    Utf16Case{"LoneHigh", "\x3D\xD8" "A\0"s, "\xED\xA0\xBD" "A", "\xEF\xBF\xBD" "A"},
                    Utf16Case{"LoneLow", "\x00\xDE"s, "\xED\xB8\x80", "\xEF\xBF\xBD"},
                    Utf16Case{"HighAtTheEnd", "A\0\x3D\xD8"s, "A\xED\xA0\xBD", "A\xEF\xBF\xBD"},
                    Utf16Case{"OddLastByteIsNoUnit", "A\0B"s, "A", "A"}),
    [](const testing::TestParamInfo<Utf16Case> &info) { return info.param.name; });

TEST(Utf16Encoding, ByteThatStartsNoSequenceBecomesTheReplacementCharacter)
{
    // FD FF is U+FFFD with its low byte first.
    EXPECT_EQ(utf8ToUtf16("a\x80", ByteOrder::Little), "a\0\xFD\xFF"s);
}

} // namespace
