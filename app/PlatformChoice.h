#pragma once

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

} // namespace ovel::platform
