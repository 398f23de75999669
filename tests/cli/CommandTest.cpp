#include "Command.h"
#include "FileTotal.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using ovel::cli::Outcome;
using ovel::cli::run;
using ovel::cli::unitFromArgument;

const ovel::engine::Separators English{".", ","};

Outcome runWith(std::vector<std::string> arguments, const ovel::engine::Separators &locale = English)
{
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return run(views, locale);
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// True when some line, its padding removed, reads exactly `text`.
bool hasLine(const std::string &out, const std::string &text)
{
    for (const std::string &line : linesOf(out))
        if (line.substr(std::min(line.find_first_not_of(' '), line.size())) == text)
            return true;
    return false;
}

std::size_t characters(const std::string &utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(Command, ListsKilobytesRightAligned)
{
    const Outcome o = runWith({"--thousands-separator=,", "--decimal-separator=.", "1536", "KB"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out,
              "12,582,912.00  Bit        b   \n"
              "    12,288.00  Kilobit   Kb   \n"
              "        12.00  Megabit   Mb   \n"
              "         0.01  Gigabit   Gb   \n"
              "         0.00  Terabit   Tb   \n"
              "         0.00  Petabit   Pb   \n"
              "         0.00  Exabit    Eb   \n"
              " 1,572,864.00  Byte       B   \n"
              "     1,536.00  Kilobyte  KB < \n"
              "         1.50  Megabyte  MB   \n"
              "         0.00  Gigabyte  GB   \n"
              "         0.00  Terabyte  TB   \n"
              "         0.00  Petabyte  PB   \n"
              "         0.00  Exabyte   EB   \n");
}

TEST(Command, PadsByCharactersWithMultiByteSeparators)
{
    const Outcome o = runWith({"--general", "1536\u066B5"}, {"\u066B", "\u202F"});
    const std::vector<std::string> lines = linesOf(o.out);
    ASSERT_EQ(lines.size(), 14u);
    const std::size_t width = characters(lines[0]);
    for (const std::string &line : lines)
        EXPECT_EQ(characters(line), width) << line;
    EXPECT_EQ(lines[7].substr(lines[7].find_first_not_of(' ')), "1536\u066B5  Byte       B < ");
}

TEST(Command, OptionsOverrideTheLocaleAndChooseTheFormat)
{
    const Outcome locale = runWith({"1234,5"}, {",", "."});
    EXPECT_TRUE(hasLine(locale.out, "1.234,50  Byte       B < ")) << locale.out;
    const Outcome noGrouping = runWith({"--thousands-separator=", "1234.5"});
    EXPECT_TRUE(hasLine(noGrouping.out, "1234.50  Byte       B < ")) << noGrouping.out;
    const Outcome general = runWith({"--general", "1234.5", "B"});
    EXPECT_TRUE(hasLine(general.out, "1234.5  Byte       B < ")) << general.out;
    const Outcome afterValue = runWith({"1234.5", "--general"}); // options may follow
    EXPECT_EQ(afterValue.out, general.out);
}

TEST(Command, ValueStartingWithMinusIsAValue)
{
    const Outcome o = runWith({"-1.5", "Gb"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(hasLine(o.out, "-1.50  Gigabit   Gb < ")) << o.out;
    EXPECT_TRUE(hasLine(o.out, "-201,326,592.00  Byte       B   ")) << o.out;
    EXPECT_EQ(runWith({"--", "-5"}).out, runWith({"-5"}).out);
}

TEST(Command, UnitArgumentForms)
{
    struct Case { const char *argument; int unit; };
    const Case cases[] = {
        {"bit", 0}, {"b", 0}, {"0", 0}, {"Mb", 2}, {"megabit", 2}, {"MB", 9}, {"megabyte", 9},
        {"B", 7}, {"byte", 7}, {"07", 7}, {"13", 13}, {"EB", 13}, {"exabyte", 13},
        {"14", -1}, {"-1", -1}, {"mb", -1}, {"Byte", -1}, {"", -1}, {"007", -1}, {"kB", -1},
        {"Bit        b", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unitFromArgument(c.argument), c.unit) << '"' << c.argument << '"';
    // The marker follows the unit; the default is byte.
    EXPECT_TRUE(hasLine(runWith({"1", "Mb"}).out, "1.00  Megabit   Mb < "));
    EXPECT_TRUE(hasLine(runWith({"1"}).out, "1.00  Byte       B < "));
}

TEST(Command, UsageErrorsExitWithTwoAndPrintNothing)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--bogus", "1"},
        {"1", "KB", "extra"},
        {"1", "parsec"},
        {"1", "mB"},
        {"--fixed", "--general", "1"},
        {"--files"},
        {"1", "--files", "/tmp"},
        {"--decimal-separator=ab", "1"},
        {"--thousands-separator=\xC3", "1"},
        {"--decimal-separator", "1"},
        {"--", "1", "KB", "--general"},
    };
    for (const auto &arguments : cases) {
        const Outcome o = runWith(arguments);
        std::string shown;
        for (const std::string &a : arguments)
            shown += '[' + a + ']';
        EXPECT_EQ(o.status, 2) << shown;
        EXPECT_EQ(o.out, "") << shown;
        EXPECT_TRUE(o.err.starts_with("ovel: ")) << shown << o.err;
    }
}

TEST(Command, ZeroAndTextThatDoesNotParse)
{
    for (const char *zero : {"0", "-0", ".", "0E999"}) {
        const Outcome o = runWith({zero});
        EXPECT_EQ(o.status, 0) << zero;
        EXPECT_EQ(o.out, "") << zero;
        EXPECT_EQ(o.err, "") << zero;
    }
    for (const char *text : {"abc", "1,5", "1E5000", "-", "\t1", "1\n2", "\xFF\xFE"}) {
        const Outcome o = runWith({text});
        EXPECT_EQ(o.status, 0) << text;
        EXPECT_EQ(o.out, "") << text;
        EXPECT_NE(o.err.find("counts as 0"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST(Command, OverflowPrintsTheErrorAndExitsWithOne)
{
    const Outcome o = runWith({"1E4932", "Kb"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "Floating point overflow.\n");
    EXPECT_EQ(runWith({"1E4932", "b"}).status, 0);
}

TEST(Command, FilesAreSummedAndListedAsBytes)
{
    TempFolder folder;
    const Outcome o = runWith({"--files", folder.file("a", 1000), folder.file("b", 24)});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(hasLine(o.out, "1,024.00  Byte       B < ")) << o.out;
    EXPECT_TRUE(hasLine(o.out, "1.00  Kilobyte  KB   ")) << o.out;
    // Paths that look like options are still paths.
    const std::string dashed = folder.file("--general", 10);
    EXPECT_TRUE(hasLine(runWith({"--files", dashed}).out, "10.00  Byte       B < "));

    const Outcome empty = runWith({"--files", folder.file("empty", 0)});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "");
}

TEST(Command, FileThatCannotBeOpenedStopsTheSum)
{
    TempFolder folder;
    const std::string good = folder.file("good", 5);
    const std::string cwd = std::filesystem::current_path().string();
    struct Case { std::vector<std::string> paths; std::string message; };
    const std::vector<Case> cases = {
        {{good, folder.path()}, "Cannot open file \"" + folder.path() + "\". Is a directory.\n"},
        {{folder.path() + "/missing", good},
         "Cannot open file \"" + folder.path() + "/missing\". No such file or directory.\n"},
        {{"relative-missing"}, "Cannot open file \"" + cwd + "/relative-missing\". No such file or directory.\n"},
        {{folder.path() + "/../" + std::filesystem::path(folder.path()).filename().string() + "/x"},
         "Cannot open file \"" + folder.path() + "/x\". No such file or directory.\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {"--files"};
        arguments.insert(arguments.end(), c.paths.begin(), c.paths.end());
        const Outcome o = runWith(arguments);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.message);
    }
}

TEST(Command, FileWithoutPermission)
{
    // The message itself, which holds even where the test runs as root.
    EXPECT_EQ(ovel::engine::openFailureMessage("/no/such", EACCES),
              "Cannot open file \"/no/such\". Permission denied");
    if (geteuid() == 0)
        GTEST_SKIP() << "root may read any file";
    TempFolder folder;
    const std::string locked = folder.file("locked", 3);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const Outcome o = runWith({"--files", locked});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Cannot open file \"" + locked + "\". Permission denied.\n");
}

TEST(Command, HelpAndVersion)
{
    const Outcome help = runWith({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *word : {"--fixed", "--general", "--decimal-separator=C", "--thousands-separator=C",
                             "--files PATH...", "--version", "exabyte", "EB", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const Outcome version = runWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "1.0.0.5\n");
}

TEST(Command, VersionInfoTakesOnePath)
{
    const Outcome own = runWith({"--version-info", "/proc/self/exe"});
    EXPECT_EQ(own.status, 0);
    EXPECT_NE(own.out.find("\nProductName: Pelmar Ovel\n"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("\nIsPreRelease: false\n"), std::string::npos) << own.out;
    // A missing file is described as an empty record, not an error.
    EXPECT_EQ(runWith({"--version-info", "/nonexistent/file"}).status, 0);
    for (const std::vector<std::string> &wrong :
         {std::vector<std::string>{"--version-info"}, {"--version-info", "a", "b"}, {"--version-info", "--files", "a"}})
        EXPECT_EQ(runWith(wrong).status, 2);
}

} // namespace
