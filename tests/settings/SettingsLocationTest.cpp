/*
 * Checks where the settings file is placed, whether a copy counts as installed, and how the
 * settings folder is made. A table of rows drives settingsFileFor with the environment handed in
 * as plain values. usableHome is measured against its own answer for an empty HOME.
 * isInstalledCopy and prepareFolderFor look at real files, so their tests share a fixture that
 * builds a fresh temporary tree before each test and removes it afterwards.
 */
#include "settings/SettingsLocation.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace ovel::settings;

namespace {

using ovel::test::PrintTo;

struct LocationCase
{
    const char *name;
    bool installed;
    const char *xdgConfigHome;
    const char *home;
    const char *expected;
};

class SettingsFileForTest : public testing::TestWithParam<LocationCase>
{
};

TEST_P(SettingsFileForTest, PicksTheFolder)
{
    const LocationCase &c = GetParam();
    // Compared as paths, element by element, so a doubled slash after "/cfg/" would not count as a
    // difference.
    EXPECT_EQ(settingsFileFor("/opt/ovel/bin/PelmarOvel.ini", c.installed, {c.xdgConfigHome, c.home}),
              fs::path(c.expected));
}

// An installed copy takes an absolute XDG folder first, then .config under an absolute home, and
// otherwise stays beside the executable. With "cfg" and "/home/u", the relative "cfg" is passed
// over and the file lands in /home/u/.config/PelmarOvel.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileForTest,
    testing::Values(
        LocationCase{"PortableIgnoresTheEnvironment", false, "/cfg", "/home/u", "/opt/ovel/bin/PelmarOvel.ini"},
        LocationCase{"PortableWithoutEnvironment", false, "", "", "/opt/ovel/bin/PelmarOvel.ini"},
        LocationCase{"InstalledUsesXdgConfigHome", true, "/cfg", "/home/u", "/cfg/PelmarOvel/PelmarOvel.ini"},
        LocationCase{"InstalledXdgWithTrailingSlash", true, "/cfg/", "/home/u", "/cfg/PelmarOvel/PelmarOvel.ini"},
        LocationCase{"InstalledDefaultsToHomeConfig", true, "", "/home/u", "/home/u/.config/PelmarOvel/PelmarOvel.ini"},
        LocationCase{"InstalledIgnoresRelativeXdg", true, "cfg", "/home/u", "/home/u/.config/PelmarOvel/PelmarOvel.ini"},
        LocationCase{"InstalledKeepsNonUtf8Bytes", true, "/c\xff\xfe", "/home/u", "/c\xff\xfe/PelmarOvel/PelmarOvel.ini"},
        LocationCase{"InstalledWithoutAnyHomeStaysBeside", true, "", "", "/opt/ovel/bin/PelmarOvel.ini"},
        LocationCase{"InstalledWithRelativeHomeStaysBeside", true, "", "u", "/opt/ovel/bin/PelmarOvel.ini"}),
    ovel::test::RowName());

// Only the folder name is fixed; the last part comes from the path beside the executable.
TEST(SettingsFileForTest, KeepsTheExecutablesOwnFileName)
{
    EXPECT_EQ(settingsFileFor("/usr/bin/Other.ini", true, {"/cfg", ""}), fs::path("/cfg/PelmarOvel/Other.ini"));
}

// A HOME that is unset or relative is no home; the user database's is.
TEST(UsableHomeTest, OnlyAnAbsoluteHomeCounts)
{
    EXPECT_EQ(usableHome("/home/u"), "/home/u");
    // The account's home differs between machines, so it is asked for once and used as the
    // reference below.
    const std::string fromDatabase = usableHome("");
    ASSERT_TRUE(fs::path(fromDatabase).is_absolute()) << "no home folder for this user in the user database";
    // No shell expands "~" here, so "~/u" is as relative as "u".
    for (const char *relative : {"u", "./home/u", "~/u"})
        EXPECT_EQ(usableHome(relative), fromDatabase) << relative;
}

// A folder tree in the temporary folder, removed at the end.
class TreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ovel-location-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs a modifiable string, and
        // root is set only after that.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Without owner write access a folder's contents cannot be deleted. Tests that make no
        // "locked" folder get an error here, which is ignored instead of thrown.
        fs::permissions(root / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    void touch(const fs::path &file)
    {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(file) << "x";
    }
    fs::path root;
};

// Relative to the executable's folder: from usr/bin it leads to usr/share/applications.
const fs::path Marker = "../share/applications/com.example.Test.desktop";

TEST_F(TreeTest, InstalledWhenTheDesktopEntrySitsWhereTheInstallPutsIt)
{
    touch(root / "usr/bin/PelmarOvel");
    touch(root / "usr/share/applications/com.example.Test.desktop");
    EXPECT_TRUE(isInstalledCopy(root / "usr/bin/PelmarOvel", Marker));
}

// From build/bin the marker leads to build/share/applications. An entry under build/bin/share is
// therefore missed, because the marker first climbs one folder.
TEST_F(TreeTest, NotInstalledInABuildOrUnpackedFolder)
{
    touch(root / "build/bin/PelmarOvel");
    EXPECT_FALSE(isInstalledCopy(root / "build/bin/PelmarOvel", Marker));
    // A desktop entry elsewhere in the tree does not count.
    touch(root / "build/bin/share/applications/com.example.Test.desktop");
    EXPECT_FALSE(isInstalledCopy(root / "build/bin/PelmarOvel", Marker));
}

// Something existing at the marker's place is not enough; it must not be a directory.
TEST_F(TreeTest, AFolderInPlaceOfTheDesktopEntryDoesNotCount)
{
    touch(root / "usr/bin/PelmarOvel");
    fs::create_directories(root / "usr/share/applications/com.example.Test.desktop");
    EXPECT_FALSE(isInstalledCopy(root / "usr/bin/PelmarOvel", Marker));
}

TEST_F(TreeTest, EmptyPathsAreNotInstalled)
{
    EXPECT_FALSE(isInstalledCopy("", Marker));
    EXPECT_FALSE(isInstalledCopy("PelmarOvel", ""));
}

TEST_F(TreeTest, PrepareMakesMissingFoldersForTheOwnerOnly)
{
    const fs::path file = root / "config/PelmarOvel/PelmarOvel.ini";
    ASSERT_TRUE(prepareFolderFor(file));
    ASSERT_TRUE(fs::is_directory(file.parent_path()));
    // Both new levels are checked, not just the last; the mask drops the file type bits from
    // st_mode.
    for (const fs::path &made : {root / "config", root / "config/PelmarOvel"}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // Only the folder is prepared; the file itself is left to whoever writes it.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TreeTest, PrepareLeavesAnExistingFolderAlone)
{
    fs::create_directories(root / "cfg");
    // 0755 differs from the 0700 given to new folders, so a change of mode would show.
    fs::permissions(root / "cfg", fs::perms(0755));
    EXPECT_TRUE(prepareFolderFor(root / "cfg/PelmarOvel.ini"));
    EXPECT_EQ(fs::status(root / "cfg").permissions(), fs::perms(0755));
}

TEST_F(TreeTest, PrepareFailsWhereNoFolderCanBeMade)
{
    // A plain file stands where a parent folder is needed, which fails for root too.
    touch(root / "plain");
    EXPECT_FALSE(prepareFolderFor(root / "plain/PelmarOvel/PelmarOvel.ini"));
    // Root is not held back by permission bits, so the locked folder proves something only for
    // other users.
    if (::geteuid() != 0) {
        fs::create_directories(root / "locked");
        fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(prepareFolderFor(root / "locked/PelmarOvel/PelmarOvel.ini"));
    }
}

} // namespace
