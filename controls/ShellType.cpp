#include "ShellType.h"

#include "MimeCacheCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

constexpr char NoMimeCache[] = "QT_NO_MIME_CACHE";

// Qt maps each data folder's "mime/mime.cache" and follows its offsets
// without checking them, so one damaged cache on the search path crashes
// the lookup. The caches Qt is about to load (the folders it asks
// QStandardPaths for) are checked first; when one is damaged, Qt is told to
// read the type definitions from the folders' XML files instead, which is
// slower but which no damaged file can take down. That stays so for the
// rest of the process.
void avoidDamagedMimeCaches()
{
    if (!qEnvironmentVariableIsEmpty(NoMimeCache))
        return;
    const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                          QStandardPaths::LocateDirectory);
    for (const QString &folder : folders) {
        const QByteArray cache = QFile::encodeName(folder + QStringLiteral("/mime.cache"));
        if (ovel::mime::CheckCacheFile(cache.toStdString()) == ovel::mime::CacheState::Damaged) {
            qputenv(NoMimeCache, "1");
            return;
        }
    }
}

} // namespace

QString ShellTypeName(const QString &path)
{
    // The database would otherwise name a missing file from its extension.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    avoidDamagedMimeCaches();
    return QMimeDatabase().mimeTypeForFile(path).comment().left(80);
}
