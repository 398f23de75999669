#include "StartUp.h"

#include <QApplication>

#include <cstdio>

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

    QApplication app(argc, argv);
    prepareApplication();

    TOvelProgram program;
    program.show();
    return app.exec();
}
