#include "bench/converter/FirstExpose.h"
#include "converter/OvelForm.h"

#include <QApplication>
#include <QWidget>

// The smallest Qt Widgets program that shows a window of the converter's size.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(TfrmOvel::HostWidth, TfrmOvel::HostFullHeight);
    window.winId(); // the native window, so its expose can be watched
    new ExitOnFirstExpose(window.windowHandle());
    window.show();
    return app.exec();
}
