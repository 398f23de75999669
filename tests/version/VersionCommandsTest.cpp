#include "cli/VersionCommands.h"

#include "tests/version/MimeCacheBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

const std::vector<std::string> FieldNames = {
    "ShellType", "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments", "SpecialBuild",
    "PrivateBuild", "FileType", "IsDebug", "IsPreRelease", "IsSpecialBuild", "IsPrivateBuild", "IsPatched",
    "IsInfoInferred"};

// The version comes from the record compiled in, as GNU tools word it.
TEST(VersionCommands, OwnVersionIsTheCompiledInRecord)
{
    // The resource's "(c)" is written "(C)", as GNU programs write it.
    std::string copyright = OVEL_TEST_COPYRIGHT;
    ASSERT_TRUE(copyright.starts_with("Copyright (c) ")) << copyright;
    copyright.replace(0, 13, "Copyright (C)");
    EXPECT_EQ(ovel::cli::ownVersionText(),
              "ovel (" OVEL_TEST_PRODUCT_NAME ") " OVEL_TEST_PRODUCT_VERSION "\n" + copyright + "\n");
}

// The text of versionInfoText for a path that must be readable.
std::string versionInfo(const std::string &path)
{
    std::string problem;
    const std::optional<std::string> text = ovel::cli::versionInfoText(path, problem);
    EXPECT_TRUE(text.has_value()) << problem;
    EXPECT_EQ(problem, "");
    return text.value_or("");
}

TEST(VersionCommands, VersionInfoListsEveryFieldInOrder)
{
    const auto got = lines(versionInfo("/proc/self/exe"));
    ASSERT_EQ(got.size(), FieldNames.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].substr(0, FieldNames[i].size() + 2), FieldNames[i] + ": ") << got[i];
    EXPECT_EQ(got[3], "FileVersion: " OVEL_TEST_FILE_VERSION);
    EXPECT_EQ(got[4], "InternalName: versioncommands_test");
    EXPECT_EQ(got[8], "ProductName: " OVEL_TEST_PRODUCT_NAME);
    EXPECT_EQ(got[9], "ProductVersion: " OVEL_TEST_PRODUCT_VERSION);
    EXPECT_EQ(got[13], "FileType: Application");
    EXPECT_EQ(got[15], "IsPreRelease: false");
    // The type name comes from the Qt module beside the executable when the
    // GUI parts are built.
    EXPECT_EQ(got[0] != "ShellType: ", bool(OVEL_TEST_HAS_SHELLTYPE)) << got[0];
}

TEST(VersionCommands, VersionInfoOfAPeImageShowsItsFlags)
{
    const std::string dir = OVEL_PE_FIXTURE_DIR;
    if (dir.empty())
        GTEST_SKIP() << "x86_64-w64-mingw32-windres was not found when configuring";
    const auto got = lines(versionInfo(dir + "/driver-partialmask-x86.exe"));
    ASSERT_EQ(got.size(), FieldNames.size());
    EXPECT_EQ(got[8], "ProductName: Odd Driver");
    EXPECT_EQ(got[12], "PrivateBuild: bench 7");
    EXPECT_EQ(got[13], "FileType: ");
    const std::vector<std::string> flags(got.begin() + 14, got.end());
    EXPECT_EQ(flags, (std::vector<std::string>{"IsDebug: true", "IsPreRelease: false", "IsSpecialBuild: true",
                                               "IsPrivateBuild: true", "IsPatched: true", "IsInfoInferred: false"}));
}

// A path that cannot be read is an error that says why; anything but a
// regular file is described from its metadata, with every field empty.
TEST(VersionCommands, UnreadablePathsAndFilesThatAreNotRegular)
{
    struct Case { const char *name; std::string path; std::string problem; };
    const std::vector<Case> cases = {
        {"Missing", "/nonexistent/ovel/file.exe", "Cannot open file \"/nonexistent/ovel/file.exe\". No such file or directory"},
        {"UnderAFile", "/etc/passwd/x", "Cannot open file \"/etc/passwd/x\". Not a directory"},
        {"Folder", "/", ""},
        {"Device", "/dev/null", ""},
    };
    std::string emptyFields;
    for (const std::string &name : FieldNames)
        emptyFields += name + (name.rfind("Is", 0) == 0 ? ": false\n" : ": \n");
    for (const Case &c : cases) {
        std::string problem;
        const std::optional<std::string> text = ovel::cli::versionInfoText(c.path, problem);
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_EQ(text.has_value(), c.problem.empty()) << c.name;
        if (text) {
            // The type name aside, which the module may give.
            EXPECT_EQ(text->substr(text->find('\n')), emptyFields.substr(emptyFields.find('\n'))) << c.name;
        }
    }
}

// A damaged cache in the user's MIME folder, whose offsets point far
// outside it, once crashed the type lookup and with it the command. The
// command runs in a process of its own, started afresh.
TEST(VersionCommands, VersionInfoSurvivesADamagedMimeCache)
{
    if (!OVEL_TEST_HAS_SHELLTYPE)
        GTEST_SKIP() << "the type-name module is built with the GUI parts only";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = (std::filesystem::temp_directory_path() / "ovel-mime-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    mtest::Cache cache = mtest::probeCache();
    for (const char *list : {"alias", "parent", "literal", "tree", "glob", "magic"}) {
        for (int i = 0; i < 4; ++i)
            cache.bytes[cache.at[list] + static_cast<std::uint32_t>(i)] = 0x7F;
    }
    std::filesystem::create_directories(folder + "/home/mime");
    std::ofstream(folder + "/home/mime/mime.cache", std::ios::binary)
        .write(reinterpret_cast<const char *>(cache.bytes.data()), static_cast<std::streamsize>(cache.bytes.size()));
    std::ofstream(folder + "/notes.txt") << "plain words\n";

    EXPECT_EXIT(
        {
            ::setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);
            ::unsetenv("QT_NO_MIME_CACHE");
            std::string problem;
            const std::string first = lines(ovel::cli::versionInfoText(folder + "/notes.txt", problem).value_or("")).at(0);
            std::fprintf(stderr, "%s\n", first.c_str());
            std::filesystem::remove_all(folder); // this process's own copy of the folder
            std::_Exit(first == "ShellType: plain text document" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(folder);
}

} // namespace
