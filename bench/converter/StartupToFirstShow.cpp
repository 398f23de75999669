#include "bench/converter/FirstExpose.h"
#include "app/StartUp.h"

#include <QApplication>

#include <cstdio>

// The program's start-up as PelmarOvel runs it, ending at the host's first
// expose. argv[1] is the executable path whose settings file is used; give
// one beside which a settings file exists, or the About dialog comes first.
int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: startup_to_first_show <executable path for the settings file>\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    prepareApplication();
    TOvelProgram program(QString::fromLocal8Bit(argv[1]));
    program.frmMain.winId();
    new ExitOnFirstExpose(program.frmMain.windowHandle());
    program.show();
    return app.exec();
}
