#include "app/PlatformChoice.h"

namespace ovel::platform {

namespace {

// Qt reads "-platform NAME", and accepts its options with two dashes too.
bool namesPlatform(std::span<const char *const> arguments)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

} // namespace

std::string_view preferredPlatform(const PlatformEnvironment &environment,
                                   std::span<const char *const> arguments)
{
    if (!environment.qtQpaPlatform.empty() || namesPlatform(arguments))
        return {};
    const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    if (wayland && !environment.display.empty())
        return "xcb";
    return {};
}

} // namespace ovel::platform
