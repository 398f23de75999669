#include "PlatformChoice.h"
#include "StartUp.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>

namespace {

std::string_view environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The program's icon, drawn once as SVG and embedded at the sizes a window
// shows. Each size is read only when the window system asks for it.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {OVEL_WINDOW_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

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
    QGuiApplication::setDesktopFileName(QStringLiteral(OVEL_APP_ID));
    QApplication::setWindowIcon(programIcon());
    prepareApplication();

    TOvelProgram program(QCoreApplication::applicationFilePath());
    program.show();
    return app.exec();
}
