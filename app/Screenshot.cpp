// Takes the screenshot the AppStream record shows, from the real window on
// the offscreen platform: a later start (no About dialog), Fixed Format as at
// start, and 1.5 megabytes in all fourteen units.
//   ovel_screenshot OUT.png
#include "app/StartUp.h"

#include "controls/NumSpinEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: ovel_screenshot OUT.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("PelmarOvel.ini")));
    if (!folder.isValid() || !ini.open(QIODevice::WriteOnly) || ini.write("[Main]\r\nSlim=0\r\n") < 0) {
        std::fputs("ovel_screenshot: cannot write a settings file\n", stderr);
        return 1;
    }
    ini.close();

    prepareApplication();
    TOvelProgram program(folder.filePath(QStringLiteral("PelmarOvel")));
    TfrmOvel &form = program.frmOvel;
    form.nseValue->setText(QStringLiteral("1.5"));
    form.cbDenomination->setCurrentIndex(ovel::engine::ByteUnit + 2); // megabyte
    form.Recalculate();
    program.show();
    if (!program.frmMain.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "ovel_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
