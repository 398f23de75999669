/*
 * Checks the MIME cache checker on bytes in memory and on files, starting from the small sound
 * cache that mtest::probeCache builds. The damage table makes a fresh cache for each row, spoils
 * it at an offset taken from the builder's map or followed from a header field, and expects
 * Damaged. States are compared as text, so a failure prints the state's name instead of a number.
 */
#include "mimecache/MimeCacheCheck.h"

#include "tests/version/MimeCacheBuilder.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using ovel::mime::CacheState;

namespace {

using ovel::test::PrintTo;

CacheState check(const mtest::Bytes &bytes) { return ovel::mime::CheckCache({bytes.data(), bytes.size()}); }

const char *name(CacheState state)
{
    switch (state) {
    case CacheState::NotLoaded:
        return "NotLoaded";
    case CacheState::Sound:
        return "Sound";
    case CacheState::Damaged:
        return "Damaged";
    }
    return "?";
}

// Writes big-endian, as the cache is stored: 0x0A0B0C0D becomes 0A 0B 0C 0D. It overwrites without
// a bounds check, so at + 4 must not exceed the size.
void set32(mtest::Bytes &bytes, std::uint32_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::uint32_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

TEST(MimeCacheCheck, TheBuiltCacheIsSound)
{
    EXPECT_STREQ(name(check(mtest::probeCache().bytes)), "Sound");
}

TEST(MimeCacheCheck, TheSystemCacheIsSound)
{
    const char *path = "/usr/share/mime/mime.cache";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not installed";
    EXPECT_STREQ(name(ovel::mime::CheckCacheFile(path)), "Sound");
}

TEST(MimeCacheCheck, EveryTruncationIsDamaged)
{
    const mtest::Bytes whole = mtest::probeCache().bytes;
    // Even a cut of one byte counts, because the builder adds no padding after the strings: the
    // last byte is the null of the last string. Below 4 bytes the version itself is incomplete,
    // hence NotLoaded.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const mtest::Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_STREQ(name(check(prefix)), n < 4 ? "NotLoaded" : "Damaged") << n;
    }
}

TEST(MimeCacheCheck, VersionsQtRefusesAreNotLoaded)
{
    // The version is two big-endian 16-bit numbers, so bytes 1 and 3 hold the low halves of major
    // and minor. The header takes 4 + 9 * 4 = 40 bytes, so the cut to 20 falls among the list
    // offsets.
    for (const auto &[major, minor] : {std::pair{0, 2}, {1, 0}, {1, 3}, {2, 1}}) {
        mtest::Bytes bytes = mtest::probeCache().bytes;
        bytes[1] = static_cast<unsigned char>(major);
        bytes[3] = static_cast<unsigned char>(minor);
        bytes.resize(20); // damaged as well: it must not matter
        EXPECT_STREQ(name(check(bytes)), "NotLoaded") << major << "." << minor;
    }
}

TEST(MimeCacheCheck, MissingFileIsNotLoaded)
{
    EXPECT_STREQ(name(ovel::mime::CheckCacheFile("/nonexistent/ovel/mime.cache")), "NotLoaded");
    // A path that exists but is a folder is Damaged, unlike a missing one.
    EXPECT_STREQ(name(ovel::mime::CheckCacheFile("/proc/self")), "Damaged");
}

struct Damage
{
    const char *name;
    std::function<void(mtest::Cache &)> apply;
};

class DamagedCache : public testing::TestWithParam<Damage>
{
};

TEST_P(DamagedCache, IsFound)
{
    mtest::Cache cache = mtest::probeCache();
    GetParam().apply(cache);
    EXPECT_STREQ(name(check(cache.bytes)), "Damaged");
}

// A header field pointing far outside the file.
Damage wildHeader(const char *list)
{
    // The name must be a key the builder filled in: operator[] would add an unknown one as 0, and
    // the write would then hit the version.
    return {list, [list](mtest::Cache &c) { set32(c.bytes, c.at[list], 0x7FFFFFF0); }};
}

// A string offset after the last null of the file.
void unterminated(mtest::Cache &c, std::uint32_t at)
{
    // The bytes go in first, so that size - 4 is the offset of 'a' and the string runs to the end
    // of the file.
    c.bytes.insert(c.bytes.end(), {'a', 'b', 'c', 'd'});
    set32(c.bytes, at, static_cast<std::uint32_t>(c.bytes.size() - 4));
}

std::uint32_t get32(const mtest::Bytes &b, std::uint32_t at)
{
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The offset a header field holds.
std::uint32_t list(const mtest::Cache &c, const char *name) { return get32(c.bytes, c.at.at(name)); }

// Entries follow a list's count word, so a glob entry has its pattern at +4 and its type at +8. A
// matchlet has its range at +4, value offset at +16, mask at +20, child count at +24 and child
// offset at +28. The value case starts 2 bytes before the end with a length of 9, so 7 bytes lie
// outside. A range of 0x7FFFFFF8 plus 9 is 0x80000001, beyond a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCache,
    testing::Values(
        wildHeader("alias"), wildHeader("parent"), wildHeader("literal"), wildHeader("tree"), wildHeader("glob"),
        wildHeader("magic"), wildHeader("icons"), wildHeader("generic"),
        Damage{"AliasCountBeyondTheFile", [](mtest::Cache &c) { set32(c.bytes, list(c, "alias"), 0x10000000); }},
        Damage{"GlobTypeWithoutNull", [](mtest::Cache &c) { unterminated(c, list(c, "glob") + 8); }},
        Damage{"LiteralWithoutNull", [](mtest::Cache &c) { unterminated(c, list(c, "literal") + 4); }},
        Damage{"IconNameWithoutNull", [](mtest::Cache &c) { unterminated(c, list(c, "generic") + 8); }},
        Damage{"ParentNameWithoutNull",
               [](mtest::Cache &c) { unterminated(c, get32(c.bytes, list(c, "parent") + 8) + 4); }},
        Damage{"ParentCountBeyondTheFile",
               [](mtest::Cache &c) { set32(c.bytes, get32(c.bytes, list(c, "parent") + 8), 0xFFFFFFFF); }},
        Damage{"TreeLeafTypeWithoutNull", [](mtest::Cache &c) { unterminated(c, c.at["treeLeaf"] + 4); }},
        Damage{"TreeChildrenBeyondTheFile",
               [](mtest::Cache &c) { set32(c.bytes, c.at["treeRoot"] + 8, 0x7FFFFF00); }},
        Damage{"TreeChildCountNegativeForQt",
               [](mtest::Cache &c) { set32(c.bytes, c.at["treeRoot"] + 4, 0x80000001); }},
        Damage{"TreeNodeItsOwnChild",
               [](mtest::Cache &c) { set32(c.bytes, c.at["treeRoot"] + 8, c.at["treeRoot"]); }},
        Damage{"MagicMatchesBeyondTheFile", [](mtest::Cache &c) { set32(c.bytes, list(c, "magic"), 0x01000000); }},
        Damage{"MagicTypeWithoutNull", [](mtest::Cache &c) { unterminated(c, c.at["match"] + 4); }},
        Damage{"MatchletValueBeyondTheFile",
               [](mtest::Cache &c) { set32(c.bytes, c.at["matchlet"] + 16, static_cast<std::uint32_t>(c.bytes.size() - 2)); }},
        Damage{"MatchletMaskBeyondTheFile",
               [](mtest::Cache &c) { set32(c.bytes, c.at["matchlet"] + 20, 0x7FFFFFF0); }},
        Damage{"MatchletRangeOverflowingForQt",
               [](mtest::Cache &c) { set32(c.bytes, c.at["matchlet"] + 4, 0x7FFFFFF8); }},
        Damage{"MatchletStartNegativeForQt",
               [](mtest::Cache &c) { set32(c.bytes, c.at["matchlet"], 0xFFFFFFF0); }},
        Damage{"MatchletItsOwnChild",
               [](mtest::Cache &c) { set32(c.bytes, c.at["childMatchlet"] + 24, 1), set32(c.bytes, c.at["childMatchlet"] + 28, c.at["matchlet"]); }},
        Damage{"MatchletChildrenBeyondTheFile",
               [](mtest::Cache &c) { set32(c.bytes, c.at["matchlet"] + 28, 0x7FFFFFE0); }}),
    ovel::test::RowName());

} // namespace
