#include "ShellType.h"

#include <QFileInfo>
#include <QMimeDatabase>

QString ShellTypeName(const QString &path)
{
    // The database would otherwise name a missing file from its extension.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return QMimeDatabase().mimeTypeForFile(path).comment().left(80);
}
