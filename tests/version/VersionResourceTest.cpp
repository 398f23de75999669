/*
 * Tests the version reader on bare version structures, on ELF files built here and on PE images
 * made beforehand. Structures are trees of vtest::Node that are serialized, read into a
 * VersionRecord and compared with the expected record. The damage tests cut, patch or mislabel a
 * sound input and hold the reader to one rule: a string comes out whole or not at all. The file
 * tests go through a path instead of memory, and use FileReadLog to count the reads or to shorten
 * the file between them.
 */
#include "versioninfo/VersionResource.h"

#include "tests/version/VersionTestBuilder.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using ovel::version::FixedFileInfo;
using ovel::version::VersionRecord;
using vtest::Node;

namespace {

using ovel::test::PrintTo;

// Treat the result as valid only while b lives, since it is made from b's pointer and size.
ovel::version::Bytes view(const vtest::Bytes &b) { return {b.data(), b.size()}; }

// The serialized bytes are a temporary that lasts until the call has returned, which is long
// enough because only the record is kept.
VersionRecord read(const Node &root) { return ovel::version::ReadVersionRecord(view(vtest::serialize(root))); }

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size or the record read from it.
vtest::Bytes fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each field has either a text member or a flag member, and a null text pointer marks a flag. The
// result reads like "ProductName=Whole; IsDebug=false; " and serves only for failure messages.
std::string describe(const VersionRecord &r)
{
    std::string out;
    for (const auto &field : ovel::version::VersionRecordFields) {
        out += std::string(field.name) + "=";
        out += field.text ? r.*field.text : (r.*field.flag ? "true" : "false");
        out += "; ";
    }
    return out;
}

// --- structures built here -----------------------------------------------

struct ResourceCase
{
    const char *name;
    Node root;
    // Compared as a whole, so a field the row does not set must come out empty or false.
    VersionRecord expected;
};

// Starts from a default record and lets fill change it, so a table row names only the fields that
// differ from the defaults.
VersionRecord record(std::function<void(VersionRecord &)> fill)
{
    VersionRecord r;
    fill(r);
    return r;
}

// Changes only the length the header claims. The value's bytes stay as they are, which lets a row
// make the two disagree.
Node withValueLength(Node node, std::uint16_t valueLength)
{
    node.valueLengthOverride = valueLength;
    return node;
}

Node binary(Node node)
{
    node.isText = false;
    return node;
}

// A string value of even length in characters, so that it ends on a 4-byte
// boundary, without its terminating null.
Node unterminated(std::u16string key, std::u16string_view value)
{
    // The last two bytes are the null as one UTF-16 unit. "Tail" has 4 characters, so 8 bytes
    // remain and no padding is needed; with an odd count, two padding zeros could follow and would
    // read as a null.
    Node node = vtest::text(std::move(key), value);
    node.value.resize(node.value.size() - 2);
    return node;
}

// A root alone, whose value is the first valueBytes bytes of the fixed
// information.
Node shortRoot(const vtest::Fixed &fixed, std::size_t valueBytes)
{
    // The flags are at +28 and the file type at +36. A value of 36 bytes keeps the flags but ends
    // right before the type, which then reads the API's mark, a number that has no type text. A
    // value of 8 bytes ends before both; the mark fills +8 to +11 and the flags and type read as
    // zeros, so the type is "Unknown".
    Node node = vtest::root(fixed, {});
    node.value.resize(valueBytes);
    return node;
}

// Rows that leave the type out of the fixed information expect "Application", since the builder's
// default type is 1. The strings are found through the translation: its language and code page,
// four hex digits each, form the key of the string table.
std::vector<ResourceCase> resourceCases()
{
    using namespace vtest;
    // The first pair, 0x0409 and 0x04E4, asks for table 040904E4. The second would ask for
    // 041D04E4, which the reader is expected not to try.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> englishFirst{{0x0409, 0x04E4}, {0x041D, 0x04E4}};
    return {
        {"EnglishTableWithUsualKeySpellings",
         root({}, {stringFileInfo({table(u"040904E4",
                                         {text(u"CompanyName", u"Pelmar"), text(u"LegalCopyright", u"(c) Pelmar"),
                                          text(u"LegalTrademarks", u"TM"), text(u"OriginalFilename", u"o.exe"),
                                          text(u"ProductName", u"Pelmar Ovel"), text(u"FileVersion", u"1.0.0.5")})}),
                   varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             r.CompanyName = "Pelmar";
             r.LegalCopyright = "(c) Pelmar";
             r.LegalTrademarks = "TM";
             r.OriginalFilename = "o.exe";
             r.ProductName = "Pelmar Ovel";
             r.FileVersion = "1.0.0.5";
             r.FileType = "Application";
         })},
        {"ValueUnderSecondTranslationOnlyIsNotFound",
         root({}, {stringFileInfo({table(u"040904E4", {text(u"ProductName", u"English")}),
                                   table(u"041D04E4", {text(u"ProductName", u"Svenska"), text(u"Comments", u"bara här")})}),
                   varFileInfo(englishFirst)}),
         record([](VersionRecord &r) {
             // Comments exists only in the second table and must stay empty: a key missing from
             // the first table is not looked up in the next one.
             r.ProductName = "English";
             r.FileType = "Application";
         })},
        {"FirstTranslationWithoutItsTable",
         root({.type = 2}, {stringFileInfo({table(u"040904E4", {text(u"ProductName", u"English")})}),
                            varFileInfo({{0x041D, 0x04B0}, {0x0409, 0x04E4}})}),
         record([](VersionRecord &r) { r.FileType = "DLL"; })},
        {"TableKeyInLowerCaseHex",
         root({}, {varFileInfo({{0x0C0A, 0x04B0}}),
                   stringFileInfo({table(u"0c0a04b0", {text(u"productname", u"Minúsculas")})})}),
         record([](VersionRecord &r) {
             // The translation asks for 0C0A04B0 while the table is keyed 0c0a04b0, and the
             // string's name is in lower case too, so both levels must ignore case. The
             // translation also comes before the tables here, which must make no difference.
             r.ProductName = "Minúsculas";
             r.FileType = "Application";
         })},
        {"NoTranslation",
         root({.flags = 1}, {stringFileInfo({table(u"040904E4", {text(u"ProductName", u"x")})})}),
         record([](VersionRecord &r) {
             // Without a translation there is no table key to ask for, so the product name stays
             // empty although a table is present. The type and flags come from the fixed
             // information and do not depend on it.
             r.FileType = "Application";
             r.IsDebug = true;
         })},
        {"UnsignedFixedInfoStillGivesFlagsAndType",
         root({.flags = 0x3F, .signature = 0x12345678},
              {stringFileInfo({table(u"040904E4", {text(u"Comments", u"still read")})}), varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             // The signature is wrong, yet the fixed information is used and the strings are read.
             // Flags 0x3F sets all six known bits, so each of the six booleans must be true.
             r.Comments = "still read";
             r.FileType = "Application";
             r.IsDebug = r.IsPreRelease = r.IsSpecialBuild = r.IsPrivateBuild = r.IsPatched = r.IsInfoInferred = true;
         })},
        {"ValueLengthShorterThanTheString",
         root({}, {stringFileInfo({table(u"040904E4", {withValueLength(text(u"Comments", u"Hello World"), 3)})}),
                   varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             // The header claims 3 characters, which would give "Hel". The text is expected to run
             // on to its null instead.
             r.Comments = "Hello World";
             r.FileType = "Application";
         })},
        {"StringMarkedBinaryWithAByteCount",
         root({}, {stringFileInfo({table(u"040904E4", {withValueLength(binary(text(u"Comments", u"Hello World")), 6)})}),
                   varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             // Here the length 6 counts bytes, again only three characters, and the block is
             // marked binary. Neither may shorten the text.
             r.Comments = "Hello World";
             r.FileType = "Application";
         })},
        {"ZeroValueLengthStillReadsTheText",
         root({}, {stringFileInfo({table(u"040904E4", {withValueLength(text(u"Comments", u"Ghost"), 0)})}),
                   varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             r.Comments = "Ghost";
             r.FileType = "Application";
         })},
        {"EmptyValueIsEmpty",
         root({}, {stringFileInfo({table(u"040904E4", {withValueLength(text(u"Comments", u""), 0),
                                                      text(u"ProductName", u"After")})}),
                   varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             // The value is empty as well as its length, so nothing may be picked up for Comments,
             // and the walk must still reach the string that follows.
             r.ProductName = "After";
             r.FileType = "Application";
         })},
        // The root's value holds the fixed information only as far as the
        // file type; the caller of the API reads on into the buffer, where
        // the API's own mark "FE2X" follows the resource.
        {"RootValueEndingBeforeTheFileType",
         shortRoot({.flags = 0x01, .type = 2}, 36),
         record([](VersionRecord &r) { r.IsDebug = true; })},
        {"RootValueEndingBeforeTheFlags",
         shortRoot({.flags = 0x01, .type = 2}, 8),
         record([](VersionRecord &r) { r.FileType = "Unknown"; })},
        // A string without its null at the very end of the resource runs on
        // into the API's buffer, as the API hands it out.
        {"LastStringWithoutItsNull",
         root({}, {varFileInfo({{0x0409, 0x04E4}}),
                   stringFileInfo({table(u"040904E4", {unterminated(u"Comments", u"Tail")})})}),
         record([](VersionRecord &r) {
             // The mark "FE2X" is the bytes 46 45 32 58, which read as little-endian UTF-16 are
             // the characters 4546 and 5832. The zeros after it end the string.
             r.Comments = "Tail\u4546\u5832";
             r.FileType = "Application";
         })},
        {"TextOutsideTheBasicPlane",
         root({.type = 7}, {stringFileInfo({table(u"040904E4", {text(u"SpecialBuild", u"Gr\u00e5 \U0001F600 \u20AC")})}),
                            varFileInfo({{0x0409, 0x04E4}})}),
         record([](VersionRecord &r) {
             // U+1F600 takes two UTF-16 units, D83D and DE00, which must be joined into one
             // character of four UTF-8 bytes and not converted one by one.
             r.SpecialBuild = "Gr\u00e5 \U0001F600 \u20AC";
             r.FileType = "Static-link Library";
         })},
    };
}

class StructureCase : public testing::TestWithParam<ResourceCase>
{
};

TEST_P(StructureCase, GivesTheExpectedRecord)
{
    const VersionRecord got = read(GetParam().root);
    EXPECT_EQ(got, GetParam().expected) << describe(got) << "\nexpected " << describe(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Built, StructureCase, testing::ValuesIn(resourceCases()),
                         ovel::test::RowName());

TEST(VersionString, EveryRecordKeyIsFoundWhateverItsCase)
{
    using namespace vtest;
    // Each value is "v-" and the key exactly as spelled here, so the expected texts below show
    // both that the key was found and which string answered.
    const char16_t *keys[] = {u"companyname", u"FILEDESCRIPTION", u"FileVersion", u"InternalName",
                              u"LegalCopyright", u"LEGALTRADEMARKS", u"OriginalFilename", u"ProductName",
                              u"ProductVersion", u"Comments", u"SpecialBuild", u"privatebuild"};
    std::vector<Node> strings;
    for (const char16_t *key : keys)
        strings.push_back(text(key, std::u16string(u"v-") + key));
    const VersionRecord got = read(root({}, {stringFileInfo({table(u"040904E4", strings)}), varFileInfo({{0x409, 0x4E4}})}));
    EXPECT_EQ(got.CompanyName, "v-companyname");
    EXPECT_EQ(got.FileDescription, "v-FILEDESCRIPTION");
    EXPECT_EQ(got.FileVersion, "v-FileVersion");
    EXPECT_EQ(got.InternalName, "v-InternalName");
    EXPECT_EQ(got.LegalCopyright, "v-LegalCopyright");
    EXPECT_EQ(got.LegalTrademarks, "v-LEGALTRADEMARKS");
    EXPECT_EQ(got.OriginalFilename, "v-OriginalFilename");
    EXPECT_EQ(got.ProductName, "v-ProductName");
    EXPECT_EQ(got.ProductVersion, "v-ProductVersion");
    EXPECT_EQ(got.Comments, "v-Comments");
    EXPECT_EQ(got.SpecialBuild, "v-SpecialBuild");
    EXPECT_EQ(got.PrivateBuild, "v-privatebuild");
}

TEST(VersionString, StopsAtTheFirstNullAndAsksWithUpperCaseHex)
{
    using namespace vtest;
    Node product = text(u"ProductName", u"Visible");
    // The insertion goes before the value's own terminating null, which therefore ends up after
    // the X.
    product.value.insert(product.value.end() - 2, {0, 0, 'X', 0}); // "Visible\0X\0"
    // The numbers need leading zeros and letters in the key: 0x0ABC and 0x00FE must become
    // 0ABC00FE, not ABCFE.
    const vtest::Bytes bytes =
        serialize(root({}, {stringFileInfo({table(u"0ABC00FE", {product})}), varFileInfo({{0x0ABC, 0x00FE}})}));
    EXPECT_EQ(ovel::version::VersionString(view(bytes), "ProductName"), "Visible");
    const auto direct = ovel::version::QueryValue(view(bytes), "\\StringFileInfo\\0ABC00FE\\ProductName");
    ASSERT_TRUE(direct.has_value());
    EXPECT_TRUE(direct->isText);
    // A key cut by one letter must not match, so names are compared in full and not as prefixes.
    EXPECT_FALSE(ovel::version::QueryValue(view(bytes), "\\StringFileInfo\\0ABC00FE\\ProductNam").has_value());
}

// --- flags ---------------------------------------------------------------

struct FlagCase
{
    std::uint32_t flags, mask;
    bool debug, preRelease, specialBuild, privateBuild, patched, infoInferred;
};

std::string hex(std::uint32_t value)
{
    // Eight digits and the null are the longest result, so 16 characters suffice. Leading zeros
    // are left out: 0x02 gives "2", and a row is called Flags2Mask3F.
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

// Flags and mask together tell the rows apart; two rows with the same pair would get the same
// name, and gtest needs parameter names to be unique.
std::string nameOf(const FlagCase &c) { return "Flags" + hex(c.flags) + "Mask" + hex(c.mask); }
void PrintTo(const FlagCase &c, std::ostream *out) { *out << nameOf(c); }

class FlagRule : public testing::TestWithParam<FlagCase>
{
};

TEST_P(FlagRule, CountsOnlyFlagsAdmittedByTheMask)
{
    const FlagCase c = GetParam();
    // A flag counts only if the mask has the same bit. With flags 0x3F and mask 0x2D, bits 0x02
    // and 0x10 are dropped, so IsPreRelease and IsInfoInferred are false and the other four are
    // true.
    const VersionRecord r = read(vtest::root({.flags = c.flags, .mask = c.mask}, {}));
    EXPECT_EQ(r.IsDebug, c.debug);
    EXPECT_EQ(r.IsPreRelease, c.preRelease);
    EXPECT_EQ(r.IsSpecialBuild, c.specialBuild);
    EXPECT_EQ(r.IsPrivateBuild, c.privateBuild);
    EXPECT_EQ(r.IsPatched, c.patched);
    EXPECT_EQ(r.IsInfoInferred, c.infoInferred);
}

// The last row has all bits set in the flags, but its mask admits only those above the six known
// ones, so no flag may be reported.
INSTANTIATE_TEST_SUITE_P(
    Masks, FlagRule,
    testing::Values(FlagCase{0x02, 0x3F, false, true, false, false, false, false},
                    FlagCase{0x02, 0x00, false, false, false, false, false, false},
                    FlagCase{0x3F, 0x3F, true, true, true, true, true, true},
                    FlagCase{0x3F, 0x2D, true, false, true, true, true, false},
                    FlagCase{0x00, 0x3F, false, false, false, false, false, false},
                    FlagCase{0x10, 0x10, false, false, false, false, false, true},
                    FlagCase{0xFFFFFFFF, 0xFFFFFFC0, false, false, false, false, false, false}),
    ovel::test::RowName());

// --- file type texts -----------------------------------------------------

struct TypeCase
{
    std::uint32_t type, subtype;
    const char *text;
};

std::string nameOf(const TypeCase &c) { return "Type" + hex(c.type) + "Subtype" + hex(c.subtype); }
void PrintTo(const TypeCase &c, std::ostream *out) { *out << nameOf(c) << " \"" << c.text << "\""; }

class FileTypeTexts : public testing::TestWithParam<TypeCase>
{
};

TEST_P(FileTypeTexts, NameTypeAndSubtype)
{
    // Filled directly, without a serialized structure, so that only the mapping from numbers to
    // text is tested.
    FixedFileInfo fixed;
    fixed.FileType = GetParam().type;
    fixed.FileSubtype = GetParam().subtype;
    EXPECT_EQ(ovel::version::FileTypeText(fixed), GetParam().text);
}

// The subtype matters for types 3, 4 and 5 only: type 1 gives "Application" even with subtype 77.
// For types 3 and 4, subtype 0 has a text of its own while an unlisted one gives an empty text.
// Type 5 prints its subtype as eight upper-case hex digits, so 0x1A2B becomes 00001A2B.
INSTANTIATE_TEST_SUITE_P(
    Table, FileTypeTexts,
    testing::Values(TypeCase{0, 0, "Unknown"}, TypeCase{0, 9, "Unknown"}, TypeCase{1, 0, "Application"},
                    TypeCase{1, 77, "Application"}, TypeCase{2, 0, "DLL"}, TypeCase{3, 0, "Unknown Driver"},
                    TypeCase{3, 1, "Printer Driver"}, TypeCase{3, 2, "Keyboard Driver"},
                    TypeCase{3, 3, "Language Driver"}, TypeCase{3, 4, "Display Driver"},
                    TypeCase{3, 5, "Mouse Driver"}, TypeCase{3, 6, "Network Driver"},
                    TypeCase{3, 7, "System Driver"}, TypeCase{3, 8, "InstallableDriver"},
                    TypeCase{3, 9, "Sound Driver"}, TypeCase{3, 10, "Communications Driver"}, TypeCase{3, 11, ""},
                    TypeCase{3, 0xFFFFFFFF, ""}, TypeCase{4, 0, "Unknown Font"}, TypeCase{4, 1, "Raster Font"},
                    TypeCase{4, 2, "Vector Font"}, TypeCase{4, 3, "Truetype Font"}, TypeCase{4, 4, ""},
                    TypeCase{5, 0x1A2B, "Virtual Defice Identifier = 00001A2B"},
                    TypeCase{5, 0xFEDCBA98, "Virtual Defice Identifier = FEDCBA98"}, TypeCase{6, 0, ""},
                    TypeCase{7, 3, "Static-link Library"}, TypeCase{8, 0, ""}, TypeCase{0xFFFFFFFF, 0, ""}),
    ovel::test::RowName());

// --- damaged structures --------------------------------------------------

Node fullRoot()
{
    using namespace vtest;
    // The flags, type and subtype are all non-zero, so a value that was really read can be told
    // from the zeros that stand in for lost bytes. The translation comes after the strings, so a
    // cut at the end harms it first.
    return root({.flags = 0x02, .type = 3, .subtype = 4},
                {stringFileInfo({table(u"040904E4", {text(u"ProductName", u"Whole"), text(u"Comments", u"Also")})}),
                 varFileInfo({{0x0409, 0x04E4}})});
}

TEST(DamagedResource, EveryTruncationGivesWholeStringsOrNone)
{
    const vtest::Bytes bytes = vtest::serialize(fullRoot());
    const VersionRecord whole = ovel::version::ReadVersionRecord(view(bytes));
    ASSERT_EQ(whole.ProductName, "Whole");
    ASSERT_EQ(whole.FileType, "Display Driver");
    // The root's value starts at 40; the fixed information there has its
    // flags mask at +24, flags at +28, type at +36 and subtype at +40. What
    // a cut resource lacks reads as the zeros of the API's buffer (twice
    // the resource's size plus four), where a cut key also ends; only a
    // buffer too short for a key has no root at all.
    constexpr std::size_t Fixed = 40;
    // The full length is left out on purpose, because the checks below expect every prefix to have
    // lost something.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that the sanitizer sees any read past it.
        const vtest::Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        const VersionRecord r = ovel::version::ReadVersionRecord(view(prefix));
        for (const auto &field : ovel::version::VersionRecordFields) {
            // FileType is left out because its text is made from numbers, not copied: a cut turns
            // "Display Driver" into another valid text, which is checked separately below.
            if (field.text && field.text != &VersionRecord::FileType && !(r.*field.text).empty()) {
                EXPECT_EQ(r.*field.text, whole.*field.text) << field.name << " at " << n;
            }
        }
        EXPECT_TRUE(r.ProductName.empty()) << n; // the string table ends near the end
        FixedFileInfo fixed;
        // The numbers are little-endian and small, so the first byte decides the value: the type's
        // 3 is at byte 76 and is present once n is at least 77. The three bytes after it are zero,
        // whether read or missing.
        fixed.FileType = n > Fixed + 36 ? 3 : 0;
        fixed.FileSubtype = n > Fixed + 40 ? 4 : 0;
        // The key starts after the 6 bytes of header. One byte of input gives a buffer of 2 * 1 +
        // 4 = 6 bytes with no room for it; two bytes give 8, just enough for an empty key.
        EXPECT_EQ(r.FileType, n < 2 ? "" : ovel::version::FileTypeText(fixed)) << n;
        // The low byte of the flags is at 40 + 28 = 68. The mask lies before it, so it is complete
        // by the time the flag appears.
        EXPECT_EQ(r.IsPreRelease, n > Fixed + 28) << n;
    }
}

struct LieCase
{
    const char *name;
    // Changes the tree before it is serialized, so a false length is written into an otherwise
    // regular layout.
    std::function<void(Node &)> damage;
    // The product name still expected. It is "Whole" where the lie does no harm: a string's text
    // ends at its null whatever its value length says, and a root longer than the input is limited
    // to the bytes there are.
    const char *productName;
};

class LyingStructure : public testing::TestWithParam<LieCase>
{
};

TEST_P(LyingStructure, EndsWithAPartialRecord)
{
    // In the table below, a length of 6 + 2 * 4 = 14 covers the header and four characters, so the
    // block ends inside the key "ProductName". A translation of 3 bytes is one short of a language
    // and code page pair.
    Node root = fullRoot();
    GetParam().damage(root);
    const vtest::Bytes bytes = vtest::serialize(root);
    const VersionRecord r = ovel::version::ReadVersionRecord(view(bytes));
    EXPECT_EQ(r.ProductName, GetParam().productName);
}

// root.children: [0] StringFileInfo -> [0] 040904E4 -> [0] ProductName, [1] Comments; [1] VarFileInfo
INSTANTIATE_TEST_SUITE_P(
    Lies, LyingStructure,
    testing::Values(
        LieCase{"ZeroLengthString", [](Node &r) { r.children[0].children[0].children[0].lengthOverride = 0; }, ""},
        LieCase{"ZeroLengthBeforeTheValue",
                [](Node &r) {
                    // The product name itself is intact here. It is lost because the block before
                    // it has length 0, which gives the walk no step to the next one.
                    auto &strings = r.children[0].children[0].children;
                    strings.insert(strings.begin(), vtest::text(u"Pad", u""));
                    strings[0].lengthOverride = 0;
                },
                ""},
        LieCase{"StringLongerThanItsTable",
                [](Node &r) { r.children[0].children[0].children[0].lengthOverride = 0xFFF0; }, ""},
        LieCase{"StringTooShortForItsHeader",
                [](Node &r) { r.children[0].children[0].children[0].lengthOverride = 5; }, ""},
        LieCase{"KeyWithoutTerminator",
                [](Node &r) { r.children[0].children[0].children[0].lengthOverride = 6 + 2 * 4; }, ""},
        LieCase{"ValueLengthBeyondItsBlock",
                [](Node &r) { r.children[0].children[0].children[0].valueLengthOverride = 0x7FFF; }, "Whole"},
        LieCase{"RootValueLengthBeyondTheRoot", [](Node &r) { r.valueLengthOverride = 0xFFFF; }, ""},
        LieCase{"RootLongerThanTheBytes", [](Node &r) { r.lengthOverride = 0xFFFF; }, "Whole"},
        LieCase{"TranslationTooShort",
                [](Node &r) { r.children[1].children[0].value.resize(3); }, ""},
        LieCase{"TableKeyTooLong", [](Node &r) { r.children[0].children[0].key += u"0"; }, ""}),
    ovel::test::RowName());

TEST(DamagedResource, EmptyAndTinyInputsGiveAnEmptyRecord)
{
    for (const vtest::Bytes &bytes : {vtest::Bytes{}, vtest::Bytes{0x06}}) {
        // The whole record must be the default one, so FileType is empty here and not "Unknown",
        // the text for a type that reads as 0.
        EXPECT_EQ(ovel::version::ReadVersionRecord(view(bytes)), VersionRecord{});
        EXPECT_EQ(ovel::version::ReadFileVersionRecord(view(bytes)), VersionRecord{});
    }
    // A root with an empty key and nothing else, and a root too short for
    // any key, whose key the API reads on into its buffer: the API still
    // answers the root query, with the zeros of its buffer.
    for (const vtest::Bytes &bytes : {vtest::Bytes{0x08, 0, 0, 0, 0, 0, 0, 0}, vtest::Bytes{0x06, 0, 0, 0, 0, 0}}) {
        EXPECT_EQ(ovel::version::ReadVersionRecord(view(bytes)),
                  record([](VersionRecord &r) { r.FileType = "Unknown"; }));
        // The same bytes taken as a file are neither a PE image nor an ELF file, so no resource is
        // found and even the type stays empty.
        EXPECT_EQ(ovel::version::ReadFileVersionRecord(view(bytes)), VersionRecord{});
    }
}

// The root's type: a printable first byte marks a 16-bit structure, which
// gives nothing here; any other value but 0 makes the root's value text,
// twice as long in bytes, so that its children start further on.
TEST(DamagedResource, RootTypeDecidesTheLayout)
{
    // The header is three 16-bit words: length, value length and type. Byte 4 is the low byte of
    // the type, the only one changed here.
    vtest::Bytes bytes = vtest::serialize(fullRoot());
    ASSERT_EQ(ovel::version::ReadVersionRecord(view(bytes)).ProductName, "Whole");
    bytes[4] = 'V';
    EXPECT_EQ(ovel::version::ReadVersionRecord(view(bytes)), VersionRecord{});
    // This value is not printable, so the structure is still read. The fixed information's length
    // of 52 now counts 16-bit units and covers 104 bytes. It starts at the same place, so the type
    // and flags are right, but the search for children begins 52 bytes too late and finds no
    // strings.
    bytes[4] = 0x80;
    EXPECT_EQ(ovel::version::ReadVersionRecord(view(bytes)),
              record([](VersionRecord &r) {
                  r.FileType = "Display Driver";
                  r.IsPreRelease = true;
              }));
}

// --- ELF -----------------------------------------------------------------

TEST(ElfSection, OwnExecutableCarriesTheProjectVersion)
{
    // Reads the test program itself, so the expected values are the ones the build put into it.
    const VersionRecord r = ovel::version::ReadFileVersionRecord("/proc/self/exe");
    EXPECT_EQ(r.ProductName, OVEL_TEST_PRODUCT_NAME);
    EXPECT_EQ(r.CompanyName, OVEL_TEST_COMPANY_NAME);
    EXPECT_EQ(r.LegalCopyright, OVEL_TEST_COPYRIGHT);
    EXPECT_EQ(r.FileVersion, OVEL_TEST_FILE_VERSION);
    EXPECT_EQ(r.ProductVersion, OVEL_TEST_PRODUCT_VERSION);
    EXPECT_EQ(r.InternalName, "versioncore_test");
    EXPECT_EQ(r.OriginalFilename, "versioncore_test");
    EXPECT_EQ(r.FileDescription, "Version reader tests");
    EXPECT_EQ(r.FileType, "Application");
    EXPECT_TRUE(r.LegalTrademarks.empty() && r.Comments.empty() && r.SpecialBuild.empty() && r.PrivateBuild.empty());
    EXPECT_FALSE(r.IsDebug || r.IsPreRelease || r.IsSpecialBuild || r.IsPrivateBuild || r.IsPatched
                 || r.IsInfoInferred);

    // Kept in a variable because the resource found in it is queried several times below.
    const vtest::Bytes self = fileBytes("/proc/self/exe");
    const auto resource = ovel::version::FindElfVersionResource(view(self));
    const auto fixed = ovel::version::FixedInfo(resource);
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->FileFlags, 0u);
    EXPECT_EQ(fixed->FileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->FileType, 1u);
    EXPECT_EQ(fixed->FileVersionMS, OVEL_TEST_FILE_VERSION_MS);
    EXPECT_EQ(fixed->FileVersionLS, OVEL_TEST_FILE_VERSION_LS);
    EXPECT_EQ(fixed->ProductVersionMS, OVEL_TEST_PRODUCT_VERSION_MS);
    EXPECT_EQ(fixed->ProductVersionLS, OVEL_TEST_PRODUCT_VERSION_LS);
    const auto translation = ovel::version::QueryValue(resource, "\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation.has_value());
    // Two little-endian words: 09 04 is language 0x0409 and E4 04 is code page 0x04E4, the pair
    // behind table key 040904E4.
    EXPECT_EQ(vtest::Bytes(translation->bytes.begin(), translation->bytes.end()),
              (vtest::Bytes{0x09, 0x04, 0xE4, 0x04}));
}

// A minimal ELF file: the null section, the section-name table and one
// section holding payload under name.
vtest::Bytes makeElf(bool is64, bool bigEndian, const std::string &name, const vtest::Bytes &payload)
{
    // The file is laid out as header, section names, payload, padding to 8 bytes and section
    // table. Each position is taken from the size reached so far and written into the headers
    // afterwards.
    vtest::Bytes out(is64 ? 64 : 52, 0);
    // Writes the low width bytes of v in the file's byte order and grows the file with zeros if
    // needed. For v = 3 and width 2 it writes 03 00, or 00 03 in a big-endian file.
    auto put = [&](std::size_t at, std::uint64_t v, unsigned width) {
        if (out.size() < at + width)
            out.resize(at + width, 0);
        for (unsigned i = 0; i < width; ++i)
            out[at + (bigEndian ? width - 1 - i : i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 0x7F, out[1] = 'E', out[2] = 'L', out[3] = 'F';
    // Bytes 4 to 6 are the ELF class, byte order and version. A reader needs the first two before
    // it can interpret any other field.
    out[4] = is64 ? 2 : 1;
    out[5] = bigEndian ? 2 : 1;
    out[6] = 1;

    // The length 11 is given because the text contains nulls: one, nine characters of ".shstrtab"
    // and another one. That puts ".shstrtab" at offset 1 and the wanted name at offset 11, the two
    // name offsets used below.
    const std::string names = std::string("\0.shstrtab\0", 11) + name + '\0';
    const std::size_t namesAt = out.size();
    out.insert(out.end(), names.begin(), names.end());
    const std::size_t payloadAt = out.size();
    out.insert(out.end(), payload.begin(), payload.end());
    while (out.size() % 8)
        out.push_back(0);
    const std::size_t table = out.size();
    const unsigned entry = is64 ? 64 : 40;

    // These four fields are the section table's offset, the size of an entry, the number of
    // entries and the index of the section that holds the names.
    put(is64 ? 0x28 : 0x20, table, is64 ? 8 : 4);
    put(is64 ? 0x3A : 0x2E, entry, 2);
    put(is64 ? 0x3C : 0x30, 3, 2);
    put(is64 ? 0x3E : 0x32, 1, 2);
    // Reserves all three entries as zeros. Entry 0 is never written after this, which makes it the
    // null section ELF requires.
    out.resize(table + 3 * entry, 0);
    auto section = [&](unsigned index, std::uint32_t nameAt, std::uint32_t type, std::uint64_t offset,
                       std::uint64_t size) {
        // Name and type sit at the same place in both classes; the offset and size fields move and
        // widen from 4 to 8 bytes.
        const std::size_t h = table + index * entry;
        put(h, nameAt, 4);
        put(h + 4, type, 4);
        put(h + (is64 ? 0x18 : 0x10), offset, is64 ? 8 : 4);
        put(h + (is64 ? 0x20 : 0x14), size, is64 ? 8 : 4);
    };
    // Type 3 is a string table and type 1 is ordinary program data.
    section(1, 1, 3, namesAt, names.size());
    section(2, 11, 1, payloadAt, payload.size());
    return out;
}

struct ElfCase
{
    bool is64, bigEndian;
    const char *sectionName;
    bool found;
};

std::string nameOf(const ElfCase &c)
{
    std::string name = std::string(c.is64 ? "Elf64" : "Elf32") + (c.bigEndian ? "BigEndian_" : "LittleEndian_");
    // gtest allows only letters, digits and underscores in parameter names, so the dot of
    // ".ovel_version" becomes an underscore.
    for (const char *p = c.sectionName; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}
void PrintTo(const ElfCase &c, std::ostream *out) { *out << nameOf(c); }

class ElfLayouts : public testing::TestWithParam<ElfCase>
{
};

TEST_P(ElfLayouts, FindOnlyOurSection)
{
    // The resource has the same bytes in each row, little-endian even inside a big-endian ELF
    // file. Only the ELF headers follow the class and byte order.
    const vtest::Bytes resource = vtest::serialize(fullRoot());
    const vtest::Bytes elf = makeElf(GetParam().is64, GetParam().bigEndian, GetParam().sectionName, resource);
    const VersionRecord r = ovel::version::ReadFileVersionRecord(view(elf));
    EXPECT_EQ(r.ProductName, GetParam().found ? "Whole" : "");
    // A flag comes from the fixed information and the name from a string, so the two checks
    // together cover both parts of the resource.
    EXPECT_EQ(r.IsPreRelease, GetParam().found);
}

// Two rows use a section name one letter longer and one letter shorter than the right one, so a
// comparison by prefix in either direction would fail.
INSTANTIATE_TEST_SUITE_P(Classes, ElfLayouts,
                         testing::Values(ElfCase{true, false, ".ovel_version", true},
                                         ElfCase{false, false, ".ovel_version", true},
                                         ElfCase{true, true, ".ovel_version", true},
                                         ElfCase{false, true, ".ovel_version", true},
                                         ElfCase{true, false, ".ovel_versions", false},
                                         ElfCase{true, false, ".ovel_versio", false},
                                         ElfCase{false, false, ".rodata", false}),
                         ovel::test::RowName());

TEST(ElfSection, DamagedHeadersGiveNothingOrTheWholeRecord)
{
    const vtest::Bytes good = makeElf(true, false, ".ovel_version", vtest::serialize(fullRoot()));
    const VersionRecord whole = ovel::version::ReadFileVersionRecord(view(good));
    ASSERT_EQ(whole.ProductName, "Whole");
    // The file is little-endian and small, so the low two bytes hold the whole table offset.
    // Entries are 64 bytes: table + 64 describes the names and table + 128 the version section.
    const std::size_t table = good[0x28] | (good[0x29] << 8);
    struct Patch
    {
        std::size_t at;
        std::vector<unsigned char> bytes;
    };
    // The second row is an offset of 2^64 - 8. Adding the table's 3 * 64 = 192 bytes wraps round
    // to 184, so a bounds check that adds first would accept it. The last two rows set a class and
    // a byte order that ELF does not define.
    const Patch patches[] = {
        {0x28, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}, // table far beyond the end
        {0x28, {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, // offset that would wrap
        {0x3A, {0x00, 0x00}},                                     // zero-sized headers
        {0x3C, {0xFF, 0xFE}},                                     // more sections than fit
        {0x3E, {0x07, 0x00}},                                     // name table beyond the count
        {0x3E, {0xFF, 0xFF}},                                     // name-table index in section 0
        {0x3C, {0x00, 0x00}},                                     // count in section 0
        {table + 64 + 0x18, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, // names far away
        {table + 64 + 0x20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, // huge name table
        {table + 128, {0xF0, 0xFF, 0xFF, 0x7F}},                              // name offset outside
        {table + 128 + 0x20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, // huge section
        {table + 128 + 4, {0x08, 0, 0, 0}},                                   // a NOBITS section
        {4, {3}},
        {5, {0}},
    };
    for (const Patch &p : patches) {
        vtest::Bytes bad = good;
        std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(p.at));
        const VersionRecord r = ovel::version::ReadFileVersionRecord(view(bad));
        // Nothing in between is accepted: a patched header may hide the section, but it must not
        // lead to a record that is partly filled.
        EXPECT_TRUE(r == whole || r == VersionRecord{}) << "patch at " << p.at << ": " << describe(r);
    }
    // A step of 7 shares no factor with the 8-byte alignment, so the cuts fall on all positions
    // within a word while the loop stays short.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        const vtest::Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        const VersionRecord r = ovel::version::ReadFileVersionRecord(view(prefix));
        EXPECT_TRUE(r == VersionRecord{} || r.ProductName.empty() || r.ProductName == "Whole") << n;
    }
}

// --- PE images made by windres and ld -------------------------------------

struct PeCase
{
    const char *fixture;
    VersionRecord expected;
};

// The record of the small fixtures that differ only in their product name.
VersionRecord product(const char *name)
{
    // Capturing the bare pointer is enough, because record runs the function before it returns.
    return record([name](VersionRecord &r) {
        r.ProductName = name;
        r.FileType = "Application";
    });
}

std::vector<PeCase> peCases()
{
    // An empty expected record also means that no version resource may be found at all, so a
    // fixture that has one must expect at least one field. The language rows want neutral before
    // English, English before German, and German when it is paired with Swedish.
    return {
        {"translations", record([](VersionRecord &r) {
             r.CompanyName = "Fixture Works \u00a9 Ltd";
             r.FileDescription = "Translation lookup fixture";
             r.FileVersion = "2.7.1.40";
             r.InternalName = "translations";
             r.LegalCopyright = "Copyright 2026 Fixture Works";
             r.LegalTrademarks = "Fixture is a mark of nobody";
             r.OriginalFilename = "translations.exe";
             r.ProductName = "Fixture Suite";
             r.ProductVersion = "2.7";
             r.Comments = "Made by windres";
             r.SpecialBuild = "Nightly";
             r.FileType = "Application";
             r.IsPreRelease = true;
         })},
        {"vxd-nomask", record([](VersionRecord &r) {
             r.ProductName = "Ger\u00e4tetreiber";
             r.FileVersion = "1.0";
             r.FileType = "Virtual Defice Identifier = 00001A2B";
         })},
        {"driver-partialmask", record([](VersionRecord &r) {
             r.ProductName = "Odd Driver";
             r.PrivateBuild = "bench 7";
             // The two flags not named here, IsPreRelease and IsInfoInferred, must be false, and
             // the file type must have an empty text.
             r.IsDebug = r.IsPatched = r.IsPrivateBuild = r.IsSpecialBuild = true;
         })},
        {"font", record([](VersionRecord &r) { r.IsDebug = r.IsInfoInferred = true; })},
        {"noversion", VersionRecord{}},
        {"named", VersionRecord{}},
        {"number2", VersionRecord{}},
        {"numbers-2-and-1", product("Number one")},
        {"language-german-english", product("English")},
        {"language-neutral-english", product("Neutral")},
        {"language-german-swedish", product("Deutsch")},
        {"language-arabic-english-any", product("English")},
    };
}

void PrintTo(const PeCase &c, std::ostream *out) { *out << c.fixture; }

class PeFixture : public testing::TestWithParam<std::tuple<PeCase, std::string>>
{
};

TEST_P(PeFixture, GivesTheExpectedRecord)
{
    const std::string dir = OVEL_PE_FIXTURE_DIR;
    if (dir.empty())
        GTEST_SKIP() << "x86_64-w64-mingw32-windres was not found when configuring; run scripts/setup.sh";
    const auto &[c, suffix] = GetParam();
    const std::string path = dir + "/" + c.fixture + suffix;
    const vtest::Bytes bytes = fileBytes(path);
    // A missing fixture would read as no bytes and give an empty record, which the rows that
    // expect nothing would accept. This check makes it fail instead.
    ASSERT_GT(bytes.size(), 512u) << path;
    EXPECT_EQ(ovel::version::FindVersionResource(view(bytes)).empty(), c.expected == VersionRecord{});
    // Read through the path, while the search above works on bytes in memory, so each fixture goes
    // through both ways in.
    const VersionRecord r = ovel::version::ReadFileVersionRecord(path);
    EXPECT_EQ(r, c.expected) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Images, PeFixture, testing::Combine(testing::ValuesIn(peCases()), testing::Values(std::string("-x64.dll"), std::string("-x86.exe"))),
                         [](const auto &info) {
                             std::string name = std::string(std::get<0>(info.param).fixture)
                                                + (std::string(std::get<1>(info.param)) == "-x64.dll" ? "_x64" : "_x86");
                             // Fixture names contain hyphens, which gtest does not accept:
                             // "numbers-2-and-1" becomes numbers_2_and_1, followed by _x64 or
                             // _x86.
                             for (char &ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(PeFixtureDamage, TruncatedImagesNeverReadOutside)
{
    const std::string dir = OVEL_PE_FIXTURE_DIR;
    if (dir.empty())
        GTEST_SKIP() << "x86_64-w64-mingw32-windres was not found when configuring";
    for (const char *name : {"/translations-x64.dll", "/translations-x86.exe"}) {
        const vtest::Bytes good = fileBytes(dir + name);
        const VersionRecord whole = ovel::version::ReadFileVersionRecord(view(good));
        ASSERT_EQ(whole.ProductName, "Fixture Suite");
        for (std::size_t n = 0; n < good.size(); n += 3) {
            // An exact copy instead of a shorter view of the whole image, so that a sanitizer can
            // notice a read past the cut.
            const vtest::Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
            const VersionRecord r = ovel::version::ReadFileVersionRecord(view(prefix));
            for (const auto &field : ovel::version::VersionRecordFields) {
                if (field.text && field.text != &VersionRecord::FileType && !(r.*field.text).empty()) {
                    EXPECT_EQ(r.*field.text, whole.*field.text) << name << " cut at " << n;
                }
            }
            // A cut inside the fixed information leaves zeros in its place.
            EXPECT_TRUE(r.FileType.empty() || r.FileType == "Unknown" || r.FileType == whole.FileType)
                << name << " cut at " << n << ": " << r.FileType;
        }
    }
}

// A private folder for files made by one test, removed with it.
class TempFolder
{
public:
    // mkdtemp replaces the six X characters in place, so path_ then holds the real name. An empty
    // path_ marks failure; check valid() before using file(), which would otherwise return a path
    // in the root folder.
    TempFolder()
    {
        path_ = (std::filesystem::temp_directory_path() / "ovel-version-XXXXXX").string();
        if (!::mkdtemp(path_.data()))
            path_.clear();
    }
    ~TempFolder()
    {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    // A copy would remove the same folder from its own destructor, possibly while the first object
    // still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string file(const std::string &name) const { return path_ + "/" + name; }
    bool valid() const { return !path_.empty(); }

private:
    std::string path_;
};

// Replaces what the file held, so it also restores a file that a test has cut.
void writeFile(const std::string &path, const vtest::Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sets the little-endian value of width bytes at offset.
void patch(vtest::Bytes &bytes, std::size_t offset, std::uint64_t value, unsigned width)
{
    // Overwrites in place and never grows the vector, unlike put in makeElf, so offset + width
    // must lie within it.
    for (unsigned i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

struct SparseCase
{
    const char *name;
    // Changes the small ELF file of makeElf (64-bit, little-endian) before
    // it is stretched with a hole to 64 GiB.
    std::function<void(vtest::Bytes &)> craft;
    // Whether the product name must still be found. If false, the file's changed headers no longer
    // lead to the version section.
    bool whole;
};

class SparseFile : public testing::TestWithParam<SparseCase>
{
};

// The work is bounded by the reader's limits, whatever size the file and
// its headers claim: a few reads of at most the header table's limit and a
// resource's.
TEST_P(SparseFile, IsReadWithinTheLimits)
{
    TempFolder folder;
    ASSERT_TRUE(folder.valid());
    vtest::Bytes elf = makeElf(true, false, ".ovel_version", vtest::serialize(fullRoot()));
    GetParam().craft(elf);
    const std::string path = folder.file("sparse.elf");
    writeFile(path, elf);
    // Makes the file 2^36 bytes long. The added part is a hole that reads as zeros, and file
    // systems with sparse files store no data for it.
    ASSERT_EQ(::truncate(path.c_str(), off_t{64} << 30), 0);

    ovel::version::FileReadLog log;
    const VersionRecord r = ovel::version::ReadFileVersionRecord(path, &log);
    EXPECT_EQ(r.ProductName, GetParam().whole ? "Whole" : "");
    EXPECT_LE(log.reads, 16u);
    // The bound is three fixed limits and 4096 bytes more. It has no term for the file's size, so
    // a reader that follows a claimed size into the hole exceeds it.
    EXPECT_LE(log.bytesRead, ovel::version::MaxElfHeaderTableBytes + ovel::version::MaxElfNameTableBytes
                                 + ovel::version::MaxResourceBytes + 4096);
}

// makeElf's 64-bit header table starts at elf[0x28]; its entries are 64
// bytes: section 0 (null), 1 (names), 2 (our section).
INSTANTIATE_TEST_SUITE_P(
    Hole64GiB, SparseFile,
    testing::Values(
        SparseCase{"SectionCountInSectionZero",
                   [](vtest::Bytes &elf) {
                       const std::size_t table = elf[0x28] | (elf[0x29] << 8);
                       patch(elf, 0x3C, 0, 2);                           // count kept in section 0
                       // In ELF, a section count of 0 in the header means that the real count is
                       // in the size field of section 0. At 64 bytes each, 2^40 entries would need
                       // 2^46 bytes, far more than the file has. The wanted section is entry 2, so
                       // a table read only up to the limit still contains it.
                       patch(elf, table + 0x20, std::uint64_t{1} << 40, 8); // which claims 2^40
                   },
                   true},
        SparseCase{"HeaderTableAtTheEndOfTheHole",
                   [](vtest::Bytes &elf) {
                       // Leaves room for 4 entries of 64 bytes before the end of the file. They
                       // lie in the hole and read as zeros, so no section has a name, while the
                       // count of 0xFFFF claims about 4 MiB of entries.
                       patch(elf, 0x28, (std::uint64_t{64} << 30) - 64 * 4, 8);
                       patch(elf, 0x3C, 0xFFFF, 2);
                   },
                   false},
        SparseCase{"SectionClaimingATerabyte",
                   [](vtest::Bytes &elf) {
                       const std::size_t table = elf[0x28] | (elf[0x29] << 8);
                       // The resource sits at the start of the claimed range, so a reader that
                       // stops at its own limit still has all of it.
                       patch(elf, table + 2 * 64 + 0x20, std::uint64_t{1} << 40, 8);
                   },
                   true},
        SparseCase{"NameTableClaimingATerabyte",
                   [](vtest::Bytes &elf) {
                       const std::size_t table = elf[0x28] | (elf[0x29] << 8);
                       // Only the size of the names section is false. The name needed starts at
                       // offset 11, well within any part that is read.
                       patch(elf, table + 64 + 0x20, std::uint64_t{1} << 40, 8);
                   },
                   true}),
    ovel::test::RowName());

// A file cut short while it is read (by another program, or a full file
// system under a sparse file) gives what was read, never a signal.
TEST(Files, TruncatedWhileReadGivesWholeStringsOrNone)
{
    TempFolder folder;
    ASSERT_TRUE(folder.valid());
    std::vector<std::string> sources{"/proc/self/exe"};
    // Without the PE fixtures the test still runs on its own executable.
    if (const std::string dir = OVEL_PE_FIXTURE_DIR; !dir.empty())
        sources.push_back(dir + "/translations-x64.dll");
    for (const std::string &source : sources) {
        const vtest::Bytes bytes = fileBytes(source);
        const VersionRecord whole = ovel::version::ReadFileVersionRecord(view(bytes));
        ASSERT_FALSE(whole.ProductName.empty()) << source;
        const std::string path = folder.file("cut");
        writeFile(path, bytes);
        ovel::version::FileReadLog counting;
        // A first run without a cut shows that the file gives the same record as memory, and
        // counts the reads that the loop below interrupts.
        ASSERT_EQ(ovel::version::ReadFileVersionRecord(path, &counting), whole) << source;
        // With fewer than three reads there would hardly be a point between them at which to cut.
        ASSERT_GT(counting.reads, 2u);

        for (std::uint64_t cutBefore = 0; cutBefore < counting.reads; ++cutBefore) {
            for (const off_t size : {off_t{0}, static_cast<off_t>(bytes.size() / 2)}) {
                // The run before has shortened the file, so it is written anew for each cut.
                writeFile(path, bytes);
                ovel::version::FileReadLog log;
                // The hook runs before each read and compares the number it is given with
                // cutBefore, so the file shrinks exactly once per run. An ASSERT inside it leaves
                // only the lambda; the test goes on but is marked as failed.
                log.beforeRead = [&](std::uint64_t done) {
                    if (done == cutBefore) {
                        ASSERT_EQ(::truncate(path.c_str(), size), 0);
                    }
                };
                const VersionRecord r = ovel::version::ReadFileVersionRecord(path, &log);
                for (const auto &field : ovel::version::VersionRecordFields) {
                    if (field.text && field.text != &VersionRecord::FileType && !(r.*field.text).empty()) {
                        EXPECT_EQ(r.*field.text, whole.*field.text) << source << " cut to " << size << " before read "
                                                                    << cutBefore;
                    }
                }
                if (size == 0) {
                    // cutBefore is below the number of reads, so at least one read still has to
                    // come from the emptied file. The product name must depend on it.
                    EXPECT_TRUE(r.ProductName.empty()) << source << " emptied before read " << cutBefore;
                }
            }
        }
    }
}

TEST(Files, MissingAndSpecialPathsGiveAnEmptyRecord)
{
    // The last path is 14 characters, a null and an x, 16 in all. Taken as a C string it would
    // open this program, which does have a record, so the reader must not cut the path at the
    // null.
    const std::string paths[] = {"/nonexistent/ovel/file.exe", "", "/proc/self", "/dev/null",
                                 std::string("/proc/self/exe\0x", 16)};
    for (const std::string &path : paths)
        EXPECT_EQ(ovel::version::ReadFileVersionRecord(path), VersionRecord{}) << path;
}

// A named pipe nobody writes to must not keep the reader waiting.
TEST(Files, NamedPipeWithoutWriterGivesAnEmptyRecordAtOnce)
{
    std::string folder = (std::filesystem::temp_directory_path() / "ovel-fifo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string pipe = folder + "/pipe.exe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // The read runs in a thread of its own, so that the test can stop waiting after 10 seconds if
    // the reader blocks on the pipe.
    auto reading = std::async(std::launch::async, [&] { return ovel::version::ReadFileVersionRecord(pipe); });
    const bool finished = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
        // Release the waiting reader so the test can end and report.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open succeeds only if a reader has the pipe open. It lets a waiting
        // open return, and closing the end again gives the reader an end of file.
        if (writer >= 0)
            ::close(writer);
    }
    // Waits for the thread to finish, so it comes after the release above and before the folder is
    // removed. The checks follow the removal, so the folder goes away even when they fail.
    const VersionRecord record = reading.get();
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(finished) << "the reader waited for a writer";
    EXPECT_EQ(record, VersionRecord{});
}

} // namespace
