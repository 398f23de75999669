/*
 * Checks three small helpers one by one: the path of the running program, an environment lookup
 * that reads an unset variable as empty text, and the full stop put at the end of a message.
 */
#include "base/Environment.h"
#include "base/Messages.h"
#include "base/OwnExecutable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace ovel::base;

namespace {

TEST(OwnExecutable, IsTheRunningProgramsFile)
{
    const std::filesystem::path exe = ownExecutable();
    ASSERT_TRUE(exe.is_absolute()) << exe;
    EXPECT_EQ(exe.filename(), "base_test");
    struct stat named {}, running {};
    ASSERT_EQ(::stat(exe.c_str(), &named), 0);
    ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
    // Device and inode together name one file, so this holds only if the path leads to the very
    // file the process runs.
    EXPECT_EQ(named.st_dev, running.st_dev);
    EXPECT_EQ(named.st_ino, running.st_ino);
}

TEST(Environment, UnsetAndEmptyAreBothEmpty)
{
    // The byte 0xFF is never valid UTF-8; it shows that the value comes back byte for byte.
    ASSERT_EQ(::setenv("OVEL_BASE_TEST_VALUE", "a b\xFF", 1), 0);
    EXPECT_EQ(environmentValue("OVEL_BASE_TEST_VALUE"), "a b\xFF");
    ASSERT_EQ(::setenv("OVEL_BASE_TEST_VALUE", "", 1), 0);
    EXPECT_EQ(environmentValue("OVEL_BASE_TEST_VALUE"), "");
    ASSERT_EQ(::unsetenv("OVEL_BASE_TEST_VALUE"), 0);
    EXPECT_EQ(environmentValue("OVEL_BASE_TEST_VALUE"), "");
}

struct StopCase
{
    const char *name;
    std::string message;
    std::string shown;
    friend void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }
};

class FullStop : public testing::TestWithParam<StopCase>
{
};

TEST_P(FullStop, EndsTheMessage)
{
    EXPECT_EQ(withFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FullStop,
    testing::Values(StopCase{"Empty", "", ""}, StopCase{"Letter", "Cannot open", "Cannot open."},
                    StopCase{"Digit", "Line 3", "Line 3."}, StopCase{"Slash", "/tmp/", "/tmp/."},
                    StopCase{"Quote", "File \"a\"", "File \"a\""},
                    StopCase{"FullStop", "Done.", "Done."}, StopCase{"Exclamation", "Stop!", "Stop!"},
                    StopCase{"Parenthesis", "(none)", "(none)"}, StopCase{"Comma", "a,", "a,"},
                    StopCase{"Blank", "a ", "a "}, StopCase{"NonAscii", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e."},
                    StopCase{"NonAsciiLast", "caf\xC3\xA9", "caf\xC3\xA9."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
