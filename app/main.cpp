#include "MainForm.h"
#include "NumSpinEdit.h"
#include "OvelForm.h"
#include "WindowsFonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    registerWindowsFonts();

    // Created in this order and destroyed in the reverse one: the converter
    // lets go of its panel before the host saves its settings and closes.
    TfrmMain frmMain;
    TfrmOvel frmOvel(&frmMain);

    frmMain.show();
    frmOvel.nseValue->setFocus();
    return app.exec();
}
