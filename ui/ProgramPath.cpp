/*
 * Falls back on Qt's path, in the file system's own encoding, when the first lookup comes back
 * empty.
 */
#include "ui/ProgramPath.h"

#include "base/OwnExecutable.h"

#include <QCoreApplication>
#include <QFile>

std::filesystem::path runningProgramPath()
{
    std::filesystem::path own = ovel::base::ownExecutable();
    if (own.empty())
        own = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    return own;
}
