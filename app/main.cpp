#include "MainForm.h"
#include "WindowsFonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    registerWindowsFonts();

    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
