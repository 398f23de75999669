#include "app/PlatformChoice.h"

namespace ovel::platform {

namespace {

// The index of the value in the first "-option VALUE" pair among the
// arguments; Qt accepts its options with two dashes too.
int optionValue(std::span<const char *const> arguments, std::string_view option)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.size() == option.size() + 1 && argument.front() == '-' && argument.substr(1) == option &&
            arguments[i + 1])
            return int(i + 1);
    }
    return -1;
}

int platformArgument(std::span<const char *const> arguments) { return optionValue(arguments, "platform"); }

bool namesPlatform(std::span<const char *const> arguments) { return platformArgument(arguments) >= 0; }

// Qt takes "name:option=value,..." and, in the variable, fallbacks after ";";
// the first plug-in's name is the one that decides.
std::string_view pluginName(std::string_view request)
{
    return request.substr(0, request.find_first_of(":;"));
}

// Why Wayland cannot be used, as a notice when X takes over and as a refusal
// when nothing can; empty texts while it can.
struct WaylandTrouble {
    std::string_view fallback;
    std::string_view refusal;
};

WaylandTrouble troubleOf(const WaylandState &wayland)
{
    if (!wayland.installed)
        return {WaylandFallback, NoWaylandNoDisplay};
    if (!wayland.answers || !wayland.answers())
        return {WaylandSilentFallback, WaylandSilentNoDisplay};
    return {};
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

StartPlan planStart(const PlatformEnvironment &environment, std::span<const char *const> arguments,
                    const WaylandState &waylandState)
{
    const int displayArgument = optionValue(arguments, "display");
    const std::string_view xDisplay =
        displayArgument >= 0 ? std::string_view(arguments[std::size_t(displayArgument)]) : environment.display;
    const bool display = !xDisplay.empty();
    const int argument = platformArgument(arguments);
    const std::string_view request =
        argument >= 0 ? std::string_view(arguments[std::size_t(argument)]) : environment.qtQpaPlatform;

    if (!request.empty()) {
        const std::string_view name = pluginName(request);
        // Fallbacks the user listed are Qt's to try.
        const bool listed = argument < 0 && request.find(';') != std::string_view::npos;
        if (name == "wayland" && !listed) {
            if (const WaylandTrouble trouble = troubleOf(waylandState); !trouble.refusal.empty()) {
                if (!display)
                    return {.refusal = trouble.refusal};
                return {.platform = "xcb", .argumentToReplace = argument, .checkXDisplay = true,
                        .xDisplay = xDisplay, .notice = trouble.fallback};
            }
            return {};
        }
        if (name == "xcb")
            return display ? StartPlan{.checkXDisplay = true, .xDisplay = xDisplay} : StartPlan{.refusal = NoDisplay};
        return {};
    }

    if (const std::string_view preferred = preferredPlatform(environment, arguments); !preferred.empty())
        return {.platform = preferred, .checkXDisplay = true, .xDisplay = xDisplay};
    if (display)
        return {.checkXDisplay = true, .xDisplay = xDisplay};
    const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    if (!wayland)
        return {.refusal = NoDisplay};
    if (const WaylandTrouble trouble = troubleOf(waylandState); !trouble.refusal.empty())
        return {.refusal = trouble.refusal};
    return {.platform = "wayland"};
}

} // namespace ovel::platform
