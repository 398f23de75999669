#include "tests/cli/TempFolder.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ovel::test::PrintTo;

struct Result
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(fd);
    return text;
}

// Runs program with the arguments (the first is its own name) and exactly
// this environment: standard input from inputPath when given, standard
// output and error collected, the exit status.
Result spawn(const char *program, std::vector<std::string> arguments, std::vector<std::string> environment,
             const std::string &inputPath, bool pipeSignalAtDefault)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!inputPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (pipeSignalAtDefault) {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    close(err[1]);
    Result result;
    result.out = readAll(out[0]);
    result.err = readAll(err[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

// Runs the built `ovel` with the arguments and this environment (LOCPATH
// added, so the tests' own locales are found), `input` as standard input.
Result ovelWith(std::vector<std::string> arguments, std::vector<std::string> environment,
                const std::string &input = "")
{
    TempFolder folder;
    const std::string inputPath = folder.file("input", 0);
    std::ofstream(inputPath, std::ios::binary) << input;
    arguments.insert(arguments.begin(), OVEL_BINARY);
    environment.push_back("LOCPATH=" OVEL_TEST_LOCALES);
    // Sanitizer builds pass their settings (suppressions) on to `ovel`.
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return spawn(OVEL_BINARY, std::move(arguments), std::move(environment), inputPath, false);
}

// Runs the built `ovel` with the arguments in the given locale.
Result ovel(std::vector<std::string> arguments, const std::string &locale = "C", const std::string &input = "")
{
    return ovelWith(std::move(arguments), {"LC_ALL=" + locale}, input);
}

// Runs a shell command line with this `ovel` first on the path, in the C
// locale: its standard output, standard error and exit status. The shell
// starts with SIGPIPE at its default, whatever this process does with it: a
// shell cannot undo an ignored signal it inherits.
Result shell(const std::string &commandLine)
{
    const std::string binary = OVEL_BINARY;
    return spawn("/bin/sh", {"/bin/sh", "-c", commandLine},
                 {"PATH=" + binary.substr(0, binary.rfind('/')) + ":/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"}, "",
                 true);
}

TEST(Process, PrintsTheListingWithExplicitSeparators)
{
    const Result r = ovel({"--thousands-separator=,", "--decimal-separator=.", "1536", "KB"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, 62),
              "12,582,912.00  Bit        b   \n"
              "    12,288.00  Kilobit   Kb   \n");
    EXPECT_NE(r.out.find("\n     1,536.00  Kilobyte  KB < \n"), std::string::npos) << r.out;
}

TEST(Process, TakesTheSeparatorsFromTheLocale)
{
    // The C locale has the full stop and no grouping.
    const Result r = ovel({"1536", "KB"}, "C");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 29), "12582912.00  Bit        b   \n");
}

TEST(Process, ExitStatusAndStreams)
{
    TempFolder folder;
    struct Case { std::vector<std::string> arguments; int status; bool listing; std::string err; };
    const std::vector<Case> cases = {
        {{"--general", "-1.5", "Gb"}, 0, true, ""},
        {{"--files", folder.file("a", 1000), folder.file("b", 24)}, 0, true, ""},
        {{"abc"}, 1, false, "ovel: \"abc\" is not a number.\n"},
        {{"1.2E4932"}, 1, false, "ovel: Floating point overflow.\n"},
        {{"0"}, 0, false, ""},
        {{"1E4932", "kilobit"}, 1, false, "ovel: Floating point overflow.\n"},
        {{"--files", folder.path()}, 1, false, "ovel: cannot open file \"" + folder.path() + "\". Is a directory.\n"},
        {{"1", "furlong"}, 2, false, ""},
        {{"-x"}, 2, false, ""},
        {{"--version-info", "/nonexistent"}, 1, false,
         "ovel: cannot open file \"/nonexistent\". No such file or directory.\n"},
        {{"--version"}, 0, false, ""},
    };
    for (const Case &c : cases) {
        const Result r = ovel(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments[0];
        if (c.listing) {
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 14) << r.out;
        } else if (c.arguments[0] != "--version") {
            EXPECT_EQ(r.out, "") << c.arguments[0];
        }
        if (c.status != 2) {
            EXPECT_EQ(r.err, c.err) << c.arguments[0];
        } else {
            EXPECT_NE(r.err.find("ovel --help"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(ovel({"--version"}).out, "ovel (Pelmar Ovel) 1.1.0.0\nCopyright (C) 2026 Pelmar\n");
    const Result files = ovel({"--files", folder.file("c", 1024)});
    EXPECT_NE(files.out.find(" 1.00  Kilobyte  KB   \n"), std::string::npos) << files.out;
}


struct LocaleCase
{
    const char *name;
    std::vector<std::string> environment;
    std::string value;
    std::string bits; // the first line of the listing of value KB, as bytes
};

class ProcessLocale : public testing::TestWithParam<LocaleCase>
{
};

// The separators come from the numeric settings, in their own character set,
// and go out in the terminal's.
TEST_P(ProcessLocale, ListsInTheLocalesSeparatorsAndCharacterSet)
{
    const LocaleCase &c = GetParam();
    const Result r = ovelWith({c.value, "KB"}, c.environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.bits);
    // The same value from standard input, and one row with --to.
    EXPECT_EQ(ovelWith({}, c.environment, c.value + "KB\n").out, r.out);
    const std::string number = c.bits.substr(0, c.bits.find("  "));
    EXPECT_EQ(ovelWith({"--to=b"}, c.environment, c.value + " KB\n").out, number + "\n");
}

// What ovel writes in a locale, grouped as that locale groups, it reads back:
// ovel --to=KB 2GB | ovel --to=MB.
TEST_P(ProcessLocale, ReadsItsOwnNumbersBack)
{
    const LocaleCase &c = GetParam();
    const Result written = ovelWith({"--to=KB", "2GB"}, c.environment);
    ASSERT_EQ(written.status, 0) << written.err;
    const Result read = ovelWith({"--to=MB"}, c.environment, written.out);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, ovelWith({"--to=MB", "2097152"}, c.environment).out) << written.out;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ProcessLocale,
    testing::Values(
        LocaleCase{"C", {"LC_ALL=C"}, "1234567.5", "10113576960.00  Bit        b   "},
        LocaleCase{"English", {"LC_ALL=en_US.UTF-8"}, "1234567.5", "10,113,576,960.00  Bit        b   "},
        LocaleCase{"German", {"LC_ALL=de_DE.UTF-8"}, "1234567,5", "10.113.576.960,00  Bit        b   "},
        LocaleCase{"Swedish", {"LC_ALL=sv_SE.UTF-8"}, "1234567,5",
                   "10\u202F113\u202F576\u202F960,00  Bit        b   "},
        LocaleCase{"FrenchLatin1", {"LC_ALL=fr_FR.ISO-8859-1"}, "1234567,5",
                   "10\xA0" "113\xA0" "576\xA0" "960,00  Bit        b   "},
        LocaleCase{"FrenchLatin1NumbersOnUtf8Terminal", {"LC_CTYPE=en_US.UTF-8", "LC_NUMERIC=fr_FR.ISO-8859-1"},
                   "1234567,5", "10\u00A0" "113\u00A0" "576\u00A0" "960,00  Bit        b   "},
        LocaleCase{"SameSeparatorsDropGrouping", {"LC_ALL=xx_SAME.UTF-8"}, "1234567,5",
                   "10113576960,00  Bit        b   "}),
    ovel::test::RowName());

// A person watching a pipe sees each answer as soon as its line is in.
TEST(Process, LineBufferedAnswersEachLineAtOnce)
{
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = OVEL_BINARY, option = "--line-buffered", to = "--to=KB", lcAll = "LC_ALL=C";
    char *argv[] = {program.data(), option.data(), to.data(), nullptr};
    char *envp[] = {lcAll.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, OVEL_BINARY, &actions, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);

    for (const auto &[line, answer] : {std::pair{"1536\n", "1.50\n"}, std::pair{"2 MB\n", "2048.00\n"}}) {
        ASSERT_EQ(write(in[1], line, std::strlen(line)), ssize_t(std::strlen(line)));
        // The input stays open: the answer can only come from a flush.
        std::string got;
        while (got.find('\n') == std::string::npos) {
            pollfd ready{out[0], POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, 60000), 1) << "no answer to " << line;
            char buffer[64];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            got.append(buffer, std::size_t(n));
        }
        EXPECT_EQ(got, answer);
    }
    close(in[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(out[0]);
}

// Every example the help shows runs as shown: the commands through the
// shell, with this `ovel` first on the path, in the C locale.
TEST(Process, HelpExamplesRunAsShown)
{
    const std::string help = ovel({"--help"}).out;
    std::istringstream lines(help.substr(help.find("Examples")));
    struct Example { std::string command; std::string output; };
    std::vector<Example> examples;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.starts_with("  $ "))
            examples.push_back({line.substr(4), ""});
        else if (line.starts_with("  ") && !examples.empty())
            examples.back().output += line.substr(2) + "\n";
    }
    ASSERT_GE(examples.size(), 5u) << help;
    for (const Example &e : examples) {
        const Result r = shell(e.command);
        EXPECT_EQ(r.status, 0) << e.command;
        if (e.output.empty())
            EXPECT_FALSE(r.out.empty()) << e.command;
        else
            EXPECT_EQ(r.out, e.output) << e.command;
    }
}

struct PipelineCase
{
    const char *name;
    std::string commandLine; // prints ovel's status on its standard error last
    std::string out;
    std::string err;
};

class Pipelines : public testing::TestWithParam<PipelineCase>
{
};

// An endless input ends as soon as the output cannot be written: with
// SIGPIPE ignored, by the first failed write; with it at its default, by
// the signal, quietly.
TEST_P(Pipelines, EndlessInputEndsWithTheOutput)
{
    const PipelineCase &c = GetParam();
    const Result r = shell(c.commandLine);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Pipelines,
    testing::Values(
        PipelineCase{"ReaderGoneWithSigpipeIgnored",
                     "trap '' PIPE; yes 1KB 2>/dev/null | { ovel --to=B; echo \"status $?\" >&2; } | head -1",
                     "1024.00\n", "ovel: write error: Broken pipe\nstatus 1\n"},
        PipelineCase{"ReaderGoneWithDefaultSigpipe",
                     "yes 1KB 2>/dev/null | { ovel --to=B; echo \"status $?\" >&2; } | head -1",
                     "1024.00\n", "status 141\n"},
        PipelineCase{"FullDisk", "yes 1KB 2>/dev/null | ovel --to=B > /dev/full; echo \"status $?\"", "status 1\n",
                     "ovel: write error: No space left on device\n"},
        PipelineCase{"ColumnsOfDu",
                     "printf '1048576\\t/a b\\n512\\t/c\\n' | ovel --to=MB --field=1; echo \"status $?\"",
                     "1.00\t/a b\n0.00\t/c\nstatus 0\n", ""}),
    ovel::test::RowName());

// A named pipe given to --files is refused by its type at once: opening it
// would wait for a writer or take one's data.
TEST(Process, FilesOnANamedPipeAnswersAtOnce)
{
    TempFolder folder;
    const std::string fifo = folder.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Result r = ovel({"--files", fifo});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ovel: cannot open file \"" + fifo + "\". Is a named pipe.\n");
}

// The version is compiled into the program: no /proc is needed to tell it.
TEST(Process, VersionWithoutProc)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer runtime reads its options and threads from /proc itself";
#endif
    const Result probe = shell("unshare -m sh -c 'mount -t tmpfs none /proc' 2>&1");
    if (probe.status != 0)
        GTEST_SKIP() << "no private mount namespace here: " << probe.out;
    const Result r = shell("unshare -m sh -c 'mount -t tmpfs none /proc && ovel --version && "
                           "ovel --version-info /proc/self/exe'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("ovel (Pelmar Ovel) 1.1.0.0\nCopyright (C) 2026 Pelmar\n")) << r.out;
    EXPECT_NE(r.out.find("\nFileVersion: 1.0.0.5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nProductVersion: 1.1.0.0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nInternalName: ovel\n"), std::string::npos) << r.out;
}

} // namespace
