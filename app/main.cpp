#include "app/PlatformChoice.h"
#include "app/StartUp.h"
#include "base/Environment.h"

#include <QApplication>
#include <QLibraryInfo>

#include <xcb/xcb.h>

#include <dirent.h>

#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    const std::span<const char *const> arguments(argv + 1, argc > 1 ? std::size_t(argc - 1) : 0);
    const ovel::platform::PlatformEnvironment environment{environmentValue("QT_QPA_PLATFORM"),
                                                          environmentValue("WAYLAND_DISPLAY"),
                                                          environmentValue("DISPLAY"),
                                                          environmentValue("XDG_SESSION_TYPE")};
    const ovel::platform::StartPlan plan =
        ovel::platform::planStart(environment, arguments, waylandPluginInstalled());

    if (!plan.refusal.empty()) {
        std::fprintf(stderr, "PelmarOvel: %.*s\n", int(plan.refusal.size()), plan.refusal.data());
        return 1;
    }
    if (!plan.notice.empty())
        std::fprintf(stderr, "PelmarOvel: %.*s\n", int(plan.notice.size()), plan.notice.data());
    if (plan.checkXDisplay && !xDisplayAnswers(plan.xDisplay)) {
        std::fprintf(stderr, "PelmarOvel: cannot connect to display %.*s\n", int(plan.xDisplay.size()),
                     plan.xDisplay.data());
        return 1;
    }
    if (!plan.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray(plan.platform.data(), qsizetype(plan.platform.size())));
    // The plug-in named on the command line outranks the variable.
    static char xcb[] = "xcb";
    if (plan.argumentToReplace >= 0)
        argv[1 + plan.argumentToReplace] = xcb;

    QApplication app(argc, argv);
    prepareApplication();

    TOvelProgram program;
    program.show();
    return app.exec();
}
