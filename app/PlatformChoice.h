#pragma once

#include <functional>
#include <span>
#include <string_view>

// Which of Qt's window-system plug-ins the program asks for. A native Wayland
// client can neither place its window nor keep it on top, so the window's
// kept position and Stay On Top would silently do nothing there; where an X
// display is available too (XWayland), the program goes through it. No Qt.
namespace ovel::platform {

// The variables the choice depends on; an empty text stands for an unset
// variable, as Qt itself treats an empty one.
struct PlatformEnvironment {
    std::string_view qtQpaPlatform;  // QT_QPA_PLATFORM
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
    std::string_view display;        // DISPLAY
    std::string_view sessionType;    // XDG_SESSION_TYPE
};

// "xcb" when the session offers Wayland (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE "wayland") and an X display (DISPLAY set) and the user
// chose no plug-in: neither QT_QPA_PLATFORM nor a "-platform NAME" (or
// "--platform NAME") pair among arguments, which are the command line
// without the program's name. Otherwise an empty text: Qt's own choice.
std::string_view preferredPlatform(const PlatformEnvironment &environment,
                                   std::span<const char *const> arguments);

// What to do before Qt starts, so that a display that is missing or does not
// answer, or a plug-in that is not installed, ends in one clear line and
// exit status 1 rather than Qt's abort.
struct StartPlan {
    // Put into QT_QPA_PLATFORM when not empty.
    std::string_view platform{};
    // When not negative: the index, among arguments, of a "-platform" name
    // to replace by platform (an argument outranks the variable).
    int argumentToReplace = -1;
    // Whether to make sure the X display answers before Qt is started, and
    // which one: a "-display NAME" argument's, else DISPLAY.
    bool checkXDisplay = false;
    std::string_view xDisplay{};
    // A line for standard error, saying why the plan differs from what was
    // asked for; empty when it does not.
    std::string_view notice{};
    // When not empty, the program says this and ends with status 1.
    std::string_view refusal{};
};

inline constexpr std::string_view NoDisplay =
    "no graphical display (DISPLAY is not set); start it from a desktop session, "
    "or with DISPLAY pointing at an X server";
inline constexpr std::string_view WaylandFallback =
    "the Wayland plug-in of Qt is not installed (package qt6-wayland); using the X display instead";
inline constexpr std::string_view NoWaylandNoDisplay =
    "the Wayland plug-in of Qt is not installed (package qt6-wayland), and there is no X display "
    "(DISPLAY is not set) to use instead";
inline constexpr std::string_view WaylandSilentFallback =
    "the Wayland display does not answer (WAYLAND_DISPLAY); using the X display instead";
inline constexpr std::string_view WaylandSilentNoDisplay =
    "the Wayland display does not answer (WAYLAND_DISPLAY), and there is no X display (DISPLAY is not set) "
    "to use instead";

// Whether Qt's Wayland plug-in could start: it is installed, and the
// compositor it would connect to answers. Qt aborts when either fails.
// answers is asked only where the plan would start Wayland, so that no
// other start connects to a compositor.
struct WaylandState {
    bool installed = false;
    std::function<bool()> answers;
};

// The plan for this environment and these arguments (the command line
// without the program's name), given the state of Wayland:
// - A plug-in asked for by "-platform NAME" (or "--platform NAME"), else by
//   QT_QPA_PLATFORM, is used; "wayland" when it is not installed, or its
//   display does not answer, falls back to "xcb" with a notice if DISPLAY is
//   set, and is refused if not.
// - Nothing asked for: preferredPlatform's choice; in a Wayland session
//   without an X display, "wayland" if it could start, refused if not; no
//   display at all is refused.
// - Whenever the plug-in will be "xcb" (asked for, chosen, or Qt's default
//   with an X display named), the X display is checked first. A
//   "-display NAME" argument names it as DISPLAY does.
// Other plug-ins (offscreen, vnc, ...) are left to Qt.
StartPlan planStart(const PlatformEnvironment &environment, std::span<const char *const> arguments,
                    const WaylandState &waylandState);

} // namespace ovel::platform
