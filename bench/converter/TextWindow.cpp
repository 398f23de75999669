#include "bench/converter/FirstExpose.h"
#include "converter/OvelForm.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// The minimal window with one line of text laid out in it. Laying out text
// before the first show loads the font machinery (fontconfig's configuration
// and caches, FreeType, HarfBuzz), which the bare minimal window never
// touches: this is the least any window with text pays for it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(TfrmOvel::HostWidth, TfrmOvel::HostFullHeight);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Enter a value, or drop file(s) to convert denomination.")));
    window.winId();
    new ExitOnFirstExpose(window.windowHandle());
    window.show();
    return app.exec();
}
