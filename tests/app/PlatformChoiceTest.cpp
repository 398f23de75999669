/*
 * Checks how the program settles on a Qt platform plugin at start, using tables of made-up
 * environments and command lines. The first table feeds preferredPlatform and compares the bare
 * plugin name. The second feeds planStart, which also takes the state of Wayland, and compares the
 * whole plan after describe has turned both the result and the expectation into text. Rows are
 * plain aggregates filled by position, so the order of the struct fields is part of how each table
 * reads. The rows share no state and can run in any order.
 */
#include "app/PlatformChoice.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using ovel::platform::PlatformEnvironment;
using ovel::platform::preferredPlatform;
using ovel::platform::StartPlan;
namespace platform = ovel::platform;

namespace {

using ovel::test::PrintTo;

struct PlatformCase
{
    const char *name;
    // Filled by position from four strings. Two of them swapped in a row would still compile and
    // would test another session than the row's name says.
    PlatformEnvironment environment;
    std::vector<const char *> arguments;
    const char *expected; // "": Qt's own choice
};

// Holds nothing of its own; it ties the row type to the test, and the instantiation below finds it
// by this name.
class PreferredPlatformTest : public testing::TestWithParam<PlatformCase>
{
};

// Rows that differ in one input show what decides: with wayland-0 as the Wayland display, DISPLAY
// at ":0" expects xcb, while an empty DISPLAY leaves the choice to Qt.
TEST_P(PreferredPlatformTest, ChoosesAsTheSessionAndUserSay)
{
    const PlatformCase &c = GetParam();
    // The view makes this a comparison of characters, not of pointers. It also means expected may
    // be empty but must not be null.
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

struct PlanCase
{
    const char *name;
    PlatformEnvironment environment;
    // The program's own name is left out, so positions count from 0 at the first real argument: in
    // {"-style", "x", "-platform", "wayland"} the value to replace is number 3.
    std::vector<const char *> arguments;
    bool waylandInstalled;
    // Rows name just the members they care about, in StartPlan's declaration order as C++ demands.
    // The others keep their defaults and are compared too, so {} expects a plan with nothing set.
    StartPlan expected;
    // Last and with a default, so that only the dead socket rows have to spell out false.
    bool waylandAnswers = true;
};



// Both plans pass through here, so a failure prints them in full. A member added to StartPlan goes
// untested until it is written out here as well.
std::string describe(const StartPlan &plan)
{
    std::ostringstream text;
    text << "platform '" << plan.platform << "', argument " << plan.argumentToReplace << ", check X ";
    // The display counts only when it is to be checked: without the check the text is "no",
    // whatever xDisplay holds.
    if (plan.checkXDisplay)
        text << "'" << plan.xDisplay << "'";
    else
        text << "no";
    text << ", notice '" << plan.notice << "', refusal '" << plan.refusal << "'";
    return text.str();
}

// A fixture of its own, because a parameterized fixture has a single row type.
class PlanStartTest : public testing::TestWithParam<PlanCase>
{
};

// In the rows, a refusal comes alone, with no platform or check beside it, while a notice comes
// with xcb and a display to check.
TEST_P(PlanStartTest, EndsInAWindowOrOneClearLine)
{
    const PlanCase &c = GetParam();
    // Whether Wayland is installed goes in as a value, whether it answers as a callable. The
    // lambda refers to the row, which outlives the call.
    EXPECT_EQ(describe(platform::planStart(c.environment, c.arguments, {c.waylandInstalled, [&] { return c.waylandAnswers; }})), describe(c.expected));
}

// Fields: QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanStartTest,
    testing::Values(
        PlanCase{"PlainXIsChecked", {"", "", ":0", "x11"}, {}, false, {.checkXDisplay = true, .xDisplay = ":0"}},
        PlanCase{"StaleDisplayIsChecked", {"", "", ":199", ""}, {}, false, {.checkXDisplay = true, .xDisplay = ":199"}},
        PlanCase{"DisplayArgumentIsTheOneChecked", {"", "", ":0", ""}, {"-display", ":7"}, false,
                 {.checkXDisplay = true, .xDisplay = ":7"}},
        PlanCase{"DisplayArgumentWithoutVariable", {"", "", "", ""}, {"--display", ":7"}, false,
                 {.checkXDisplay = true, .xDisplay = ":7"}},
        PlanCase{"NoDisplayAtAllIsRefused", {"", "", "", ""}, {}, true, {.refusal = platform::NoDisplay}},
        PlanCase{"XWaylandIsChecked", {"", "wayland-0", ":0", "wayland"}, {}, true,
                 {.platform = "xcb", .checkXDisplay = true, .xDisplay = ":0"}},
        PlanCase{"PureWaylandWithItsPlugin", {"", "wayland-0", "", "wayland"}, {}, true, {.platform = "wayland"}},
        PlanCase{"PureWaylandWithoutItsPluginIsRefused", {"", "wayland-0", "", "wayland"}, {}, false,
                 {.refusal = platform::NoWaylandNoDisplay}},
        PlanCase{"WaylandVariableWithItsPlugin", {"wayland", "wayland-0", ":0", "wayland"}, {}, true, {}},
        PlanCase{"WaylandVariableWithoutItsPluginFallsBack", {"wayland", "wayland-0", ":0", "wayland"}, {}, false,
                 {.platform = "xcb", .checkXDisplay = true, .xDisplay = ":0", .notice = platform::WaylandFallback}},
        PlanCase{"WaylandVariableWithOptionsFallsBack", {"wayland:fonts=x", "", ":0", ""}, {}, false,
                 {.platform = "xcb", .checkXDisplay = true, .xDisplay = ":0", .notice = platform::WaylandFallback}},
        PlanCase{"WaylandVariableWithoutPluginOrDisplayIsRefused", {"wayland", "wayland-0", "", ""}, {}, false,
                 {.refusal = platform::NoWaylandNoDisplay}},
        PlanCase{"WaylandVariableWithADeadSocketFallsBack", {"wayland", "wayland-9", ":0", ""}, {}, true,
                 {.platform = "xcb", .checkXDisplay = true, .xDisplay = ":0", .notice = platform::WaylandSilentFallback},
                 false},
        PlanCase{"WaylandVariableWithADeadSocketAndNoDisplayIsRefused", {"wayland", "wayland-9", "", ""}, {}, true,
                 {.refusal = platform::WaylandSilentNoDisplay}, false},
        PlanCase{"WaylandArgumentWithADeadSocketIsReplaced", {"", "", ":0", ""}, {"-platform", "wayland"}, true,
                 {.platform = "xcb", .argumentToReplace = 1, .checkXDisplay = true, .xDisplay = ":0",
                  .notice = platform::WaylandSilentFallback},
                 false},
        PlanCase{"PureWaylandWithADeadSocketIsRefused", {"", "wayland-9", "", "wayland"}, {}, true,
                 {.refusal = platform::WaylandSilentNoDisplay}, false},
        PlanCase{"FallbackListIsQtsToTry", {"wayland;xcb", "", ":0", ""}, {}, false, {}},
        PlanCase{"WaylandArgumentWithoutItsPluginIsReplaced", {"", "", ":0", ""}, {"-style", "x", "-platform", "wayland"},
                 false,
                 {.platform = "xcb", .argumentToReplace = 3, .checkXDisplay = true, .xDisplay = ":0",
                  .notice = platform::WaylandFallback}},
        PlanCase{"ArgumentOutranksTheVariable", {"wayland", "", ":0", ""}, {"-platform", "offscreen"}, false, {}},
        PlanCase{"XcbVariableIsChecked", {"xcb", "", ":3", ""}, {}, false, {.checkXDisplay = true, .xDisplay = ":3"}},
        PlanCase{"XcbWithoutDisplayIsRefused", {"xcb", "", "", ""}, {}, false, {.refusal = platform::NoDisplay}},
        PlanCase{"OffscreenNeedsNoDisplay", {"offscreen", "", "", ""}, {}, false, {}},
        PlanCase{"OtherPluginsAreQts", {"vnc", "", ":0", ""}, {}, false, {}}),
    ovel::test::RowName());

} // namespace
