#include "app/StartUp.h"

#include "controls/NumSpinEdit.h"
#include "ui/OvelStyle.h"
#include "app/ProgramIcon.h"
#include "app/Translations.h"
#include "app/WindowWiring.h"
#include "ui/CheckableMenuItems.h"
#include "ui/FirstExpose.h"
#include "ui/WindowsFonts.h"

#include <QApplication>
#include <QTimer>

void prepareApplication()
{
    installTranslations();
    exposeCheckableMenuItems();
    QApplication::setStyle(new TOvelStyle);
    registerWindowsFonts();
    makeFormFontDefault();
    setProgramIdentity();
}

TOvelProgram::TOvelProgram() : frmOvel(&frmMain)
{
    wireWindows(frmMain);
    watchSessionEnd();
}

TOvelProgram::TOvelProgram(const QString &executablePath)
    : frmMain(executablePath), frmOvel(&frmMain)
{
    wireWindows(frmMain);
    watchSessionEnd();
}

TOvelProgram::~TOvelProgram()
{
    if (sessionEnd)
        sessionEnd->release();
}

void TOvelProgram::watchSessionEnd()
{
    try {
        sessionEnd = std::make_unique<TSessionEnd>(&frmMain);
    } catch (const std::exception &error) {
        // The program still works; only a signal would end it unsaved.
        qWarning("PelmarOvel: the end of the session is not watched: %s", error.what());
    }
}

void TOvelProgram::show()
{
    // A first start introduces the program before its window appears.
    showAboutOnFirstStart(frmMain);
    // A session that ended while the About dialog was open ends the start.
    if (sessionEnd && sessionEnd->ended())
        return;
    frmMain.show();
    frmOvel.nseValue->setFocus();
    // Once the first frame is painted.
    atFirstExpose(&frmMain, [] { QTimer::singleShot(0, [] { registerWindowsBoldFonts(); }); });
}
