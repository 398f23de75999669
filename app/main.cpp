#include "app/PlatformChoice.h"
#include "app/StartUp.h"
#include "base/Environment.h"

#include <QApplication>

#include <cstdio>
#include <span>

using ovel::base::environmentValue;

int main(int argc, char *argv[])
{
    // Without a display the toolkit aborts with a page about plug-ins; say
    // what is missing in one line instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("PelmarOvel: no graphical display (DISPLAY is not set); start it from a desktop session, "
                   "or with DISPLAY pointing at an X server\n",
                   stderr);
        return 1;
    }

    // Placement and Stay On Top need X; a Wayland session with XWayland gets them.
    const std::string_view platform = ovel::platform::preferredPlatform(
        {environmentValue("QT_QPA_PLATFORM"), environmentValue("WAYLAND_DISPLAY"), environmentValue("DISPLAY"),
         environmentValue("XDG_SESSION_TYPE")},
        std::span<const char *const>(argv + 1, argc > 1 ? std::size_t(argc - 1) : 0));
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), qsizetype(platform.size())));

    QApplication app(argc, argv);
    prepareApplication();

    TOvelProgram program;
    program.show();
    return app.exec();
}
