#include "ProgramIcon.h"

#include <QGuiApplication>

QIcon programIcon()
{
    QIcon icon;
    for (int size : {OVEL_WINDOW_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

void setProgramIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(OVEL_APP_ID));
    QGuiApplication::setWindowIcon(programIcon());
}
