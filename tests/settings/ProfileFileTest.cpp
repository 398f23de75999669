#include "settings/ProfileFile.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ovel::profile;

namespace {

using ovel::test::PrintTo;

// A key of the file as the program reads its settings: the file's text once,
// then the number in it.
std::int32_t readInt(const fs::path &file, std::string_view section, std::string_view key, std::int32_t fallback)
{
    return intValue(readFileText(file), section, key).value_or(fallback);
}

// The text as UTF-16 with its byte-order mark, as Windows editors save it.
std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char lo = char(unit & 0xFF), hi = char(unit >> 8);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

struct IntCase
{
    const char *name;
    const char *text;
    std::optional<std::int32_t> value;
};

void PrintTo(const IntCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ParseIntTest : public testing::TestWithParam<IntCase>
{
};

TEST_P(ParseIntTest, ReadsAsTheSettingsExpect)
{
    EXPECT_EQ(parseInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntTest,
    testing::Values(IntCase{"Zero", "0", 0}, IntCase{"Two", "2", 2}, IntCase{"LeadingBlanks", "  42", 42},
                    IntCase{"PlusSign", "+7", 7}, IntCase{"Negative", "-20", -20},
                    IntCase{"HexWith0x", "0x10", 16}, IntCase{"HexWithCapital0X", "0X10", 16},
                    IntCase{"HexWithDollar", "$10", 16}, IntCase{"HexWithX", "x10", 16},
                    IntCase{"HexWithCapitalX", "X1f", 31}, IntCase{"HexMixedCase", "$aBcD", 0xabcd},
                    IntCase{"NegativeHex", "-$10", -16},
                    IntCase{"LargestHexWithBlankAndSign", " +0x7FFFFFFF", 2147483647},
                    IntCase{"Largest", "2147483647", 2147483647},
                    IntCase{"Smallest", "-2147483648", -2147483647 - 1},
                    IntCase{"SmallestHex", "-0x80000000", -2147483647 - 1},
                    IntCase{"LeadingZeros", "00000000000000000012", 12},
                    // Malformed or out of range: the caller's default applies.
                    IntCase{"Empty", "", std::nullopt}, IntCase{"BlanksOnly", "   ", std::nullopt},
                    IntCase{"Word", "yes", std::nullopt}, IntCase{"TrailingLetters", "12abc", std::nullopt},
                    IntCase{"TrailingBlank", "12 ", std::nullopt}, IntCase{"Exponent", "1e3", std::nullopt},
                    IntCase{"OneAboveTheLargest", "2147483648", std::nullopt},
                    IntCase{"OneBelowTheSmallest", "-2147483649", std::nullopt},
                    IntCase{"HexAboveTheLargest", "0x80000000", std::nullopt},
                    IntCase{"TwentyDigits", "99999999999999999999", std::nullopt},
                    IntCase{"TwoMinusSigns", "--1", std::nullopt}, IntCase{"TwoSigns", "+-1", std::nullopt},
                    IntCase{"BlankAfterSign", "- 1", std::nullopt},
                    IntCase{"HexPrefixAlone", "0x", std::nullopt}, IntCase{"DollarAlone", "$", std::nullopt},
                    IntCase{"SignAfterHexPrefix", "0x-1", std::nullopt},
                    IntCase{"NotAHexDigit", "$g", std::nullopt}, IntCase{"LeadingTab", "\t5", std::nullopt},
                    IntCase{"Decimal", "1.0", std::nullopt}),
    ovel::test::RowName());

struct FindCase
{
    const char *name;
    std::string text;
    const char *section;
    const char *key;
    std::optional<std::string> value;
};

class FindValueTest : public testing::TestWithParam<FindCase>
{
};

TEST_P(FindValueTest, FindsLikeTheProfileApi)
{
    const FindCase &c = GetParam();
    EXPECT_EQ(findValue(c.text, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindValueTest,
    testing::Values(
        FindCase{"plain", "[Main]\nSlim=1\n", "Main", "Slim", "1"},
        FindCase{"other case", "[mAIN]\nsLIM=1\n", "Main", "Slim", "1"},
        FindCase{"crlf", "[Main]\r\nLeft=10\r\nTop=20\r\n", "Main", "Top", "20"},
        FindCase{"bom", "\xEF\xBB\xBF[Main]\r\nTop=5\r\n", "Main", "Top", "5"},
        FindCase{"blanks", "  [ Main ]  \n  Left =  -3  \n", "Main", "Left", "-3"},
        FindCase{"quotes", "[Main]\nA=\"x y\"\nB='z'\nC=\"w'\n", "Main", "A", "x y"},
        FindCase{"single quotes", "[Main]\nB='z'\n", "Main", "B", "z"},
        FindCase{"unmatched quotes", "[Main]\nC=\"w'\n", "Main", "C", "\"w'"},
        FindCase{"first duplicate wins", "[Main]\nSlim=1\nSlim=0\n", "Main", "Slim", "1"},
        // Only the first section of a name counts, whatever the case of its header.
        FindCase{"duplicate section", "[Main]\nA=1\n[Main]\nTop=9\n", "Main", "Top", std::nullopt},
        FindCase{"duplicate section between others",
                 "[Main]\nSlim=1\n[Other]\n[Main]\nLeft=50\nTop=60\n", "Main", "Left", std::nullopt},
        FindCase{"duplicate section in other case", "[main]\nSlim=1\n[MAIN]\nLeft=50\n", "Main", "Left",
                 std::nullopt},
        FindCase{"first of duplicate sections", "[MAIN]\nTop=1\n[main]\nTop=2\n", "Main", "Top", "1"},
        FindCase{"other section", "[Other]\nSlim=1\n[Main]\nLeft=1\n", "Main", "Slim", std::nullopt},
        FindCase{"comment", "[Main]\n;Slim=1\n", "Main", "Slim", std::nullopt},
        FindCase{"no equals", "[Main]\nSlim\n", "Main", "Slim", std::nullopt},
        // A key without "=" is there with no value and hides a later line of it.
        FindCase{"no equals hides a later line", "[Main]\nLeft\nLeft=5\n", "Main", "Left", std::nullopt},
        FindCase{"empty value", "[Main]\nSlim=\n", "Main", "Slim", ""},
        FindCase{"no section", "Slim=1\n", "Main", "Slim", std::nullopt},
        // A header needs its "]"; without one the line is an ordinary line.
        FindCase{"unclosed header", "[Main\nSlim=1", "Main", "Slim", std::nullopt},
        FindCase{"unclosed header inside a section", "[Main]\n[Other\nSlim=1\n", "Main", "Slim", "1"},
        FindCase{"header runs to the last bracket", "[Main]]\nSlim=1\n", "Main", "Slim", std::nullopt},
        FindCase{"text after the header", "[Main] ; note\nSlim=1\n", "Main", "Slim", "1"},
        // CR alone ends a line, as LF and CR LF do.
        FindCase{"cr alone", "[Main]\rSlim=1\rLeft=200\rTop=200", "Main", "Top", "200"},
        FindCase{"lf cr", "[Main]\n\rTop=3\n\r", "Main", "Top", "3"},
        // Vertical tab, form feed and Ctrl-Z are blanks; a value ends at a NUL.
        FindCase{"more blanks", "\v[Main]\f\n\x1aTop\v=\f7\x1a\n", "Main", "Top", "7"},
        FindCase{"nul ends the value", std::string("[Main]\nTop=12\0 34\n", 18), "Main", "Top", "12"},
        FindCase{"nul ends the name", std::string("[Main]\nTop\0x=5\n", 15), "Main", "Top", "5"},
        FindCase{"utf-16 little endian", utf16(u"[Main]\r\nTop=42\r\n", false), "Main", "Top", "42"},
        FindCase{"utf-16 big endian", utf16(u"[Main]\rTop=43", true), "Main", "Top", "43"},
        FindCase{"utf-16 value in utf-8", utf16(u"[Main]\nName=caf\u00e9 \U0001F600\n", false), "Main", "Name",
                 "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        FindCase{"binary", std::string("\0\xff\n[Main]\0\nSlim=\x01\n", 18), "Main", "Slim", "\x01"}),
    ovel::test::RowName());

TEST(WithValue, RewritesOnlyTheKeyLine)
{
    const std::string text = "; kept\r\n[Other]\r\nSlim=7\r\n\r\n[MAIN]\r\n  slim = 0 \r\nTop=4\r\n[Tail]\r\nx=y";
    EXPECT_EQ(withValue(text, "Main", "Slim", "1"),
              "; kept\r\n[Other]\r\nSlim=7\r\n\r\n[MAIN]\r\nslim=1\r\nTop=4\r\n[Tail]\r\nx=y");
}

TEST(WithValue, AddsAMissingKeyAfterTheSectionsLastEntry)
{
    EXPECT_EQ(withValue("[Main]\nSlim=1\n\n[Other]\nA=1\n", "Main", "Top", "5"),
              "[Main]\nSlim=1\nTop=5\n\n[Other]\nA=1\n");
    EXPECT_EQ(withValue("[Main]", "Main", "Top", "5"), "[Main]\r\nTop=5\r\n");
}

TEST(WithValue, AddsAMissingSectionAtTheEnd)
{
    EXPECT_EQ(withValue("", "Main", "Slim", "0"), "[Main]\r\nSlim=0\r\n");
    EXPECT_EQ(withValue("\xEF\xBB\xBF", "Main", "Slim", "0"), "\xEF\xBB\xBF[Main]\r\nSlim=0\r\n");
    EXPECT_EQ(withValue("[Other]\nA=1", "Main", "Slim", "0"), "[Other]\nA=1\n\n[Main]\nSlim=0\n");
    EXPECT_EQ(withValue("[Other]\r\nA=1\r\n\r\n", "Main", "Slim", "0"),
              "[Other]\r\nA=1\r\n\r\n[Main]\r\nSlim=0\r\n");
}

struct WithCase
{
    const char *name;
    std::string text;
    const char *key;
    const char *value;
    std::string written;
};

class WithValueTest : public testing::TestWithParam<WithCase>
{
};

// Section "Main" set as the profile API would set it, every other line kept.
TEST_P(WithValueTest, WritesLikeTheProfileApi)
{
    const WithCase &c = GetParam();
    EXPECT_EQ(withValue(c.text, "Main", c.key, c.value), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithValueTest,
    testing::Values(
        WithCase{"first of duplicate sections",
                 "[Main]\nSlim=1\n[Other]\n[Main]\nLeft=50\nTop=60\n", "Left", "7",
                 "[Main]\nSlim=1\nLeft=7\n[Other]\n[Main]\nLeft=50\nTop=60\n"},
        WithCase{"duplicate section in other case", "[main]\nSlim=1\n\n[MAIN]\nTop=60\n", "Top", "8",
                 "[main]\nSlim=1\nTop=8\n\n[MAIN]\nTop=60\n"},
        WithCase{"key without equals", "[Main]\nLeft\nTop=2\nLeft=9\n", "Left", "7",
                 "[Main]\nLeft=7\nTop=2\nLeft=9\n"},
        WithCase{"cr alone, key there", "[Main]\rLeft=200\rTop=200", "Top", "5", "[Main]\rLeft=200\rTop=5"},
        WithCase{"cr alone, key added", "[Main]\rLeft=200\r\r[Other]\r", "Slim", "1",
                 "[Main]\rLeft=200\rSlim=1\r\r[Other]\r"},
        WithCase{"cr alone, section added", "[Other]\rA=1", "Slim", "1", "[Other]\rA=1\r\r[Main]\rSlim=1\r"},
        WithCase{"unclosed header is no section", "[Main\nSlim=0\n", "Slim", "1",
                 "[Main\nSlim=0\n\n[Main]\nSlim=1\n"},
        WithCase{"more blanks", "[Main]\n\v Top\f=\x1a" "1 \v\nLeft=3\n", "Top", "2", "[Main]\nTop=2\nLeft=3\n"},
        WithCase{"utf-16 key there", utf16(u"[Main]\r\nTop=1\r\n[Other]\r\nTop=\u00e9\r\n", false), "Top", "42",
                 utf16(u"[Main]\r\nTop=42\r\n[Other]\r\nTop=\u00e9\r\n", false)},
        WithCase{"utf-16 key added", utf16(u"[Main]\nSlim=0\n", true), "Left", "-3",
                 utf16(u"[Main]\nSlim=0\nLeft=-3\n", true)},
        WithCase{"utf-16 section added", utf16(u"[\u00c4]\r\nA=\U0001F600\r\n", false), "Slim", "1",
                 utf16(u"[\u00c4]\r\nA=\U0001F600\r\n\r\n[Main]\r\nSlim=1\r\n", false)},
        WithCase{"utf-16 without text", utf16(u"", false), "Slim", "0", utf16(u"[Main]\r\nSlim=0\r\n", false)},
        // Unpaired surrogates and an odd last byte are kept as they were.
        WithCase{"utf-16 odd units kept", utf16(u"[X]\nA=\xD800\xDC00\xDFFF\xD801\n[Main]\nTop=1", false) + "!",
                 "Top", "2", utf16(u"[X]\nA=\xD800\xDC00\xDFFF\xD801\n[Main]\nTop=2", false) + "!"}),
    ovel::test::RowName());

TEST(WithValue, RefusesLineBreaks)
{
    EXPECT_THROW(withValue("", "Main", "Slim", "1\n[Evil]"), std::invalid_argument);
}

TEST(SettingsPath, ReplacesTheExtension)
{
    EXPECT_EQ(settingsPathFor("/opt/ovel/bin/PelmarOvel"), fs::path("/opt/ovel/bin/PelmarOvel.ini"));
    EXPECT_EQ(settingsPathFor("/opt/a.b/PelmarOvel.exe"), fs::path("/opt/a.b/PelmarOvel.ini"));
}

class ProfileFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ovel-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "PelmarOvel.ini";
    }
    void TearDown() override
    {
        setImmutable(dir, false);
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }

    static void writeBytes(const fs::path &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Root ignores permission bits, so read-only folders are made immutable
    // as well, where the file system allows it.
    static bool setImmutable(const fs::path &path, bool on)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    bool makeFolderReadOnly()
    {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path probe = dir / "probe";
        if (!std::ofstream(probe))
            return true;
        fs::remove(probe);
        return setImmutable(dir, true);
    }

    fs::path dir;
    fs::path file;
};

// The error a refused write must raise, or a note that it raised none.
std::string refusal(const fs::path &file)
{
    try {
        writeString(file, "Main", "Slim", "1");
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "no error";
}

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ProfileFileTest, RoundTripKeepsForeignLines)
{
    const std::string foreign = "\xEF\xBB\xBF; written by hand\r\n[Other]\r\nSlim=9\r\n\r\n[Main]\r\nExtra=keep me\r\n";
    writeBytes(file, foreign);
    writeString(file, "Main", "Slim", "1");
    writeString(file, "Main", "StayOnTop", "0");
    writeString(file, "Main", "Left", "100");
    writeString(file, "Main", "Top", "-200");

    EXPECT_EQ(readFileText(file),
              foreign + "Slim=1\r\nStayOnTop=0\r\nLeft=100\r\nTop=-200\r\n");
    EXPECT_EQ(readInt(file, "Main", "Slim", 0), 1);
    EXPECT_EQ(readInt(file, "main", "top", 0), -200);
    EXPECT_EQ(readInt(file, "Other", "Slim", 0), 9);
    EXPECT_EQ(readInt(file, "Main", "Extra", 33), 33);
    EXPECT_EQ(readInt(file, "Main", "Missing", -1), -1);

    // The same answers from the text read once.
    const std::string text = readFileText(file);
    EXPECT_EQ(intValue(text, "Main", "Slim"), 1);
    EXPECT_EQ(intValue(text, "main", "top"), -200);
    EXPECT_EQ(intValue(text, "Other", "Slim"), 9);
    EXPECT_EQ(intValue(text, "Main", "Extra"), std::nullopt);
    EXPECT_EQ(intValue(text, "Main", "Missing"), std::nullopt);

    // Nothing but the settings file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndIsCreated)
{
    EXPECT_EQ(readInt(file, "Main", "Left", 77), 77);
    EXPECT_FALSE(fs::exists(file));
    writeString(file, "Main", "Slim", "0");
    EXPECT_EQ(readFileText(file), "[Main]\r\nSlim=0\r\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(ProfileFileTest, KeepsTheFilesPermissions)
{
    writeBytes(file, "[Main]\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeString(file, "Main", "Slim", "1");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileFileTest, HugeGarbageFileIsReadAndKept)
{
    std::string garbage(MaxFileSize / 2, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 2654435761u) >> 13);
    writeBytes(file, garbage);
    EXPECT_EQ(readInt(file, "Main", "Slim", 5), 5);
    writeString(file, "Main", "Slim", "1");
    const std::string after = readFileText(file);
    ASSERT_GE(after.size(), garbage.size());
    EXPECT_EQ(after.compare(0, garbage.size(), garbage), 0);
    EXPECT_EQ(readInt(file, "Main", "Slim", 5), 1);
}

TEST_F(ProfileFileTest, UnwritableFolderReportsTheFullPath)
{
    const fs::path notAFolder = dir / "plain-file";
    writeBytes(notAFolder, "x");
    const fs::path inside = notAFolder / "PelmarOvel.ini";
    try {
        writeString(inside, "Main", "Slim", "1");
        FAIL() << "the write should fail";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + inside.string());
    }
}

// A folder the user may not write still holds a file they may: the file
// takes the new text in place. A missing file cannot be made there.
TEST_F(ProfileFileTest, ReadOnlyFolderTakesTheTextInTheFileItself)
{
    writeBytes(file, "[Other]\nA=1\n[Main]\nSlim=0\n");
    const auto mode = fs::status(file).permissions();
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    if (!makeFolderReadOnly())
        GTEST_SKIP() << "this file system lets the current user write to any folder";
    const KeyValue save[] = {{"Slim", "1"}, {"Top", "5"}};
    writeStrings(file, "Main", save);
    EXPECT_EQ(readFileText(file), "[Other]\nA=1\n[Main]\nSlim=1\nTop=5\n");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"PelmarOvel.ini"});

    const fs::path missing = dir / "Missing.ini";
    EXPECT_EQ(refusal(missing), "Unable to write to " + missing.string());
    EXPECT_FALSE(fs::exists(missing));
}

// A settings file the user made read-only keeps its contents even though the
// folder would let a new file take its place.
TEST_F(ProfileFileTest, ReadOnlyFileInAWritableFolderIsNotReplaced)
{
    const std::string old = "[Main]\nSlim=0\n";
    writeBytes(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::all);

    // Root may write any file, so the write is tried as an ordinary user.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        try {
            writeString(file, "Main", "Slim", "1");
        } catch (const std::runtime_error &e) {
            ::_exit(std::string(e.what()) == "Unable to write to " + file.string() ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was replaced, 2: another message, 3: no user to run as";
    EXPECT_EQ(readFileText(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The link stays a link and its target takes the new text, keeping its
// permission bits; nothing is left beside either.
TEST_F(ProfileFileTest, WritesThroughASymbolicLink)
{
    const fs::path real = dir / "real" / "settings.ini";
    fs::create_directory(real.parent_path());
    writeBytes(real, "[Main]\nSlim=0\n");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, mode);
    fs::create_symlink("real/settings.ini", file);

    writeString(file, "Main", "Slim", "1");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), fs::path("real/settings.ini"));
    EXPECT_EQ(readFileText(real), "[Main]\nSlim=1\n");
    EXPECT_EQ(fs::status(real).permissions(), mode);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"PelmarOvel.ini", "real"}));
    EXPECT_EQ(namesIn(real.parent_path()), std::set<std::string>{"settings.ini"});

    // A link whose target does not exist yet creates the target.
    const fs::path other = dir / "other.ini";
    fs::create_symlink(dir / "real" / "new.ini", other);
    writeString(other, "Main", "Top", "5");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(other)));
    EXPECT_EQ(readFileText(dir / "real" / "new.ini"), "[Main]\r\nTop=5\r\n");
}

// Permission bits that forbid writing are kept by every user, the superuser
// included.
TEST_F(ProfileFileTest, FileWithoutWriteBitsIsLeftAloneForEveryUser)
{
    const std::string old = "[Main]\nSlim=0\n";
    writeBytes(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(refusal(file), "Unable to write to " + file.string());
    EXPECT_EQ(readFileText(file), old);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"PelmarOvel.ini"});
}

TEST_F(ProfileFileTest, OversizedFileIsNeitherReadNorReplaced)
{
    const std::string start = "[Main]\r\nSlim=1\r\n";
    writeBytes(file, start);
    fs::resize_file(file, MaxFileSize + 1); // sparse: the rest are NUL bytes
    EXPECT_EQ(readInt(file, "Main", "Slim", 0), 0);
    EXPECT_EQ(refusal(file), "Unable to write to " + file.string());
    EXPECT_EQ(fs::file_size(file), MaxFileSize + 1);
    EXPECT_EQ(readFileText(file), "");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"PelmarOvel.ini"});

    fs::resize_file(file, MaxFileSize);
    EXPECT_EQ(readFileText(file).substr(0, start.size()), start);
    EXPECT_EQ(readInt(file, "Main", "Slim", 0), 1);
}

// A writer killed half-way leaves its temporary file; the next save removes
// it, and only it: not another program's file of a similar name, not a link,
// not one that a live writer still holds.
TEST_F(ProfileFileTest, InterruptedWriteIsCleanedUpByTheNextSave)
{
    writeBytes(file, "[Main]\nSlim=0\n");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Growing any file past 8 bytes now kills the writer with SIGXFSZ.
        const rlimit noCore{0, 0}, tiny{8, 8};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        try {
            writeString(file, "Main", "Slim", "1");
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    std::set<std::string> names = namesIn(dir);
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = *names.begin() == "PelmarOvel.ini" ? *names.rbegin() : *names.begin();
    EXPECT_TRUE(isTemporaryName(leftover, "PelmarOvel.ini")) << leftover;
    EXPECT_EQ(readInt(file, "Main", "Slim", 7), 0);

    const std::string busy = ".PelmarOvel.ini.saving-Busy01";
    writeBytes(dir / busy, "half");
    const int held = ::open((dir / busy).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    writeBytes(dir / ".PelmarOvel.ini.backup", "someone else's");
    writeBytes(dir / ".PelmarOvel.ini.saving-Long012", "not our name");
    writeBytes(dir / "target", "a link's target");
    fs::create_symlink("target", dir / ".PelmarOvel.ini.saving-Link01");

    writeString(file, "Main", "Slim", "1");
    ::close(held);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"PelmarOvel.ini", busy, ".PelmarOvel.ini.backup",
                                                   ".PelmarOvel.ini.saving-Long012", "target",
                                                   ".PelmarOvel.ini.saving-Link01"}));
    EXPECT_EQ(readInt(file, "Main", "Slim", 7), 1);
    EXPECT_EQ(readFileText(dir / "target"), "a link's target");
}

struct TemporaryNameCase
{
    const char *name;
    bool ours;
};

void PrintTo(const TemporaryNameCase &c, std::ostream *os) { *os << '"' << c.name << '"'; }

class TemporaryName : public testing::TestWithParam<TemporaryNameCase>
{
};

TEST_P(TemporaryName, OnlyOursAreRecognised)
{
    EXPECT_EQ(isTemporaryName(GetParam().name, "PelmarOvel.ini"), GetParam().ours);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryName,
    testing::Values(TemporaryNameCase{".PelmarOvel.ini.saving-a1B2c3", true},
                    TemporaryNameCase{"PelmarOvel.ini", false}, TemporaryNameCase{".PelmarOvel.ini.backup", false},
                    TemporaryNameCase{".PelmarOvel.ini.saving-a1B2c", false},
                    TemporaryNameCase{".PelmarOvel.ini.saving-a1B2c3d", false},
                    TemporaryNameCase{".PelmarOvel.ini.saving-a1/2c3", false},
                    TemporaryNameCase{".Other.ini.saving-a1B2c3", false},
                    TemporaryNameCase{"xPelmarOvel.ini.saving-a1B2c3", false}),
    ovel::test::RowName());

// Something other than a plain file under the settings file's name reads as
// no settings and is never replaced; above all it must not keep the program
// waiting at start or at exit.
TEST_F(ProfileFileTest, NamedPipeGivesDefaultsAndIsNotReplaced)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto loadAndSave = std::async(std::launch::async, [&] {
        const std::int32_t slim = readInt(file, "Main", "Slim", 7);
        bool refused = false;
        try {
            writeString(file, "Main", "Slim", "1");
        } catch (const std::runtime_error &) {
            refused = true;
        }
        return std::make_pair(slim, refused);
    });
    const bool finished = loadAndSave.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Release a waiting reader, as often as it waits, so the test can end and report.
    for (int i = 0; !finished && i < 100; ++i) {
        if (const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
        if (loadAndSave.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
            break;
    }
    const auto [slim, refused] = loadAndSave.get();
    EXPECT_TRUE(finished) << "the settings file's reader waited for a writer";
    EXPECT_EQ(slim, 7);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(fs::is_fifo(file));
}

// A file whose temporary sibling would not fit a name (the settings name
// has no room for the suffix) or a path is still written; the file itself
// takes the text where no temporary file can be made.
struct RoomCase
{
    const char *name;
    size_t nameBytes;
    size_t pathBytes; // 0: a short folder
    bool exists;
};

class NoRoomForATemporaryName : public ProfileFileTest, public testing::WithParamInterface<RoomCase>
{
protected:
    // A folder under dir deep enough that a file of nameBytes in it has a
    // path of exactly pathBytes.
    fs::path deepFolder(size_t pathBytes, size_t nameBytes) const
    {
        fs::path folder = dir;
        size_t need = pathBytes - nameBytes - 1 - dir.string().size();
        while (need > 0) {
            size_t part = std::min<size_t>(200, need - 1);
            if (need - part - 1 == 1)
                --part;
            folder /= std::string(part, 'd');
            need -= part + 1;
        }
        fs::create_directories(folder);
        return folder;
    }
};

TEST_P(NoRoomForATemporaryName, TheFileIsWrittenAnyway)
{
    const RoomCase &c = GetParam();
    const fs::path folder = c.pathBytes ? deepFolder(c.pathBytes, c.nameBytes) : dir;
    const fs::path target = folder / std::string(c.nameBytes, 'n');
    ASSERT_EQ(target.string().size(), c.pathBytes ? c.pathBytes : target.string().size());
    if (c.exists)
        writeBytes(target, "[Main]\nSlim=0\n");
    const KeyValue save[] = {{"Slim", "1"}, {"Top", "7"}};
    writeStrings(target, "Main", save);
    EXPECT_EQ(readFileText(target), c.exists ? "[Main]\nSlim=1\nTop=7\n" : "[Main]\r\nSlim=1\r\nTop=7\r\n");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{target.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRoomForATemporaryName,
    testing::Values(RoomCase{"NameWithRoomToSpare", 240, 0, true}, RoomCase{"NameOneTooLong", 241, 0, true},
                    RoomCase{"LongestName", 255, 0, true}, RoomCase{"LongestNameNewFile", 255, 0, false},
                    RoomCase{"PathOneTooLong", 30, 4081, true}, RoomCase{"LongestPath", 30, 4095, true},
                    RoomCase{"LongestPathNewFile", 30, 4095, false}),
    ovel::test::RowName());

// Every name of a file with several hard links shows what was saved.
TEST_F(ProfileFileTest, EveryHardLinkSeesTheSave)
{
    writeBytes(file, "[Main]\nSlim=0\n");
    const fs::path linked = dir / "linked.ini";
    fs::create_hard_link(file, linked);
    writeString(file, "Main", "Slim", "1");
    EXPECT_EQ(readFileText(file), "[Main]\nSlim=1\n");
    EXPECT_EQ(readFileText(linked), "[Main]\nSlim=1\n");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"PelmarOvel.ini", "linked.ini"}));
}

// A file written in place (it has a second hard link) that finds no room to
// grow keeps every byte, its last line too: the room is taken before the
// old text is touched. The limit here is a file-size limit, which the
// writer meets the way it meets a full disk.
TEST_F(ProfileFileTest, InPlaceSaveWithNoRoomKeepsTheWholeFile)
{
    std::string old = "[Main]\nSlim=0\n[Notes]\n";
    while (old.size() < 4080)
        old += "note=" + std::string(40, 'n') + "\n";
    old += "last\n";
    writeBytes(file, old);
    fs::create_hard_link(file, dir / "linked.ini");
    const KeyValue save[] = {{"Slim", "1"}, {"Left", "1234"}, {"Top", "5678"}};

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit page{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &page);
        try {
            writeStrings(file, "Main", save);
        } catch (const std::runtime_error &) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reported no failure: " << status;
    EXPECT_EQ(readFileText(file), old);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"PelmarOvel.ini", "linked.ini"}));
}

// A writer killed between two steps of an in-place save leaves a file that
// reads as one save or the other, never the new text followed by a tail of
// the old one. Each row kills the writer as it makes one system call.
struct InPlaceKill
{
    const char *name;
    int call;
    bool atStart; // only when the call writes at the file's start
    std::string newValue;
    bool readsAsNew;
};

class InPlaceKilled : public ProfileFileTest, public testing::WithParamInterface<InPlaceKill>
{
};

// Kills the calling process when it makes the system call, at the start of
// the file when atStart.
void dieAt(int call, bool atStart)
{
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, __u8(atStart ? 3 : 1)),
    };
    if (atStart) {
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[3])));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        ::_exit(2);
}

TEST_P(InPlaceKilled, FileReadsAsOneWholeSave)
{
    const InPlaceKill &row = GetParam();
    const std::string old = "[Main]\nLeft=100000\n[Notes]\nlast line\n";
    writeBytes(file, old);
    fs::create_hard_link(file, dir / "linked.ini");

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        dieAt(row.call, row.atStart);
        writeString(file, "Main", "Left", row.newValue);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "the writer was not stopped: " << status;

    const std::string expected = row.readsAsNew ? withValue(old, "Main", "Left", row.newValue) : old;
    const std::string text = readFileText(file);
    ASSERT_GE(text.size(), expected.size()) << text;
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.find_first_not_of('\n', expected.size()), std::string::npos) << "a stray tail: " << text;
}

INSTANTIATE_TEST_SUITE_P(
    ProfileFile, InPlaceKilled,
    testing::Values(InPlaceKill{"ShrinkingBeforeTheCut", __NR_ftruncate, false, "7", true},
                    InPlaceKill{"GrowingBeforeTheText", __NR_pwrite64, true, "1000000000", false}),
    ovel::test::RowName());

// The superuser saving in a user's file leaves it the user's, who can then
// save it again.
TEST_F(ProfileFileTest, SuperuserLeavesTheFileToItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can save a file it does not own";
    constexpr uid_t User = 65534;
    constexpr gid_t Group = 65534;
    writeBytes(file, "[Main]\nSlim=0\n");
    ASSERT_EQ(::chown(dir.c_str(), User, Group), 0);
    ASSERT_EQ(::chown(file.c_str(), User, Group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

    writeString(file, "Main", "Slim", "1");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, User);
    EXPECT_EQ(info.st_gid, Group);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFileText(file), "[Main]\nSlim=1\n");

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(Group) != 0 || ::setuid(User) != 0)
            ::_exit(3);
        try {
            writeString(file, "Main", "Slim", "0");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readFileText(file), "[Main]\nSlim=0\n");
}

// A save that would take the file past the size the next start reads fails
// and leaves every byte; up to the limit it lands.
TEST_F(ProfileFileTest, SaveThatWouldPassTheLimitKeepsTheFile)
{
    const std::string big(MaxFileSize - 20, 'x');
    writeBytes(file, big);
    const KeyValue save[] = {{"Slim", "1"}, {"StayOnTop", "0"}, {"Left", "100"}, {"Top", "200"}};
    try {
        writeStrings(file, "Main", save);
        ADD_FAILURE() << "the save should fail";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    EXPECT_EQ(readFileText(file), big);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"PelmarOvel.ini"});

    writeString(file, "Main", "Slim", "1"); // exactly the limit
    EXPECT_EQ(fs::file_size(file), MaxFileSize);
    EXPECT_EQ(intValue(readFileText(file), "Main", "Slim"), 1);
}

// A saver that stalls holding the folder (stopped mid-save) holds up the
// others only up to a bound: they fail as busy, with the file unchanged,
// and a turn that comes within the wait is taken.
TEST_F(ProfileFileTest, HeldFolderIsWaitedForOnlyUpToABound)
{
    writeBytes(file, "[Main]\nSlim=0\n");
    const int holder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const KeyValue save[] = {{"Slim", "1"}};
    for (const std::chrono::milliseconds wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(100)})
        EXPECT_THROW(writeStrings(file, "Main", save, wait), FolderBusy) << wait.count() << " ms";
    EXPECT_EQ(readFileText(file), "[Main]\nSlim=0\n");

    // Released once the next save is under way: it lands.
    std::promise<void> saving;
    std::future<void> released = std::async(std::launch::async, [holder, started = saving.get_future()] {
        started.wait();
        ::close(holder);
    });
    saving.set_value();
    writeStrings(file, "Main", save, std::chrono::minutes(1));
    released.get();
    EXPECT_EQ(readFileText(file), "[Main]\nSlim=1\n");
}

// The folder is the user's to make; a save never makes it again.
TEST_F(ProfileFileTest, MissingFolderIsNotMade)
{
    const fs::path gone = dir / "gone" / "PelmarOvel.ini";
    EXPECT_EQ(refusal(gone), "Unable to write to " + gone.string());
    EXPECT_FALSE(fs::exists(gone.parent_path()));
}

// Several programs saving the same file at once, many times: each writes
// its own key and the four shared ones. No save fails, none is lost (each
// writer finds its own latest value after its save), and the shared keys
// always hold one whole save, never a mix of two.
TEST_F(ProfileFileTest, SimultaneousSavesAllLandWhole)
{
    constexpr int Writers = 4;
    constexpr int Rounds = 250;
    writeBytes(file, "; shared\n[Main]\n");
    const auto wholeSave = [](const std::string &text) {
        const auto slim = intValue(text, "Main", "Slim"), top = intValue(text, "Main", "StayOnTop");
        const auto left = intValue(text, "Main", "Left"), y = intValue(text, "Main", "Top");
        return slim && top && left && left == y && *slim == *left / 1000000 && *top == *left % 1000000 % 2;
    };
    struct Counts
    {
        int failed = 0, lost = 0, mixed = 0;
    };
    int pipes[Writers][2];
    pid_t children[Writers];
    for (int w = 0; w < Writers; ++w) {
        ASSERT_EQ(::pipe(pipes[w]), 0);
        children[w] = ::fork();
        ASSERT_NE(children[w], -1);
        if (children[w] == 0) {
            Counts counts;
            const std::string key = "Writer" + std::to_string(w);
            for (int round = 0; round < Rounds; ++round) {
                const std::string own = std::to_string(round), slim = std::to_string(w),
                                  top = std::to_string(round % 2), place = std::to_string(w * 1000000 + round);
                const KeyValue save[] = {{key, own}, {"Slim", slim}, {"StayOnTop", top}, {"Left", place}, {"Top", place}};
                try {
                    // Four writers saving back to back can keep one waiting
                    // past the usual bound on a loaded machine; the bound has
                    // its own test, this one measures only that saves exclude
                    // each other.
                    writeStrings(file, "Main", save, std::chrono::minutes(1));
                } catch (const std::exception &) {
                    ++counts.failed;
                    continue;
                }
                const std::string text = readFileText(file);
                counts.lost += findValue(text, "Main", key) != own;
                counts.mixed += !wholeSave(text);
            }
            const bool sent = ::write(pipes[w][1], &counts, sizeof counts) == sizeof counts;
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipes[w][1]);
    }
    Counts total;
    for (int w = 0; w < Writers; ++w) {
        Counts counts;
        EXPECT_EQ(::read(pipes[w][0], &counts, sizeof counts), ssize_t(sizeof counts));
        ::close(pipes[w][0]);
        int status = 0;
        EXPECT_EQ(::waitpid(children[w], &status, 0), children[w]);
        total.failed += counts.failed;
        total.lost += counts.lost;
        total.mixed += counts.mixed;
    }
    EXPECT_EQ(total.failed, 0) << "saves that failed";
    EXPECT_EQ(total.lost, 0) << "saves another writer's save undid";
    EXPECT_EQ(total.mixed, 0) << "files holding parts of two saves";

    const std::string text = readFileText(file);
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(findValue(text, "Main", "Writer" + std::to_string(w)), std::to_string(Rounds - 1)) << w;
    EXPECT_TRUE(wholeSave(text)) << text;
    EXPECT_EQ(text.substr(0, 16), "; shared\n[Main]\n");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"PelmarOvel.ini"});
}

} // namespace
