#include "app/PlatformStart.h"

#include "app/PlatformChoice.h"
#include "base/Environment.h"
#include "base/OpenFilesLimit.h"

#include <QByteArray>
#include <QLibraryInfo>

#include <xcb/xcb.h>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

namespace {

using ovel::base::environmentValue;

// Whether a folder of platform plug-ins holds one of Qt's Wayland ones.
bool holdsWaylandPlugin(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir))
        found = found || std::string_view(entry->d_name).starts_with("libqwayland-");
    ::closedir(dir);
    return found;
}

bool waylandPluginInstalled()
{
    const std::string_view own = environmentValue("QT_QPA_PLATFORM_PLUGIN_PATH");
    return (!own.empty() && holdsWaylandPlugin(std::string(own)))
        || holdsWaylandPlugin(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
}

// Whether the compositor that Qt's Wayland plug-in would connect to takes a
// connection, found as libwayland finds it: an inherited WAYLAND_SOCKET, or
// WAYLAND_DISPLAY (wayland-0 when unset), a path of its own or a name in
// XDG_RUNTIME_DIR.
bool waylandDisplayAnswers()
{
    if (!environmentValue("WAYLAND_SOCKET").empty())
        return true;
    const std::string_view display = environmentValue("WAYLAND_DISPLAY");
    std::string path(display.empty() ? std::string_view("wayland-0") : display);
    if (!path.starts_with('/')) {
        const std::string_view runtime = environmentValue("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool answers = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(probe);
    return answers;
}

// Qt's X plug-in aborts, after a page about reinstalling, when the display
// does not answer (a stale DISPLAY from an old ssh session); one connection
// of our own first tells that in a line.
bool xDisplayAnswers(std::string_view display)
{
    const std::string name(display);
    xcb_connection_t *connection = ::xcb_connect(name.c_str(), nullptr);
    const bool answers = ::xcb_connection_has_error(connection) == 0;
    ::xcb_disconnect(connection);
    return answers;
}

void say(std::string_view line)
{
    std::fprintf(stderr, "PelmarOvel: %.*s\n", int(line.size()), line.data());
}

} // namespace

std::optional<int> startPlatform(int argc, char *argv[])
{
    if (const std::optional<std::uint64_t> allowed = ovel::base::ensureOpenFiles(ovel::base::OpenFilesNeeded)) {
        say("too few open files are allowed (ulimit -n is " + std::to_string(*allowed) + "; it needs " +
            std::to_string(ovel::base::OpenFilesNeeded) + ")");
        return 1;
    }
    const std::span<const char *const> arguments(argv + 1, argc > 1 ? std::size_t(argc - 1) : 0);
    const ovel::platform::PlatformEnvironment environment{environmentValue("QT_QPA_PLATFORM"),
                                                          environmentValue("WAYLAND_DISPLAY"),
                                                          environmentValue("DISPLAY"),
                                                          environmentValue("XDG_SESSION_TYPE")};
    const ovel::platform::StartPlan plan =
        ovel::platform::planStart(environment, arguments, {waylandPluginInstalled(), waylandDisplayAnswers});

    if (!plan.refusal.empty()) {
        say(plan.refusal);
        return 1;
    }
    if (!plan.notice.empty())
        say(plan.notice);
    if (plan.checkXDisplay && !xDisplayAnswers(plan.xDisplay)) {
        say("cannot connect to display " + std::string(plan.xDisplay));
        return 1;
    }
    if (!plan.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray(plan.platform.data(), qsizetype(plan.platform.size())));
    // The plug-in named on the command line outranks the variable.
    static char xcb[] = "xcb";
    if (plan.argumentToReplace >= 0)
        argv[1 + plan.argumentToReplace] = xcb;
    return std::nullopt;
}
