#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

// Runs the built `ovel` with the arguments in the given locale.
Result ovel(std::vector<std::string> arguments, const std::string &locale = "C")
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);

    arguments.insert(arguments.begin(), OVEL_BINARY);
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string lcAll = "LC_ALL=" + locale;
    char *envp[] = {lcAll.data(), nullptr};

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, OVEL_BINARY, &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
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
        {{"abc"}, 0, false, "ovel: \"abc\" is not a number; it counts as 0.\n"},
        {{"0"}, 0, false, ""},
        {{"1E4932", "kilobit"}, 1, false, "Floating point overflow.\n"},
        {{"--files", folder.path()}, 1, false, "Cannot open file \"" + folder.path() + "\". Is a directory.\n"},
        {{"1", "furlong"}, 2, false, ""},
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
    EXPECT_EQ(ovel({"--version"}).out, "1.0.0.5\n");
    const Result files = ovel({"--files", folder.file("c", 1024)});
    EXPECT_NE(files.out.find(" 1.00  Kilobyte  KB   \n"), std::string::npos) << files.out;
}

} // namespace
