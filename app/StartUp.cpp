#include "StartUp.h"

#include "NumSpinEdit.h"
#include "OvelStyle.h"
#include "ProgramIcon.h"
#include "WindowsFonts.h"

#include <QApplication>

void prepareApplication()
{
    QApplication::setStyle(new TOvelStyle);
    registerWindowsFonts();
    setProgramIdentity();
}

TOvelProgram::TOvelProgram() : frmOvel(&frmMain) {}

TOvelProgram::TOvelProgram(const QString &executablePath)
    : frmMain(executablePath), frmOvel(&frmMain)
{
}

void TOvelProgram::show()
{
    frmMain.show();
    frmOvel.nseValue->setFocus();
}
