#include "app/PlatformChoice.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ovel::platform::PlatformEnvironment;
using ovel::platform::preferredPlatform;

namespace {

using ovel::test::PrintTo;

struct PlatformCase
{
    const char *name;
    PlatformEnvironment environment;
    std::vector<const char *> arguments;
    const char *expected; // "": Qt's own choice
};

class PreferredPlatformTest : public testing::TestWithParam<PlatformCase>
{
};

TEST_P(PreferredPlatformTest, ChoosesAsTheSessionAndUserSay)
{
    const PlatformCase &c = GetParam();
    EXPECT_EQ(preferredPlatform(c.environment, c.arguments), std::string_view(c.expected));
}

// Fields: QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredPlatformTest,
    testing::Values(
        PlatformCase{"WaylandWithXWaylandGoesThroughX", {"", "wayland-0", ":0", "wayland"}, {}, "xcb"},
        PlatformCase{"WaylandDisplayAloneDecides", {"", "wayland-0", ":0", ""}, {}, "xcb"},
        PlatformCase{"WaylandSessionWithoutItsVariable", {"", "", ":1", "wayland"}, {}, "xcb"},
        PlatformCase{"WaylandWithoutXStaysNative", {"", "wayland-0", "", "wayland"}, {}, ""},
        PlatformCase{"PlainXSession", {"", "", ":0", "x11"}, {}, ""},
        PlatformCase{"NoDisplayAtAll", {"", "", "", ""}, {}, ""},
        PlatformCase{"UserChoseWaylandByVariable", {"wayland", "wayland-0", ":0", "wayland"}, {}, ""},
        PlatformCase{"UserChoseOffscreenByVariable", {"offscreen", "wayland-0", ":0", ""}, {}, ""},
        PlatformCase{"UserChoseByArgument", {"", "wayland-0", ":0", "wayland"}, {"-platform", "wayland"}, ""},
        PlatformCase{"UserChoseByDoubleDashArgument", {"", "wayland-0", ":0", ""}, {"--platform", "wayland"}, ""},
        PlatformCase{"ArgumentAfterOthers", {"", "wayland-0", ":0", ""}, {"-style", "fusion", "-platform", "xcb"}, ""},
        PlatformCase{"PlatformWithoutNameIsNoChoice", {"", "wayland-0", ":0", ""}, {"-platform"}, "xcb"},
        PlatformCase{"OtherArgumentsAreNoChoice", {"", "wayland-0", ":0", ""}, {"-platformx", "wayland"}, "xcb"}),
    ovel::test::RowName());

} // namespace
