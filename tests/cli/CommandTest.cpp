/*
 * Runs the command line in-process and checks its exit status and the text of both output streams.
 * Most tests hand their arguments to runWith, which feeds standard input from a memory file and
 * gathers what was written into an Outcome, and then compare that with a table of cases. Status 0
 * stands for success, 1 for a value, file or write that failed, and 2 for wrong usage. Some tests
 * call the unit parser, the file total or the line reader directly. runInto takes the place of
 * runWith when the writing itself has to fail.
 */
#include "cli/Command.h"
#include "engine/FileTotal.h"
#include "engine/Quantity.h"
#include "engine/UnitNames.h"
#include "cli/LineReader.h"
#include "tests/cli/TempFolder.h"
#include "versioninfo/VersionResource.h"
#include "tests/version/VersionTestBuilder.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using ovel::test::PrintTo;

using ovel::engine::quantityOfWord;
using ovel::engine::unitFromArgument;

// The decimal separator comes first, the thousands separator second; an empty second one turns
// grouping off.
const ovel::engine::Separators English{".", ","};

// The status starts at -1, which is none of the command's exit codes, so an Outcome that was not
// filled in cannot pass for a success.
struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command in-process with `input` as its standard input, in a
// locale with these separators and this character set.
Outcome runWith(std::vector<std::string> arguments, const ovel::engine::Separators &locale = English,
                const std::string &input = "", const std::string &charset = "UTF-8")
{
    // The views borrow the strings in the by-value parameter, which therefore has to stay
    // unchanged until the run is over.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    // The command reads a file descriptor, not a stream. A memory file takes input of any length
    // at once, where a pipe would block as soon as its buffer is full, because nobody reads before
    // the run starts.
    const int in = memfd_create("ovel-input", 0);
    EXPECT_EQ(write(in, input.data(), input.size()), ssize_t(input.size()));
    // Writing left the offset at the end; without going back the command would see empty input.
    lseek(in, 0, SEEK_SET);
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *out = open_memstream(&outText, &outSize);
    std::FILE *err = open_memstream(&errText, &errSize);
    ovel::cli::Environment environment;
    environment.separators = locale;
    environment.charset = charset;
    Outcome outcome;
    outcome.status = ovel::cli::run(views, environment, in, out, err);
    // The buffer pointers and sizes of open_memstream are valid only after a flush or a close, so
    // both streams are closed before the text is copied. The buffers then belong to the caller and
    // are freed below.
    std::fclose(out);
    std::fclose(err);
    close(in);
    // The size is passed along so that a NUL byte in the output would not cut the text short.
    outcome.out.assign(outText, outSize);
    outcome.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return outcome;
}

// The final newline opens no further line, so a listing of 14 rows gives 14 entries, while a blank
// line inside the text counts as an empty one.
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
    // On a line of blanks alone the search returns npos, and substr throws for a start beyond the
    // end; the minimum turns such a line into empty text. Only leading blanks are dropped, so the
    // expected text has to spell out the end of the row, " < " for the marked one and three blanks
    // for another.
    for (const std::string &line : linesOf(out))
        if (line.substr(std::min(line.find_first_not_of(' '), line.size())) == text)
            return true;
    return false;
}

// Counts the bytes that do not continue a UTF-8 sequence, which is one per character: U+066B is
// the bytes D9 AB, of which only the first counts.
std::size_t characters(const std::string &utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// 1536 KB are 1536 * 1024 = 1,572,864 bytes and eight times as many bits, 12,582,912. The widest
// number, 13 characters here, sets the width of the column. 12 Mb are 0.0117 Gb, which shows as
// 0.01. The row of the unit that was entered carries the marker.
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
    // In the general format some rows hold the two-byte decimal separator and others hold none, so
    // rows padded by bytes would come out at different widths on screen.
    for (const std::string &line : lines)
        EXPECT_EQ(characters(line), width) << line;
    // Row 7 is the byte row, which is marked because no unit was given.
    EXPECT_EQ(lines[7].substr(lines[7].find_first_not_of(' ')), "1536\u066B5  Byte       B < ");
}

// The locale supplies both separators until an option replaces one of them, and an empty thousands
// separator leaves the digits ungrouped. Fixed, with two decimals, is the default; --general
// writes 1234.5 with the digits it has and no grouping.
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

// A minus followed by a digit starts a value, not an option, so no "--" is needed, though it may
// be given. -1.5 Gb are -1.5 * 1,073,741,824 / 8 = -201,326,592 bytes.
TEST(Command, ValueStartingWithMinusIsAValue)
{
    const Outcome o = runWith({"-1.5", "Gb"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(hasLine(o.out, "-1.50  Gigabit   Gb < ")) << o.out;
    EXPECT_TRUE(hasLine(o.out, "-201,326,592.00  Byte       B   ")) << o.out;
    EXPECT_EQ(runWith({"--", "-5"}).out, runWith({"-5"}).out);
}

// A unit can be named by its symbol, its name or the index of its row, where 0 to 6 are the bit
// units and 7 to 13 the byte units. Case matters, since Mb and MB are different units. An index
// may have one leading zero to make two digits, so "07" is read and "007" is not. The result -1
// means that no unit was found, also for text copied from a row of the listing.
TEST(Command, UnitArgumentForms)
{
    struct Case { const char *argument; int unit; };
    const Case cases[] = {
        {"bit", 0}, {"b", 0}, {"0", 0}, {"Mb", 2}, {"megabit", 2}, {"MB", 9}, {"megabyte", 9},
        {"B", 7}, {"byte", 7}, {"07", 7}, {"13", 13}, {"EB", 13}, {"exabyte", 13},
        {"14", -1}, {"-1", -1}, {"mb", -1}, {"Byte", -1}, {"", -1}, {"007", -1}, {"KiBi", -1},
        {"Bit        b", -1}, {"kilobyte (SI)", -1}, {"kibibyte ", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unitFromArgument(c.argument).unit, c.unit) << '"' << c.argument << '"';
    // The marker follows the unit; the default is byte.
    EXPECT_TRUE(hasLine(runWith({"1", "Mb"}).out, "1.00  Megabit   Mb < "));
    EXPECT_TRUE(hasLine(runWith({"1"}).out, "1.00  Byte       B < "));
}

// Wrong usage is status 2, kept apart from status 1 for a value or file that fails, and standard
// output stays empty so that a script never picks up half an answer. The lone --decimal-separator
// takes the following "1" as its value, and a digit cannot be a separator. After "--" the text
// --general is an ordinary operand, one more than the two allowed.
TEST(Command, UsageErrorsExitWithTwoAndPrintNothing)
{
    // (No argument at all now reads standard input; "1 --files /tmp" is a
    // file list now that options may follow operands.)
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "1"},
        {"1", "KB", "extra"},
        {"1", "parsec"},
        {"1", "mB"},
        {"--fixed", "--general", "1"},
        {"--files"},
        {"--decimal-separator=ab", "1"},
        {"--thousands-separator=\xC3", "1"},
        {"--decimal-separator", "1"},
        {"--", "1", "KB", "--general"},
    };
    for (const auto &arguments : cases) {
        const Outcome o = runWith(arguments);
        // The brackets show in a failure message where one argument ends and the next begins.
        std::string shown;
        for (const std::string &a : arguments)
            shown += '[' + a + ']';
        EXPECT_EQ(o.status, 2) << shown;
        EXPECT_EQ(o.out, "") << shown;
        EXPECT_TRUE(o.err.starts_with("ovel: ")) << shown << o.err;
    }
}

// A zero is a valid value with nothing to list, so it succeeds in silence, and a lone decimal
// point counts as zero too. Other text fails with status 1. "1,5" fails because a comma groups
// digits in this locale and a group has three of them.
TEST(Command, ZeroListsNothingAndTextThatDoesNotParseFails)
{
    for (const char *zero : {"0", "-0", ".", "0E999", "\t0\r"}) {
        const Outcome o = runWith({zero});
        EXPECT_EQ(o.status, 0) << zero;
        EXPECT_EQ(o.out, "") << zero;
        EXPECT_EQ(o.err, "") << zero;
    }
    // Unlike the window, which counts such text as 0, a script is told.
    for (const char *text : {"abc", "1,5", "1E5000", "-", "1\n2", "\xFF\xFE", "1.5XB", "1 2"}) {
        const Outcome o = runWith({text});
        EXPECT_EQ(o.status, 1) << text;
        EXPECT_EQ(o.out, "") << text;
        EXPECT_TRUE(o.err.starts_with("ovel: \"") && o.err.ends_with("\" is not a number.\n")) << o.err;
        // The value "1\n2" holds a newline of its own; the message must still be one line, so that
        // newline has to arrive escaped.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    const Outcome withUnit = runWith({"zz", "KB"});
    EXPECT_EQ(withUnit.status, 1);
    EXPECT_EQ(withUnit.err, "ovel: \"zz\" is not a number.\n");
}

// Too large a value is an overflow whether it overflows while it is read
// or while it is listed.
TEST(Command, OverflowPrintsTheErrorAndExitsWithOne)
{
    struct Case { const char *name; std::vector<std::string> arguments; std::string input; };
    const std::vector<Case> cases = {
        {"WhileListed", {"1E4932", "Kb"}, ""},
        {"WhileListedJustBelowTheTop", {"1.1E4932"}, ""},
        {"WhileRead", {"1.2E4932"}, ""},
        {"WhileReadWithUnit", {"1.2E4932", "b"}, ""},
        {"WhileReadGlued", {"1.2E4932KB"}, ""},
        {"WhileReadWithTo", {"--to=B", "-1.2E4932"}, ""},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments);
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_EQ(o.out, "") << c.name;
        EXPECT_EQ(o.err, "ovel: Floating point overflow.\n") << c.name;
    }
    // A line that fails still puts out an empty line, so the third result stays on the third line
    // and output can be matched to input by line number.
    const Outcome lines = runWith({"--to=B"}, English, "1.2E4932\n1.2E4932 KB\n1\n");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out, "\n\n1.00\n");
    EXPECT_EQ(lines.err, "ovel: line 1: Floating point overflow.\novel: line 2: Floating point overflow.\n");
    // Counted in bits the same number needs no multiplying, so it fits.
    EXPECT_EQ(runWith({"1E4932", "b"}).status, 0);
}

// The sizes of all paths are added and listed as one value in bytes: 1000 + 24 = 1,024, which is
// exactly one kilobyte. A sum of 0 lists nothing and still succeeds, as the value 0 does.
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

// One bad path is enough to withhold the sum, because a total without that file would look right
// and be wrong. The run goes on through the remaining paths, so a single call reports all the bad
// ones in the order given.
TEST(Command, EveryPathThatCannotBeMeasuredIsToldAndTheSumRefused)
{
    TempFolder folder;
    const std::string good = folder.file("good", 5);
    const std::string cwd = std::filesystem::current_path().string();
    const std::string fifo = folder.path() + "/fifo";
    // Opening a named pipe for reading normally waits for a writer. None ever comes here, so a
    // command that opened first and looked at the kind of file later would hang in this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder.path() + "/socket";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit together with its closing NUL, hence less than and not equal. This
    // stands before the copy, which checks no length itself.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const std::string linkToFifo = folder.path() + "/link";
    std::filesystem::create_symlink(fifo, linkToFifo);
    struct Case { const char *name; std::vector<std::string> paths; std::string message; };
    // The messages carry a full path: a relative one is put after the working directory, and a
    // "/../" in the middle is resolved. For a link the message names the link itself but tells the
    // kind of the file it leads to.
    const std::vector<Case> cases = {
        {"Folder", {good, folder.path()}, "ovel: cannot open file \"" + folder.path() + "\". Is a directory.\n"},
        {"Missing", {folder.path() + "/missing", good},
         "ovel: cannot open file \"" + folder.path() + "/missing\". No such file or directory.\n"},
        {"RelativeMissing", {"relative-missing"},
         "ovel: cannot open file \"" + cwd + "/relative-missing\". No such file or directory.\n"},
        {"FullPathNormalised", {folder.path() + "/../" + std::filesystem::path(folder.path()).filename().string() + "/x"},
         "ovel: cannot open file \"" + folder.path() + "/x\". No such file or directory.\n"},
        {"NamedPipe", {fifo}, "ovel: cannot open file \"" + fifo + "\". Is a named pipe.\n"},
        {"LinkToANamedPipe", {linkToFifo}, "ovel: cannot open file \"" + linkToFifo + "\". Is a named pipe.\n"},
        {"Socket", {socketPath}, "ovel: cannot open file \"" + socketPath + "\". Is a socket.\n"},
        {"CharacterDevice", {"/dev/null"}, "ovel: cannot open file \"/dev/null\". Is a character device.\n"},
        {"EveryBadPathInOrder", {"/nope1", good, "/nope2", fifo},
         "ovel: cannot open file \"/nope1\". No such file or directory.\n"
         "ovel: cannot open file \"/nope2\". No such file or directory.\n"
         "ovel: cannot open file \"" + fifo + "\". Is a named pipe.\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {"--files"};
        arguments.insert(arguments.end(), c.paths.begin(), c.paths.end());
        const Outcome o = runWith(arguments);
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_EQ(o.out, "") << c.name;
        EXPECT_EQ(o.err, c.message) << c.name;
    }
    close(listening);
}

// The window's drop shows the same messages in one box, which adds the
// last full stop itself.
TEST(FileTotal, ErrorHoldsEveryMessageOnALine)
{
    try {
        ovel::engine::fileSizeTotal({"/nope1", "/dev/null"});
        // Reached only if the total comes back without throwing, which would otherwise let the
        // test pass without checking anything.
        FAIL() << "no error";
    } catch (const ovel::engine::FileTotalError &error) {
        EXPECT_EQ(error.messages(), (std::vector<std::string>{"Cannot open file \"/nope1\". No such file or directory",
                                                               "Cannot open file \"/dev/null\". Is a character device"}));
        EXPECT_STREQ(error.what(), "Cannot open file \"/nope1\". No such file or directory.\n"
                                   "Cannot open file \"/dev/null\". Is a character device");
    }
}

// The wording is checked first by passing EACCES directly, so that part runs for every user. The
// rest needs a file that really cannot be opened, which the permission bits do not ensure for
// root.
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
    EXPECT_EQ(o.err, "ovel: cannot open file \"" + locked + "\". Permission denied.\n");
}

// The help text is searched for the words a user depends on instead of being compared whole, so
// its wording can change without breaking the test. The version text is compared in full.
TEST(Command, HelpAndVersion)
{
    const Outcome help = runWith({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *word : {"--fixed", "--general", "--decimal-separator=C", "--thousands-separator=C",
                             "--files PATH...", "--version", "--field=FIELDS", "--delimiter=X", "--padding=N", "--header[=N]",
                             "-h, --help", "exabyte", "EB", "Exit status", "\nReport bugs to: pelmar.ovel@example.com\n"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(runWith({"-h"}).out, help.out);
    // Lines for an 80-column terminal.
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    const Outcome version = runWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ovel (Pelmar Ovel) 1.1.0.0\nCopyright (C) 2026 Pelmar\n");
}

// /proc/self/exe is the test program itself, which carries version fields of its own, so no sample
// file is needed. Each field is looked for with a newline on both sides, which makes sure that it
// fills a whole line.
TEST(Command, VersionInfoTakesOnePath)
{
    const Outcome own = runWith({"--version-info", "/proc/self/exe"});
    EXPECT_EQ(own.status, 0);
    EXPECT_NE(own.out.find("\nProductName: Pelmar Ovel\n"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("\nIsPreRelease: false\n"), std::string::npos) << own.out;
    // A path that cannot be read says why.
    const Outcome missing = runWith({"--version-info", "/nonexistent/file"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "ovel: cannot open file \"/nonexistent/file\". No such file or directory.\n");
    // No path, two paths and a second command beside this one are all wrong usage.
    for (const std::vector<std::string> &wrong :
         {std::vector<std::string>{"--version-info"}, {"--version-info", "a", "b"}, {"--version-info", "--files", "a"}})
        EXPECT_EQ(runWith(wrong).status, 2);
}

// What a terminal would act on: C0 and C1 controls, DEL, and U+202E, which
// turns the rest of a line around.
bool actsOnTerminal(const std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A newline is let through because messages and listings end their own lines with it;
        // newlines that came from outside are caught by looking at how lines start or by counting
        // them.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f)
            return true;
        // In UTF-8 the controls U+0080 to U+009F are C2 followed by 80 to 9F. From C2 A0, the
        // no-break space, onwards the characters are harmless to a terminal.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return true;
        if (text.compare(i, 3, "\u202E") == 0)
            return true;
    }
    return false;
}

// One outside text for each way into a message: a path, a value, a unit, an option or a line of
// input.
struct EscapeCase
{
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    std::string charset;
    std::string shownAs; // how the outside text appears in the message
};

class TerminalEscapes : public testing::TestWithParam<EscapeCase>
{
};

TEST_P(TerminalEscapes, OutsideTextIsShownEscapedInMessagesStartingWithOvel)
{
    const EscapeCase &c = GetParam();
    const Outcome o = runWith(c.arguments, English, c.input, c.charset);
    EXPECT_FALSE(actsOnTerminal(o.err)) << o.err;
    EXPECT_NE(o.err.find(c.shownAs), std::string::npos) << o.err;
    // Outside text that managed to start a line of its own would show up here, because that line
    // would begin with neither of the two openings the command uses.
    for (const std::string &line : linesOf(o.err))
        EXPECT_TRUE(line.starts_with("ovel: ") || line.starts_with("Try 'ovel --help'")) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalEscapes,
    testing::Values(
        EscapeCase{"PathWithTitleSequence", {"--files", "/nope\x1b]0;title\x07"}, "", "UTF-8", "/nope\\x1b]0;title\\x07\""},
        EscapeCase{"PathWithNewline", {"--files", "/no\npe"}, "", "UTF-8", "\"/no\\x0ape\""},
        EscapeCase{"ValueWithClearScreen", {"1\x1b[2J"}, "", "UTF-8", "\"1\\x1b[2J\""},
        EscapeCase{"UnitWithEscape", {"1", "K\x1b" "B"}, "", "UTF-8", "\"K\\x1bB\""},
        EscapeCase{"ToUnitWithBell", {"--to=M\x07", "1"}, "", "UTF-8", "\"M\\x07\""},
        EscapeCase{"UnknownOption", {"--x\rA"}, "", "UTF-8", "\"--x\\x0dA\""},
        EscapeCase{"RightToLeftOverride", {"1\u202E" "BK"}, "", "UTF-8", "\"1\\u202eBK\""},
        EscapeCase{"C1ControlInUtf8", {"1\u009B" "2J"}, "", "UTF-8", "\"1\\u009b2J\""},
        EscapeCase{"BrokenUtf8", {"1\xFF"}, "", "UTF-8", "\"1\\xff\""},
        EscapeCase{"BackslashCannotForgeAnEscape", {"1\\x1b"}, "", "UTF-8", "\"1\\\\x1b\""},
        EscapeCase{"C1ByteInLatin1", {"1\x9B" "2J"}, "", "ISO-8859-1", "\"1\\x9b2J\""},
        EscapeCase{"InputLine", {}, "1\x1b[31m KB\n", "UTF-8", "line 1: \"1\\x1b[31m KB\""},
        EscapeCase{"InputUnit", {}, "1 K\x1b" "B\n", "UTF-8", "line 1: unknown UNIT \"K\\x1bB\""}),
    ovel::test::RowName());

// A little-endian 64-bit ELF file whose ".ovel_version" section holds the
// resource, as our own executables carry theirs.
std::string elfWithVersion(const vtest::Bytes &resource)
{
    // The section names in one table, each ended by a NUL. ".shstrtab" starts at offset 1 and
    // ".ovel_version" at 11, the two numbers given to section() below; changing a name means
    // changing these and the length of 25.
    const std::string names = std::string("\0.shstrtab\0.ovel_version\0", 25);
    std::string file(64, '\0');
    const std::size_t namesAt = file.size();
    file += names;
    const std::size_t payloadAt = file.size();
    file.append(resource.begin(), resource.end());
    // Rounds the size up to a multiple of 8, since the section headers hold 64-bit fields: 90
    // bytes become 96.
    file.resize((file.size() + 7) / 8 * 8, '\0');
    const std::size_t headersAt = file.size();
    const auto put = [&](std::size_t at, std::uint64_t value, int bytes) {
        // Writes the lowest byte first, whatever the byte order of the machine that runs the test.
        for (int i = 0; i < bytes; ++i)
            file[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    // Three section headers of 64 bytes. The first stays all zero, as ELF requires of section 0.
    file.append(3 * 64, '\0');
    // The ELF magic, then 2 for 64-bit, 1 for little-endian and 1 for the format version.
    file.replace(0, 7, "\x7F" "ELF\x02\x01\x01", 7);
    // The file header's fields about sections: where the headers start, the size of one, how many
    // there are, and which one holds the names. That last one is 1, the section filled in first
    // below.
    put(0x28, headersAt, 8);
    put(0x3A, 64, 2);
    put(0x3C, 3, 2);
    put(0x3E, 1, 2);
    // Fills the name offset, the type, the file offset and the size of one section header; the
    // fields left out stay zero.
    const auto section = [&](int index, std::uint32_t name, std::uint32_t type, std::size_t at, std::size_t size) {
        const std::size_t h = headersAt + std::size_t(index) * 64;
        put(h, name, 4);
        put(h + 4, type, 4);
        put(h + 0x18, at, 8);
        put(h + 0x20, size, 8);
    };
    // Type 3 is a string table and type 1 is plain program data.
    section(1, 1, 3, namesAt, names.size());
    section(2, 11, 1, payloadAt, resource.size());
    return file;
}

// A file's version fields come from outside: a field cannot reach the
// terminal raw, nor forge a line of its own.
TEST(Command, VersionInfoFieldsAreShownEscaped)
{
    using namespace vtest;
    // The product name carries a terminal title sequence and then a newline with a made-up
    // FileVersion behind it, which printed raw would look like a field of the file. The string
    // table's name 040904E4 is the language 0x0409 and the code page 0x04E4 that the translation
    // entry lists.
    const Bytes resource = serialize(root(
        {}, {stringFileInfo({table(u"040904E4", {text(u"ProductName", u"Evil\x1b]0;pwned\x07\nFileVersion: 6.6.6"),
                                                 text(u"Comments", u"\u202Eright to left")})}),
             varFileInfo({{0x0409, 0x04E4}})}));
    TempFolder folder;
    const std::string path = folder.path() + "/evil.so";
    std::ofstream(path, std::ios::binary) << elfWithVersion(resource);
    const Outcome o = runWith({"--version-info", path});
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(actsOnTerminal(o.out)) << o.out;
    EXPECT_NE(o.out.find("\nProductName: Evil\\x1b]0;pwned\\x07\\x0aFileVersion: 6.6.6\n"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("\nComments: \\u202eright to left\n"), std::string::npos) << o.out;
    // One line per field and not one more: a newline that slipped through from a value would raise
    // this count.
    EXPECT_EQ(linesOf(o.out).size(), std::size(ovel::version::VersionRecordFields));
}

// The reason is the part of the message that tells why the separator was refused.
struct SeparatorOptionCase
{
    const char *name;
    std::vector<std::string> arguments;
    ovel::engine::Separators locale;
    std::string reason; // empty: accepted
};

class SeparatorOptions : public testing::TestWithParam<SeparatorOptionCase>
{
};

// A separator that could be mistaken for part of a number, or that cannot be seen, would make the
// listing say something else than it means. It is therefore turned down as wrong usage before
// anything is printed.
TEST_P(SeparatorOptions, RefuseWhatMakesTheListingLie)
{
    const SeparatorOptionCase &c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    // Options may stand before the value, so the same value and unit can follow whatever options a
    // case has.
    arguments.push_back("1536");
    arguments.push_back("KB");
    const Outcome o = runWith(arguments, c.locale);
    if (c.reason.empty()) {
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(linesOf(o.out).size(), 14u) << o.out;
    } else {
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    }
}

// The two separators may not be equal, and an option is also held against the locale's other
// separator: --thousands-separator=. fails where the locale's decimal separator is a point. The
// last case goes the other way. There the decimal separator asked for equals the locale's
// grouping, and the grouping gives way, since the user did not ask for it.
INSTANTIATE_TEST_SUITE_P(
    Options, SeparatorOptions,
    testing::Values(
        SeparatorOptionCase{"DigitDecimal", {"--decimal-separator=0"}, English, "it is a digit"},
        SeparatorOptionCase{"EmptyDecimal", {"--decimal-separator="}, English, "it is empty"},
        SeparatorOptionCase{"SameForBoth", {"--decimal-separator=,", "--thousands-separator=,"}, English, "both be \",\""},
        SeparatorOptionCase{"ThousandsSameAsTheLocalesDecimal", {"--thousands-separator=."}, English, "both be \".\""},
        SeparatorOptionCase{"Newline", {"--thousands-separator=\n"}, English, "control character"},
        SeparatorOptionCase{"Minus", {"--thousands-separator=-"}, English, "it is a sign"},
        SeparatorOptionCase{"CapitalE", {"--decimal-separator=E"}, English, "it marks the exponent"},
        SeparatorOptionCase{"Blank", {"--thousands-separator= "}, English, "it is white space"},
        SeparatorOptionCase{"RightToLeftOverride", {"--thousands-separator=\u202E"}, English, "format character"},
        SeparatorOptionCase{"TwoCharacters", {"--decimal-separator=ab"}, English, "not one character"},
        SeparatorOptionCase{"NoGrouping", {"--thousands-separator="}, English, ""},
        SeparatorOptionCase{"NoBreakSpaceGrouping", {"--thousands-separator=\u00A0"}, English, ""},
        SeparatorOptionCase{"Swapped", {"--decimal-separator=,", "--thousands-separator=."}, English, ""},
        SeparatorOptionCase{"DecimalDropsTheLocalesSameGrouping", {"--decimal-separator=."}, {",", "."}, ""}),
    ovel::test::RowName());

// Options are recognised between and after the operands until "--" ends them. Arguments are taken
// from left to right, which is why --help before --bogus prints the help while --bogus before
// --help is an error.
TEST(Command, OptionsAnywhereBeforeTheEndOfOptions)
{
    TempFolder folder;
    const std::string file = folder.file("f", 2048);
    // A file whose own name is "--"; its 1,024 bytes differ from the other file's 2,048, so the
    // listing tells which of the two was measured.
    const std::string dashed = folder.file("--", 1024);
    struct Case { const char *name; std::vector<std::string> arguments; int status; std::string line; };
    const std::vector<Case> cases = {
        {"EndOfOptionsBeforePaths", {"--files", "--", file}, 0, "2,048.00  Byte       B < "},
        {"OptionAfterAPath", {"--files", file, "--general"}, 0, "2048  Byte       B < "},
        {"OptionAfterTheUnit", {"2", "KB", "--general"}, 0, "2048  Byte       B   "},
        {"PathNamedLikeAnOption", {"--files", "--", folder.path() + "/--"}, 0, "1,024.00  Byte       B < "},
        {"ValueAfterEndOfOptions", {"--", "-2", "KB"}, 0, "-2,048.00  Byte       B   "},
        // As in GNU programs, the first of --help and --version is the command.
        {"VersionWithOperands", {"--version", "extra", "junk"}, 0, "ovel (Pelmar Ovel) 1.1.0.0"},
        {"HelpWithOperand", {"--help", "5"}, 0, "Usage: ovel [OPTION...] [--] VALUE [UNIT]"},
        {"HelpBeforeVersion", {"--help", "--version"}, 0, "Usage: ovel [OPTION...] [--] VALUE [UNIT]"},
        {"VersionBeforeHelp", {"--version", "-h"}, 0, "ovel (Pelmar Ovel) 1.1.0.0"},
        {"HelpBeforeAWrongOption", {"--files", "--help", "--bogus"}, 0, "Usage: ovel [OPTION...] [--] VALUE [UNIT]"},
        {"WrongOptionBeforeHelp", {"--bogus", "--help"}, 2, ""},
        {"VersionInfoAndFiles", {"--version-info", "--files", "x"}, 2, ""},
        {"OptionAfterEndOfOptionsIsAnOperand", {"1", "--", "--general"}, 2, ""},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.name << '\n' << o.err;
        // An empty expected line stands for no output at all, not for a blank line.
        if (c.line.empty())
            EXPECT_EQ(o.out, "") << c.name;
        else
            EXPECT_TRUE(hasLine(o.out, c.line)) << c.name << '\n' << o.out << o.err;
    }
}

// The value is the part before the unit as text, so that the test can read it with parseValue and
// compare numbers; an empty one means that the word must be refused.
struct GluedCase
{
    const char *name;
    std::string text;
    std::string value; // empty: not a quantity
    int unit;
};

class GluedUnits : public testing::TestWithParam<GluedCase>
{
};

TEST_P(GluedUnits, SplitIntoValueAndUnit)
{
    const GluedCase &c = GetParam();
    // Starts out as true so that the check below fails if the function leaves it untouched.
    bool beyondRange = true;
    const std::optional<ovel::engine::Quantity> q = quantityOfWord(c.text, ".", beyondRange, ovel::engine::UnitSystem::Binary);
    EXPECT_FALSE(beyondRange);
    if (c.value.empty()) {
        // The streamed parts are evaluated only when the check fails, which is when there is a
        // value to read.
        EXPECT_FALSE(q.has_value()) << q->number << ' ' << q->unit;
        return;
    }
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->number, *ovel::engine::parseValue(c.value, "."));
    EXPECT_EQ(q->unit, c.unit);
    // And as the command shows it: the marked row is the unit's.
    const Outcome o = runWith({"--general", c.text});
    EXPECT_EQ(o.status, 0);
    const std::vector<std::string> lines = linesOf(o.out);
    ASSERT_EQ(lines.size(), 14u) << o.err;
    // The unit's index is also the number of its row. The listing is the binary one here, so 2KiB
    // marks the KB row.
    EXPECT_TRUE(lines[std::size_t(c.unit)].ends_with(" < ")) << o.out;
}

// An E starts an exponent only if digits follow: 1EB is one exabyte, while 2E3MB is 2000
// megabytes. Digits at the end belong to the number, so 18 is 18 bytes and not 1 with the unit of
// index 8. A blank before the unit stays with the value's text, as in "1.5 ".
INSTANTIATE_TEST_SUITE_P(
    Texts, GluedUnits,
    testing::Values(GluedCase{"GigabytesWithDecimals", "1.5GB", "1.5", 10},
                    GluedCase{"Kilobytes", "1536KB", "1536", 8}, GluedCase{"Gigabits", "10Gb", "10", 3},
                    GluedCase{"Name", "3kilobyte", "3", 8}, GluedCase{"Bits", "8b", "8", 0},
                    GluedCase{"PlainNumberIsBytes", "1.5", "1.5", 7},
                    GluedCase{"ExabyteNotExponent", "1EB", "1", 13}, GluedCase{"ExabitNotExponent", "1Eb", "1", 6},
                    GluedCase{"ExponentThenUnit", "2E3MB", "2E3", 9},
                    GluedCase{"BlankBetween", "1.5 GB", "1.5 ", 10},
                    GluedCase{"SymbolsAreCaseSensitive", "1.5gb", "", 0}, GluedCase{"UnknownUnit", "1.5Gib", "", 0},
                    GluedCase{"IndexCannotBeGlued", "18", "18", 7}, GluedCase{"UnitAlone", "KB", "", 0},
                    GluedCase{"IecSymbol", "2KiB", "2", 8}, GluedCase{"IecBits", "3Mibit", "3", 2},
                    GluedCase{"IecName", "4exbibyte", "4", 13}, GluedCase{"SiKilobyte", "1kB", "1", 8},
                    GluedCase{"SiKilobit", "1kb", "1", 1}, GluedCase{"SiBitSymbol", "5Gbit", "5", 3},
                    GluedCase{"NotANumberBeforeTheUnit", "x1KB", "", 0}),
    ovel::test::RowName());

// With --to only the number of one row is printed, without padding, name or marker. A zero prints
// 0.00 here, though a listing of zero prints nothing. With the decimal separator set to a comma
// the locale's equal grouping is dropped, so 1536.5 * 8192 bits show as 12587008,00.
TEST(Command, ToPrintsOnlyThatRowsNumberText)
{
    TempFolder folder;
    struct Case { const char *name; std::vector<std::string> arguments; int status; std::string out; std::string err; };
    const std::vector<Case> cases = {
        {"Fixed", {"--to=MB", "1536", "KB"}, 0, "1.50\n", ""},
        {"Glued", {"--to=MB", "1536KB"}, 0, "1.50\n", ""},
        {"Grouped", {"--to=b", "1536", "KB"}, 0, "12,582,912.00\n", ""},
        {"General", {"--general", "--to=b", "10Gb"}, 0, "10737418240\n", ""},
        {"ByName", {"--to=kilobit", "1", "B"}, 0, "0.01\n", ""},
        {"ByIndex", {"--to=0", "1", "B"}, 0, "8.00\n", ""},
        {"Zero", {"--to=KB", "0"}, 0, "0.00\n", ""},
        {"DecimalOptionOnly", {"--to=b", "--decimal-separator=,", "1536,5", "KB"}, 0, "12587008,00\n", ""},
        {"Files", {"--to=KB", "--files", folder.file("a", 1536)}, 0, "1.50\n", ""},
        {"NotANumber", {"--to=KB", "abc"}, 1, "", "ovel: \"abc\" is not a number.\n"},
        {"Overflow", {"--to=EB", "1E4932", "Kb"}, 1, "", "ovel: Floating point overflow.\n"},
        {"UnknownUnit", {"--to=parsec", "1"}, 2, "", ""},
        {"EmptyUnit", {"--to=", "1"}, 2, "", ""},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.name << '\n' << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        // For wrong usage only the status and the empty output count in this table; the wording of
        // such messages is compared in other tables.
        if (c.status != 2) {
            EXPECT_EQ(o.err, c.err) << c.name;
        }
    }
}

// A unit of -1 means that the argument names no unit, and then the system and the bytes say
// nothing.
struct UnitReading
{
    const char *name;
    const char *argument;
    std::vector<std::string> mode; // --si, --iec or nothing
    ovel::engine::UnitSystem system;
    int unit;
    std::string bytes; // one of the unit in bytes, as --to=B prints it
};

class UnitSystemArguments : public testing::TestWithParam<UnitReading>
{
};

// What a UNIT names in each mode: the IEC names count in 1024 always, the
// others in 1000 under --si only; an index is a row of the listed system.
TEST_P(UnitSystemArguments, NameTheUnitOfTheirSystem)
{
    using ovel::engine::UnitSystem;
    const UnitReading &c = GetParam();
    // The test passes on the system that the command derives from the same option, so both ways of
    // asking are about the same listing.
    const UnitSystem listed = c.mode.empty() ? UnitSystem::Binary
                              : c.mode[0] == "--si" ? UnitSystem::Decimal : UnitSystem::Iec;
    const ovel::engine::UnitChoice unit = unitFromArgument(c.argument, listed);
    EXPECT_EQ(unit.unit, c.unit);
    // Nothing more to compare for a name that was refused.
    if (c.unit < 0)
        return;
    EXPECT_EQ(unit.system, c.system);
    // And as the command reads it, given apart and glued.
    for (const bool glued : {false, true}) {
        std::vector<std::string> arguments = c.mode;
        arguments.push_back("--to=B");
        // An index cannot be glued to the value, as "1" and "9" would read as 19, so it is given
        // apart in both passes.
        if (glued && !std::isdigit(static_cast<unsigned char>(c.argument[0]))) {
            arguments.push_back(std::string("1") + c.argument);
        } else {
            arguments.push_back("1");
            arguments.push_back(c.argument);
        }
        const Outcome o = runWith(arguments);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.bytes + "\n");
    }
}

// Bit units show their factor divided by 8: one kbit is 1024 / 8 = 128 bytes by default and 1000 /
// 8 = 125 under --si. KiB stays 1,024 in each mode, but kB and MB change with --si. Index 9 is a
// megabyte of 1,000,000 bytes under --si and 1,048,576 bytes in the other two modes.
INSTANTIATE_TEST_SUITE_P(
    Names, UnitSystemArguments,
    testing::Values(
        UnitReading{"IecSymbol", "KiB", {}, ovel::engine::UnitSystem::Iec, 8, "1,024.00"},
        UnitReading{"IecSymbolUnderSi", "KiB", {"--si"}, ovel::engine::UnitSystem::Iec, 8, "1,024.00"},
        UnitReading{"IecName", "kibibyte", {"--si"}, ovel::engine::UnitSystem::Iec, 8, "1,024.00"},
        UnitReading{"IecBits", "Mibit", {}, ovel::engine::UnitSystem::Iec, 2, "131,072.00"},
        UnitReading{"IecUnderIec", "GiB", {"--iec"}, ovel::engine::UnitSystem::Iec, 10, "1,073,741,824.00"},
        UnitReading{"SiSymbolWithoutSiIsBinary", "kB", {}, ovel::engine::UnitSystem::Binary, 8, "1,024.00"},
        UnitReading{"SiSymbolUnderSi", "kB", {"--si"}, ovel::engine::UnitSystem::Decimal, 8, "1,000.00"},
        UnitReading{"LowercaseKilobitUnderSi", "kb", {"--si"}, ovel::engine::UnitSystem::Decimal, 1, "125.00"},
        UnitReading{"SiBitSymbolWithoutSi", "kbit", {}, ovel::engine::UnitSystem::Binary, 1, "128.00"},
        UnitReading{"SiExabitUnderSi", "Ebit", {"--si"}, ovel::engine::UnitSystem::Decimal, 6, "125,000,000,000,000,000.00"},
        UnitReading{"BinarySymbolUnderSi", "MB", {"--si"}, ovel::engine::UnitSystem::Decimal, 9, "1,000,000.00"},
        UnitReading{"BinaryNameUnderSi", "megabyte", {"--si"}, ovel::engine::UnitSystem::Decimal, 9, "1,000,000.00"},
        UnitReading{"BinarySymbolUnderIec", "MB", {"--iec"}, ovel::engine::UnitSystem::Binary, 9, "1,048,576.00"},
        UnitReading{"IndexUnderSi", "9", {"--si"}, ovel::engine::UnitSystem::Decimal, 9, "1,000,000.00"},
        UnitReading{"IndexUnderIec", "9", {"--iec"}, ovel::engine::UnitSystem::Iec, 9, "1,048,576.00"},
        UnitReading{"IndexByDefault", "9", {}, ovel::engine::UnitSystem::Binary, 9, "1,048,576.00"},
        UnitReading{"IecSymbolIsCaseSensitive", "KIB", {}, ovel::engine::UnitSystem::Binary, -1, ""},
        UnitReading{"NoLowercaseMegabyte", "mB", {"--si"}, ovel::engine::UnitSystem::Binary, -1, ""},
        UnitReading{"NoCapitalKilobit", "Kbit", {}, ovel::engine::UnitSystem::Binary, -1, ""}),
    ovel::test::RowName());

// --si and --iec: their --to, their input, and the two together (in the C
// locale, without grouping).
TEST(Command, UnitSystemOptions)
{
    struct Case { const char *name; std::vector<std::string> arguments; std::string input; int status; std::string out; std::string err; };
    const std::vector<Case> cases = {
        {"SiMegabytes", {"--si", "--to=MB", "1.5GB"}, "", 0, "1500.00\n", ""},
        {"SiToGibibytes", {"--si", "--to=GiB", "500GB"}, "", 0, "465.66\n", ""},
        {"BinaryToKibibytes", {"--to=KiB", "1MB"}, "", 0, "1024.00\n", ""},
        {"KibibytesToBinary", {"--to=MB", "1536", "KiB"}, "", 0, "1.50\n", ""},
        {"SiKilobytesFromKibibytes", {"--si", "--to=kB", "1KiB"}, "", 0, "1.02\n", ""},
        {"IecToBinaryKilobytes", {"--iec", "--to=KB", "1KiB"}, "", 0, "1.00\n", ""},
        {"SiIndex", {"--si", "--to=8", "1", "MB"}, "", 0, "1000.00\n", ""},
        {"IecIndex", {"--iec", "--to=8", "1MB"}, "", 0, "1024.00\n", ""},
        {"SiExabitsInBits", {"--si", "--general", "--to=b", "1", "Ebit"}, "", 0, "1E18\n", ""},
        {"Prefixes", {"--s", "--gen", "--to=B", "1kB"}, "", 0, "1000\n", ""},
        {"IecPrefix", {"--ie", "--to=B", "1kB"}, "", 0, "1024.00\n", ""},
        {"Repeated", {"--si", "--si", "--to=B", "1kB"}, "", 0, "1000.00\n", ""},
        {"Input", {"--si", "--to=B"}, "1 kB\n1KiB\n2 MB\n", 0, "1000.00\n1024.00\n2000000.00\n", ""},
        {"Field", {"--si", "--to=MB", "--field=1"}, "1.5GB a\n1GiB b\n", 0, "1500.00 a\n1073.74 b\n", ""},
        {"SiOverflowsInItsBitRow", {"--si", "--to=EB", "1.2E4929", "kB"}, "", 1, "",
         "ovel: Floating point overflow.\n"},
        {"SiListingOverflows", {"--si", "1.2E4929", "kB"}, "", 1, "", "ovel: Floating point overflow.\n"},
        {"BothSystems", {"--si", "--iec", "1"}, "", 2, "",
         "ovel: --si and --iec exclude each other\nTry 'ovel --help' for more information.\n"},
        {"BothSystemsOtherOrder", {"--iec", "--to=B", "--si"}, "", 2, "",
         "ovel: --si and --iec exclude each other\nTry 'ovel --help' for more information.\n"},
        {"SiTakesNoValue", {"--si=1", "1"}, "", 2, "",
         "ovel: option --si takes no value\nTry 'ovel --help' for more information.\n"},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments, {".", ""}, c.input);
        EXPECT_EQ(o.status, c.status) << c.name << '\n' << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
        EXPECT_EQ(o.err, c.err) << c.name;
    }
}

// A decimal or IEC listing marks the entered unit, or no row when the unit
// has no namesake in the listed system.
TEST(Command, SystemListingsMarkTheEnteredUnit)
{
    struct Case { const char *name; std::vector<std::string> arguments; std::string marked; };
    const std::vector<Case> cases = {
        {"SiGigabytes", {"--si", "1.5", "GB"}, "1.50  Gigabyte (SI)   GB < "},
        {"SiBytesFromIec", {"--si", "3", "B"}, "3.00  Byte             B < "},
        {"IecFromBinaryKilobytes", {"--iec", "1KB"}, "1.00  Kibibyte   KiB < "},
        {"IecMebibits", {"--iec", "2Mibit"}, "2.00  Mebibit  Mibit < "},
        {"BinaryFromIec", {"1GiB"}, "1.00  Gigabyte  GB < "},
        {"SiFromKibibytes", {"--si", "1", "KiB"}, ""},
        {"BinaryFromSiKilobytesUnderSi", {"--iec", "--si", "1"}, ""},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments);
        // This one case joins two options that exclude each other, so there is no listing to look
        // into. It is picked by name because a case has no field for the status; the conversion to
        // std::string makes this a comparison of the text and not of two pointers.
        if (c.name == std::string("BinaryFromSiKilobytesUnderSi")) {
            EXPECT_EQ(o.status, 2);
            continue;
        }
        EXPECT_EQ(o.status, 0) << c.name << o.err;
        const std::vector<std::string> lines = linesOf(o.out);
        ASSERT_EQ(lines.size(), 14u) << c.name;
        const auto marked = std::count_if(lines.begin(), lines.end(), [](const std::string &l) { return l.ends_with(" < "); });
        EXPECT_EQ(marked, c.marked.empty() ? 0 : 1) << c.name << '\n' << o.out;
        if (!c.marked.empty()) {
            EXPECT_TRUE(hasLine(o.out, c.marked)) << c.name << '\n' << o.out;
        }
    }
}

TEST(StandardInput, OneNumberTextPerLineInInputOrder)
{
    const Outcome o = runWith({"--to=MB"}, English,
                              "1.5GB\n10 Gb\nabc\n\n1E4932 Kb\n3kilobyte\n1 2 3\n5 furlong\n  2048  KB  \n0\n1024KB");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "1,536.00\n1,280.00\n\n\n\n0.00\n\n\n2.00\n0.00\n1.00\n");
    EXPECT_EQ(o.err,
              "ovel: line 3: \"abc\" is not a number.\n"
              "ovel: line 5: Floating point overflow.\n"
              "ovel: line 7: too many words in \"1 2 3\"; a line is VALUE [UNIT].\n"
              "ovel: line 8: unknown UNIT \"furlong\".\n");
}

// Two listings of 14 rows and one blank line between them make 29 lines. The zero and the blank
// input line add nothing, not even a second separating line.
TEST(StandardInput, ListingsPartedByABlankLine)
{
    const Outcome o = runWith({"--general"}, English, "1 KB\n0\n\n2KB\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const std::vector<std::string> lines = linesOf(o.out);
    ASSERT_EQ(lines.size(), 29u) << o.out;
    EXPECT_TRUE(lines[8].ends_with(" 1  Kilobyte  KB < ")) << lines[8];
    EXPECT_EQ(lines[14], "");
    EXPECT_TRUE(lines[15 + 7].ends_with(" 2048  Byte       B   ")) << lines[15 + 7];
    // Each listing pads to its own width, as one listing on its own would.
    EXPECT_EQ(o.out.substr(0, o.out.find("\n\n") + 1), runWith({"--general", "1", "KB"}).out);
}

// Running without arguments means reading standard input, so an empty input is a success and not
// wrong usage.
TEST(StandardInput, EmptyInputListsNothing)
{
    const Outcome o = runWith({});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}

// A line beyond the limit costs only its own result: it leaves an empty line in the output, and
// reading goes on behind its end. The last one, of blanks alone and without a newline, is judged
// by its length too and not passed over as a blank line.
TEST(StandardInput, TooLongALineIsReportedAndSkipped)
{
    std::string input = "1\n";
    input += std::string(ovel::cli::LineReader::MaxLine + 10, '1');
    input += "\n2\n";
    input += std::string(3 * ovel::cli::LineReader::MaxLine, ' '); // no end of line
    const Outcome o = runWith({"--to=B"}, English, input);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "1.00\n\n2.00\n\n");
    EXPECT_EQ(o.err, "ovel: line 2: longer than 65536 bytes; skipped.\n"
                     "ovel: line 4: longer than 65536 bytes; skipped.\n");
}

// Where lines are kept (a header, lines of fields), one too long to convert
// goes out byte for byte all the same, and is reported unless a header.
TEST(StandardInput, TooLongALineOfFieldsIsKeptByteForByte)
{
    const std::size_t max = ovel::cli::LineReader::MaxLine;
    std::string path = "/";
    // The letters run through the alphabet with slashes in between, so a piece that got lost,
    // doubled or swapped changes the text instead of disappearing among equal characters.
    for (std::size_t i = 0; path.size() < 3 * max + 7; ++i)
        path += char('a' + i % 26) + std::string(i % 11 == 0 ? "/" : "");
    const std::string header = "size\t" + path.substr(0, max + 1);
    const std::string input = header + "\n1024\tx\n2048\t" + path + "\r\n3072\ty\n4096 " + path;
    const Outcome o = runWith({"--header", "--to=KB", "--field=1"}, English, input);
    EXPECT_EQ(o.status, 1);
    // Compared as a plain truth value, since a failing comparison of strings would print several
    // hundred thousand characters.
    EXPECT_TRUE(o.out == header + "\n1.00\tx\n2048\t" + path + "\r\n3.00\ty\n4096 " + path + "\n");
    EXPECT_EQ(o.err, "ovel: line 3: longer than 65536 bytes; kept as it is.\n"
                     "ovel: line 5: longer than 65536 bytes; kept as it is.\n");
}

// A long line comes in pieces no larger than the reader's buffer, however
// long it is, and the line after it comes whole.
TEST(StandardInput, LongLineComesInBoundedPieces)
{
    using ovel::cli::LineReader;
    std::string longLine;
    // Counting up makes each stretch of the line different, so the joined text matches only if no
    // piece is missing or repeated.
    for (std::size_t i = 0; longLine.size() < 9 * LineReader::MaxLine; ++i)
        longLine += std::to_string(i) + ' ';
    const std::string input = longLine + "\nshort\n";
    const int fd = memfd_create("ovel-input", 0);
    ASSERT_EQ(write(fd, input.data(), input.size()), ssize_t(input.size()));
    lseek(fd, 0, SEEK_SET);
    LineReader reader(fd);
    std::string_view piece;
    std::string joined;
    LineReader::Result result;
    while ((result = reader.next(piece)) == LineReader::Result::LongPiece) {
        // Each piece is added to the text at once, before the next call to the reader.
        EXPECT_LE(piece.size(), 2 * LineReader::MaxLine);
        joined += piece;
    }
    EXPECT_EQ(result, LineReader::Result::LongLast);
    EXPECT_LE(piece.size(), 2 * LineReader::MaxLine);
    joined += piece;
    EXPECT_TRUE(joined == longLine);
    EXPECT_EQ(reader.next(piece), LineReader::Result::Line);
    EXPECT_EQ(piece, "short");
    EXPECT_EQ(reader.next(piece), LineReader::Result::End);
    close(fd);
}

// Lines that straddle the reader's blocks arrive whole and in order.
TEST(StandardInput, ManyLinesAcrossReadBlocks)
{
    std::string input, expected;
    // Counts by the size of the input and not by lines, so it spans at least five times the
    // longest line whatever the limit is.
    for (int i = 1; input.size() < 5 * ovel::cli::LineReader::MaxLine; ++i) {
        // Lengths that vary, so the block edges fall everywhere in a line.
        input += std::string(std::size_t(i % 7), ' ') + std::to_string(i) + (i % 2 ? "KB" : " KB") + "\n";
        expected += std::to_string(i * 1024) + ".00\n";
    }
    const Outcome o = runWith({"--to=B", "--thousands-separator="}, English, input);
    EXPECT_EQ(o.status, 0) << o.err.substr(0, 200);
    // The sizes are compared first, and the texts then only as equal or not, which keeps a failure
    // message short. The error text above is cut to 200 bytes for the same reason.
    ASSERT_EQ(o.out.size(), expected.size());
    EXPECT_TRUE(o.out == expected);
}

// 1234567.5 KB are 1234567.5 * 8192 = 10,113,576,960 bits. The separators are held as UTF-8
// inside, where the no-break space takes two bytes, and have to come out as the single byte of the
// locale's own set. An option's value arrives in that set as well.
TEST(StandardInput, NonUtf8LocaleReadsAndWritesItsOwnCharacterSet)
{
    // Latin-1 French: decimal comma, grouping with the no-break space, which
    // is the single byte 0xA0 on both sides.
    const ovel::engine::Separators french{",", "\u00A0"};
    const Outcome o = runWith({"--to=b"}, french, "1234567,5 KB\n", "ISO-8859-1");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "10\xA0" "113\xA0" "576\xA0" "960,00\n");
    const Outcome option = runWith({"--to=b", "--thousands-separator=\xA0", "1234567,5", "KB"}, {",", "."}, "",
                                   "ISO-8859-1");
    EXPECT_EQ(option.out, o.out) << option.err;
    // A field's number in the same set, the rest of its line untouched.
    const Outcome field = runWith({"--to=b", "--field=2"}, french, "caf\xE9 1234567,5KB \xE9t\xE9\r\n", "ISO-8859-1");
    // 0xE9 is a letter in Latin-1 but broken UTF-8 where it stands here; the bytes outside the
    // number must pass through without being decoded and changed.
    EXPECT_EQ(field.status, 0) << field.err;
    EXPECT_EQ(field.out, "caf\xE9 10\xA0" "113\xA0" "576\xA0" "960,00 \xE9t\xE9\r\n");
}

struct OptionCase
{
    const char *name;
    std::vector<std::string> arguments;
    int status;
    std::string out; // "" for none; "*" for any
    std::string err; // a part of the message; "" for none
};

class GnuOptions : public testing::TestWithParam<OptionCase>
{
};

// Long options may be shortened as far as they stay unambiguous, and their value may follow after
// "=" or as the next argument.
TEST_P(GnuOptions, ReadAsGnuToolsReadThem)
{
    const OptionCase &c = GetParam();
    const Outcome o = runWith(c.arguments);
    EXPECT_EQ(o.status, c.status) << o.err;
    // The star is for output that another test already compares, such as the help text.
    if (c.out != "*") {
        EXPECT_EQ(o.out, c.out);
    }
    if (c.err.empty()) {
        EXPECT_EQ(o.err, "");
    } else {
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
    // Each wrong usage ends with the same hint, on a line of its own.
    if (c.status == 2) {
        EXPECT_TRUE(o.err.ends_with("\nTry 'ovel --help' for more information.\n")) << o.err;
    }
}

// An option that needs a value takes the next argument whatever it is, even "--", which is then
// refused as a separator. A full name wins over a longer one that starts with it, so --version
// works beside --version-info, while --vers fits both and is ambiguous. After a minus, a digit or
// a decimal point makes a value (-.5KB is -512 bytes) and a letter makes an option.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GnuOptions,
    testing::Values(
        OptionCase{"ValueAsNextArgument", {"--to", "MB", "1536KB"}, 0, "1.50\n", ""},
        OptionCase{"ValueAfterEquals", {"--to=MB", "1536KB"}, 0, "1.50\n", ""},
        OptionCase{"NextArgumentTakenWhateverItLooksLike", {"--thousands-separator", "--", "--to=b", "1", "KB"}, 2, "",
                   "\"--\" cannot be used"},
        OptionCase{"UnambiguousPrefix", {"--gen", "--line", "--to=b", "10Gb"}, 0, "10737418240\n", ""},
        OptionCase{"PrefixWithValueAsNextArgument", {"--dec", ",", "--to=KB", "1,5MB"}, 0, "1536,00\n", ""},
        OptionCase{"ExactNameBeforeLongerOnes", {"--version"}, 0, "*", ""},
        OptionCase{"AmbiguousNamesCandidates", {"--fi", "1"}, 2, "",
                   "option \"--fi\" is ambiguous; possibilities: --field --files --fixed"},
        OptionCase{"AmbiguousVersion", {"--vers"}, 2, "", "possibilities: --version --version-info"},
        OptionCase{"Unknown", {"--bogus"}, 2, "", "unknown option \"--bogus\""},
        OptionCase{"ValueMissingAtTheEnd", {"1", "--to"}, 2, "", "option --to needs a value"},
        OptionCase{"ValueGivenToAFlag", {"--files=x"}, 2, "", "option --files takes no value"},
        OptionCase{"ShortHelp", {"-h"}, 0, "*", ""},
        OptionCase{"UnknownShortOption", {"-x"}, 2, "", "unknown option \"-x\""},
        OptionCase{"LetterAfterMinusIsAnOptionNotAValue", {"-e5"}, 2, "", "unknown option \"-e\""},
        OptionCase{"MinusDigitIsAValue", {"--to=B", "-1KB"}, 0, "-1,024.00\n", ""},
        OptionCase{"MinusPointIsAValue", {"--to=B", "-.5KB"}, 0, "-512.00\n", ""},
        OptionCase{"FieldWithoutTo", {"--field=1"}, 2, "", "--field needs --to=UNIT"},
        OptionCase{"FieldZero", {"--to=B", "--field=0"}, 2, "", "--field needs a field number from 1"},
        OptionCase{"FieldNotANumber", {"--to=B", "--field=x"}, 2, "", "--field needs a field number from 1"},
        OptionCase{"FieldWithAValue", {"--to=B", "--field=1", "5"}, 2, "", "read standard input"},
        OptionCase{"FieldWithFiles", {"--to=B", "--field=1", "--files", "/etc/passwd"}, 2, "", "read standard input"},
        OptionCase{"DelimiterWithoutField", {"--to=B", "--delimiter=,"}, 2, "", "--delimiter needs --field"},
        OptionCase{"DelimiterOfTwoCharacters", {"--to=B", "--field=1", "--delimiter=ab"}, 2, "",
                   "not one character"},
        OptionCase{"DelimiterIsTheDecimalSeparator", {"--to=B", "--field=1", "--delimiter=."}, 2, "",
                   "is the decimal separator"},
        OptionCase{"DelimiterIsTheThousandsSeparatorAskedFor",
                   {"--to=B", "--field=1", "--delimiter=,", "--thousands-separator=,"}, 2, "",
                   "is the thousands separator"},
        OptionCase{"HeaderZero", {"--header=0"}, 2, "", "--header needs a number of lines from 1"},
        OptionCase{"HeaderZeroAsNextArgument", {"--to=B", "--field=1", "--header", "0"}, 2, "",
                   "--header needs a number of lines from 1, not \"0\""}),
    ovel::test::RowName());

// Input, output and messages of one run, all compared in full. The locale is English unless a case
// names another one, which lets the separators be left out of most rows.
struct ColumnCase
{
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string out;
    std::string err;
    ovel::engine::Separators locale = English;
};

class Columns : public testing::TestWithParam<ColumnCase>
{
};

// Shared by the three tables below, so each of their rows is checked for status, output and
// messages alike. The output is compared byte for byte, including blanks, tabs and carriage
// returns around the numbers.
TEST_P(Columns, ConvertedAsAskedTheRestKeptByteForByte)
{
    const ColumnCase &c = GetParam();
    const Outcome o = runWith(c.arguments, c.locale, c.input);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
}

// Only the chosen field changes, and also the one after it if that is a unit: in "disk.img 1536
// KB" with --to=MB the number becomes 1.50 and KB becomes MB, as the old unit would be wrong
// beside the new number. A line that cannot be converted goes out unchanged with a message and
// status 1. If the delimiter equals the locale's grouping, the results are written without
// grouping, since a comma in 1,024.00 would split the field in two.
INSTANTIATE_TEST_SUITE_P(
    Lines, Columns,
    testing::Values(
        ColumnCase{"DiskUsage", {"--to=MB", "--field=1"}, "1048576\t/usr/share\n3145728\t/usr/share/doc\n", 0,
                   "1.00\t/usr/share\n3.00\t/usr/share/doc\n", ""},
        ColumnCase{"BlanksAroundKept", {"--to=KB", "--field=2"}, "  a   2048  c  \n", 0, "  a   2.00  c  \n", ""},
        ColumnCase{"LastFieldOfACrlfLine", {"--to=KB", "--field=2"}, "a 2048\r\n", 0, "a 2.00\r\n", ""},
        ColumnCase{"GluedUnit", {"--to=B", "--field=1"}, "1.5KB x\n", 0, "1,536.00 x\n", ""},
        ColumnCase{"Delimiter", {"--to=MB", "--field=2", "--delimiter=;"}, "a b;1.5 GB;c\n", 0, "a b;1,536.00;c\n", ""},
        ColumnCase{"DelimiterBlanksAroundTheValueKept", {"--to=KB", "--field=2", "--delimiter=|"}, "x| 1024 |y\n", 0,
                   "x| 1.00 |y\n", ""},
        ColumnCase{"DelimiterTakesTheLocalesGrouping", {"--to=B", "--field=2", "--delimiter=,"}, "a,1KB,b\n", 0,
                   "a,1024.00,b\n", ""},
        ColumnCase{"LastFieldByDelimiter", {"--to=KB", "--field=3", "--delimiter=,"}, "a,b,2048\n", 0, "a,b,2.00\n", ""},
        ColumnCase{"Header", {"--to=KB", "--field=1", "--header"}, "size name\n1024 a\n", 0, "size name\n1.00 a\n", ""},
        ColumnCase{"TwoHeaderLines", {"--to=KB", "--field=1", "--header=2"}, "x y\n1 2\n1024 a\n", 0,
                   "x y\n1 2\n1.00 a\n", ""},
        ColumnCase{"HeaderWithoutField", {"--to=KB", "--header"}, "KB\n2048\n", 0, "KB\n2.00\n", ""},
        // A small number beside the value in a field is no unit index.
        ColumnCase{"IndexIsNoUnitInAField", {"--to=B", "--field=2", "--delimiter=,"}, "a,1 5\n", 1, "a,1 5\n",
                   "ovel: line 1: unknown UNIT \"5\".\n"},
        ColumnCase{"SymbolIsAUnitInAField", {"--to=B", "--field=2", "--delimiter=,"}, "a,1 KB\n", 0,
                   "a,1024.00\n", ""},
        // A unit in the next field is the value's: both give way to the result.
        ColumnCase{"UnitInTheNextField", {"--to=MB", "--field=2"}, "disk.img 1536 KB\n", 0, "disk.img 1.50 MB\n", ""},
        ColumnCase{"UnitInTheNextFieldOfACrlfLine", {"--to=B", "--field=1"}, "2048\tb\r\n", 0, "256.00\tB\r\n", ""},
        ColumnCase{"LongestUnitNameInTheNextFieldOfACrlfLine", {"--to=B", "--field=1"}, "1 kilobyte\r\n", 0,
                   "1,024.00 B\r\n", ""},
        ColumnCase{"LongerWordInTheNextFieldIsNoUnit", {"--to=B", "--field=1"}, "1 kilobytes\n", 0,
                   "1.00 kilobytes\n", ""},
        ColumnCase{"UnitInTheNextDelimitedField", {"--to=MB", "--field=2", "--delimiter=,"}, "a,1536, KB ,x\n", 0,
                   "a,1.50, MB ,x\n", ""},
        ColumnCase{"UnitGluedTakesNoOther", {"--to=KB", "--field=1"}, "1MB KB\n", 0, "1,024.00 KB\n", ""},
        ColumnCase{"OverflowWithTheUnitInTheNextField", {"--to=b", "--field=1"}, "1E4931 EB\n", 1, "1E4931 EB\n",
                   "ovel: line 1: Floating point overflow.\n"},
        ColumnCase{"EveryFieldTakesAUnitFieldOnce", {"--to=MB", "--field=-"}, "1536 KB 2048 KB\n", 0,
                   "1.50 MB 2.00 MB\n", ""},
        ColumnCase{"PaddedBeforeItsUnit", {"--to=MB", "--field=2", "--padding=6"}, "x  1536 KB\n", 0,
                   "x   1.50 MB\n", ""},
        ColumnCase{"ListedFieldMissing", {"--to=KB", "--field=1,3"}, "1024 x\n", 1, "1024 x\n",
                   "ovel: line 1: there is no field 3.\n"},
        ColumnCase{"OpenRangeTakesTheFieldsThereAre", {"--to=KB", "--field=2-"}, "x 1024\n", 0, "x 1.00\n", ""},
        ColumnCase{"HeaderCountAsNextArgument", {"--header", "2", "--to=KB", "--field=1"}, "x y\n1 2\n1024 a\n", 0,
                   "x y\n1 2\n1.00 a\n", ""},
        ColumnCase{"NotANumberKeepsTheLine", {"--to=KB", "--field=1"}, "total x\n2048 a\n", 1, "total x\n2.00 a\n",
                   "ovel: line 1: \"total\" is not a number.\n"},
        ColumnCase{"TooFewFields", {"--to=KB", "--field=3"}, "1 2\n", 1, "1 2\n", "ovel: line 1: there is no field 3.\n"},
        ColumnCase{"EmptyField", {"--to=KB", "--field=2", "--delimiter=,"}, "a,,b\n", 1, "a,,b\n",
                   "ovel: line 1: field 2 is empty.\n"},
        ColumnCase{"OverflowKeepsTheLine", {"--to=Kb", "--field=1"}, "1E4932 x\n", 1, "1E4932 x\n",
                   "ovel: line 1: Floating point overflow.\n"},
        ColumnCase{"BlankLineKept", {"--to=KB", "--field=1"}, "1024\n \n2048\n", 0, "1.00\n \n2.00\n", ""},
        ColumnCase{"LastLineWithoutNewline", {"--to=KB", "--field=1"}, "1024 a", 0, "1.00 a\n", ""}),
    ovel::test::RowName());

// Digits grouped as the listings group them read as the number they are;
// any other grouping could mean more than one number and stays an error.
const ovel::engine::Separators German{",", "."};
// U+202F, the narrow no-break space, takes three bytes in UTF-8, so groups must be parted by
// character and not by byte.
const ovel::engine::Separators Swedish{",", "\u202F"};

// A first group of one to three digits that does not start with 0, then groups of exactly three,
// and decimals without grouping. 2,097,152.00 KB read as 2097152 / 1024 = 2,048 MB. "1,5" could be
// meant as one and a half, so it is refused and not read as 15. Without a thousands separator no
// grouping is accepted at all.
INSTANTIATE_TEST_SUITE_P(
    Grouped, Columns,
    testing::Values(
        ColumnCase{"EnglishLine", {"--to=MB"}, "2,097,152.00 KB\n", 0, "2,048.00\n", ""},
        ColumnCase{"EnglishGluedUnit", {"--to=B"}, "-1,536KB\n", 0, "-1,572,864.00\n", ""},
        ColumnCase{"EnglishArgument", {"--to=KB", "1,536"}, "", 0, "1.50\n", ""},
        ColumnCase{"EnglishArgumentAndUnit", {"--to=MB", "1,536", "KB"}, "", 0, "1.50\n", ""},
        ColumnCase{"EnglishField", {"--to=MB", "--field=2"}, "a 1,536 KB\n", 0, "a 1.50 MB\n", ""},
        ColumnCase{"GermanLine", {"--to=KB"}, "1.048.576,5\n", 0, "1.024,00\n", "", German},
        ColumnCase{"SwedishLine", {"--to=KB"}, "1\u202F048\u202F576 B\n", 0, "1\u202F024,00\n", "", Swedish},
        ColumnCase{"GroupOfTwo", {"--to=B"}, "1,5\n", 1, "\n", "ovel: line 1: \"1,5\" is not a number.\n"},
        ColumnCase{"GroupOfFour", {"--to=B"}, "12,3456\n", 1, "\n",
                   "ovel: line 1: \"12,3456\" is not a number.\n"},
        ColumnCase{"FirstGroupOfFour", {"--to=B"}, "1234,567\n", 1, "\n",
                   "ovel: line 1: \"1234,567\" is not a number.\n"},
        ColumnCase{"LeadingZero", {"--to=B"}, "0,123\n", 1, "\n",
                   "ovel: line 1: \"0,123\" is not a number.\n"},
        ColumnCase{"NoFirstGroup", {"--to=B"}, ",123\n", 1, "\n", "ovel: line 1: \",123\" is not a number.\n"},
        ColumnCase{"TwoSeparators", {"--to=B"}, "1,,234\n", 1, "\n",
                   "ovel: line 1: \"1,,234\" is not a number.\n"},
        ColumnCase{"GroupedDecimals", {"--to=B"}, "1,234.567,8\n", 1, "\n",
                   "ovel: line 1: \"1,234.567,8\" is not a number.\n"},
        ColumnCase{"NoGroupingAskedFor", {"--to=B", "--thousands-separator="}, "1,234\n", 1, "\n",
                   "ovel: line 1: \"1,234\" is not a number.\n"}),
    ovel::test::RowName());

// numfmt's field, delimiter, header and padding cases that ovel shares. With
// --to=iec numfmt writes 1024 as "1.0K", four characters as ovel --to=KB's
// "1.00", so each row's output is numfmt's, byte for byte, with "N.0K" read
// as "N.00". numfmt refuses the same usage errors (with status 1).
const std::string FourFields = "1024 2048 4096 8192\n";
// The common beginning of the messages about --field; a case adds the quoted text that was
// refused, and for a range like 3-2 also the reason.
const std::string FieldNeeds = "--field needs a field number from 1, a list (1,3) or a range (2-3, -2, 2-, -), not ";
// The same for --padding, where zero is refused because it gives neither a width nor a side.
const std::string PaddingNeeds = "--padding needs a width from 1 to 65536, negative to align left, not ";

// Builds the complete error output of a wrong usage, so the tables can compare all of it and would
// notice a second message.
std::string usageMessage(const std::string &text)
{
    return "ovel: " + text + "\nTry 'ovel --help' for more information.\n";
}

// Padding first shrinks the run of blanks before a field to one and then fills the field itself.
// "x     1024  y" with a width of 6 gives "x", one blank, "  1.00" and the two blanks and the y
// that followed. This keeps a column straight when lines have different runs of blanks. A number
// wider than the padding is written whole. In the usage cases the four fields are there as input,
// and none of it may come out.
INSTANTIATE_TEST_SUITE_P(
    SharedWithNumfmt, Columns,
    testing::Values(
        ColumnCase{"List", {"--to=KB", "--field=1,3"}, FourFields, 0, "1.00 2048 4.00 8192\n", ""},
        ColumnCase{"ListPartedByBlanks", {"--to=KB", "--field=1 3"}, FourFields, 0, "1.00 2048 4.00 8192\n", ""},
        ColumnCase{"ListInAnyOrder", {"--to=KB", "--field=2,1"}, FourFields, 0, "1.00 2.00 4096 8192\n", ""},
        ColumnCase{"Range", {"--to=KB", "--field=2-3"}, FourFields, 0, "1024 2.00 4.00 8192\n", ""},
        ColumnCase{"RangesOverlapping", {"--to=KB", "--field=1-2,2-3"}, FourFields, 0, "1.00 2.00 4.00 8192\n", ""},
        ColumnCase{"RangeFromTheFirst", {"--to=KB", "--field=-2"}, FourFields, 0, "1.00 2.00 4096 8192\n", ""},
        ColumnCase{"RangeToTheLast", {"--to=KB", "--field=2-"}, FourFields, 0, "1024 2.00 4.00 8.00\n", ""},
        ColumnCase{"EveryField", {"--to=KB", "--field=-"}, FourFields, 0, "1.00 2.00 4.00 8.00\n", ""},
        ColumnCase{"Delimiter", {"--to=KB", "--delimiter=,", "--field=2"}, "x,1024,y\n", 0, "x,1.00,y\n", ""},
        ColumnCase{"DelimiterAndList", {"--to=KB", "--delimiter=:", "--field=1,3"}, "1024:x:2048\n", 0, "1.00:x:2.00\n", ""},
        ColumnCase{"Header", {"--to=KB", "--header", "--field=1"}, "size x\n1024 y\n", 0, "size x\n1.00 y\n", ""},
        ColumnCase{"HeaderOfTwoLines", {"--to=KB", "--header=2", "--field=1"}, "size x\nn y\n1024 y\n", 0,
                   "size x\nn y\n1.00 y\n", ""},
        ColumnCase{"PaddingAlignsRight", {"--to=KB", "--field=2", "--padding=6"}, "x     1024  y\n", 0, "x   1.00  y\n", ""},
        ColumnCase{"NegativePaddingAlignsLeft", {"--to=KB", "--field=2", "--padding=-6"}, "x     1024  y\n", 0,
                   "x 1.00    y\n", ""},
        ColumnCase{"PaddingNarrowerThanTheNumber", {"--to=KB", "--field=2", "--padding=3"}, "x     1024  y\n", 0,
                   "x 1.00  y\n", ""},
        ColumnCase{"PaddingKeepsAColumn", {"--to=KB", "--field=2", "--padding=5"}, "x  1024\n  y 2048\n", 0,
                   "x  1.00\n  y  2.00\n", ""},
        ColumnCase{"PaddingEveryField", {"--to=KB", "--field=1-", "--padding=8"}, FourFields, 0,
                   "    1.00     2.00     4.00     8.00\n", ""},
        ColumnCase{"NegativePaddingEveryField", {"--to=KB", "--field=-", "--padding=-6"}, FourFields, 0,
                   "1.00   2.00   4.00   8.00  \n", ""},
        ColumnCase{"PaddingBetweenDelimiters", {"--to=KB", "--delimiter=,", "--field=2", "--padding=-6"}, "x,1024,y\n", 0,
                   "x,1.00  ,y\n", ""},
        ColumnCase{"PaddingAValue", {"--to=KB", "--padding=5", "1024"}, "", 0, " 1.00\n", ""},
        ColumnCase{"NegativePaddingAValue", {"--to=KB", "--padding=-5", "1024"}, "", 0, "1.00 \n", ""},
        ColumnCase{"FieldTwice", {"--to=KB", "--field=1", "--field=2"}, FourFields, 2, "",
                   usageMessage("--field may be given only once; list the fields in one (--field=1,3)")},
        ColumnCase{"FieldZero", {"--to=KB", "--field=0"}, FourFields, 2, "", usageMessage(FieldNeeds + "\"0\"")},
        ColumnCase{"RangeDecreasing", {"--to=KB", "--field=3-2"}, FourFields, 2, "",
                   usageMessage(FieldNeeds + "\"3-2\", which decreases")},
        ColumnCase{"ListItemEmpty", {"--to=KB", "--field=1,,2"}, FourFields, 2, "", usageMessage(FieldNeeds + "\"\"")},
        ColumnCase{"FieldNotANumber", {"--to=KB", "--field=a"}, FourFields, 2, "", usageMessage(FieldNeeds + "\"a\"")},
        ColumnCase{"PaddingZero", {"--to=KB", "--padding=0"}, FourFields, 2, "", usageMessage(PaddingNeeds + "\"0\"")},
        ColumnCase{"PaddingNotANumber", {"--to=KB", "--padding=x"}, FourFields, 2, "",
                   usageMessage(PaddingNeeds + "\"x\"")},
        ColumnCase{"HeaderZero", {"--to=KB", "--header=0"}, FourFields, 2, "",
                   usageMessage("--header needs a number of lines from 1, not \"0\"")},
        ColumnCase{"DelimiterOfTwoCharacters", {"--to=KB", "--delimiter=ab", "--field=1"}, FourFields, 2, "",
                   usageMessage("--delimiter \"ab\" is not one character of this locale")}),
    ovel::test::RowName());

// CRLF files and values with blanks or tabs around them read everywhere.
TEST(Command, CarriageReturnsTabsAndBlanksAroundValues)
{
    struct Case { const char *name; std::vector<std::string> arguments; std::string input; std::string out; };
    const std::vector<Case> cases = {
        {"CrlfLines", {"--to=B"}, "1KB\r\n2 KB\r\n", "1,024.00\n2,048.00\n"},
        {"TabsAroundALine", {"--to=B"}, "\t1\tKB\t\n", "1,024.00\n"},
        {"TabbedArgument", {"--to=B", "\t1KB\t"}, "", "1,024.00\n"},
        {"ArgumentEndingInCr", {"--to=B", "1", "KB\r"}, "", "1,024.00\n"},
        {"ToUnitWithBlanks", {"--to= KB ", "2048"}, "", "2.00\n"},
        {"CrOnlyLineIsBlank", {"--to=B"}, "\r\n1\n", "\n1.00\n"},
    };
    for (const Case &c : cases) {
        const Outcome o = runWith(c.arguments, English, c.input);
        EXPECT_EQ(o.status, 0) << c.name << '\n' << o.err;
        EXPECT_EQ(o.out, c.out) << c.name;
    }
}

// Runs the command with `out` as its output stream instead of a buffer.
Outcome runInto(std::FILE *out, std::vector<std::string> arguments, const std::string &input = "")
{
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const int in = memfd_create("ovel-input", 0);
    EXPECT_EQ(write(in, input.data(), input.size()), ssize_t(input.size()));
    lseek(in, 0, SEEK_SET);
    char *errText = nullptr;
    std::size_t errSize = 0;
    std::FILE *err = open_memstream(&errText, &errSize);
    ovel::cli::Environment environment;
    environment.separators = English;
    // The locale is English and the character set is left as the command's own default, as the
    // cases hold plain ASCII.
    Outcome outcome;
    outcome.status = ovel::cli::run(views, environment, in, out, err);
    std::fclose(err);
    close(in);
    outcome.err.assign(errText, errSize);
    std::free(errText);
    return outcome;
}

// The first failed write ends the run with one message, whatever is being
// written; a reader that went away is one such failure when SIGPIPE is
// ignored, a full disk another.
TEST(Command, FirstFailedWriteEndsTheRun)
{
    TempFolder folder;
    const std::string file = folder.file("f", 1536);
    std::string manyLines;
    // 20000 lines give far more output than a stream usually buffers, so the write fails in the
    // middle of the run. The short cases come to light only when the buffered text is flushed at
    // the end, which the command also has to check. If each failed line were reported, there would
    // be thousands of messages instead of one.
    for (int i = 0; i < 20000; ++i)
        manyLines += "1KB\n";
    struct Case { const char *name; std::vector<std::string> arguments; std::string input; };
    const std::vector<Case> cases = {
        {"Listing", {"1536", "KB"}, ""},
        {"ToFromInput", {"--to=B"}, manyLines},
        {"ListingsFromInput", {}, manyLines},
        {"Fields", {"--to=B", "--field=1"}, manyLines},
        {"Files", {"--files", file}, ""},
        {"VersionInfo", {"--version-info", "/proc/self/exe"}, ""},
        {"Version", {"--version"}, ""},
        {"Help", {"--help"}, ""},
    };
    // By default a write to a pipe without a reader kills the process, and the test program with
    // it. Ignored, the signal turns into an ordinary write error, EPIPE. The previous handling is
    // put back after the loop for the tests that follow.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const Case &c : cases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Closing the reading end before the run makes the very first write to the pipe fail.
        close(ends[0]);
        std::FILE *closedPipe = fdopen(ends[1], "w");
        const Outcome broken = runInto(closedPipe, c.arguments, c.input);
        // Also closes the writing end of the pipe, which the stream took over from fdopen.
        std::fclose(closedPipe);
        EXPECT_EQ(broken.status, 1) << c.name;
        EXPECT_EQ(broken.err, "ovel: write error: Broken pipe\n") << c.name;

        // Linux lets this device be opened like any file, but each write to it fails as if the
        // disk were full.
        std::FILE *full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        const Outcome noSpace = runInto(full, c.arguments, c.input);
        std::fclose(full);
        EXPECT_EQ(noSpace.status, 1) << c.name;
        EXPECT_EQ(noSpace.err, "ovel: write error: No space left on device\n") << c.name;
    }
    std::signal(SIGPIPE, previous);
}

} // namespace
