#include "controls/ShellType.h"

#include "controls/MimeCacheCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

constexpr char NoMimeCache[] = "QT_NO_MIME_CACHE";

// Qt maps each data folder's "mime/mime.cache" and follows its offsets
// without checking them, so one damaged cache on the search path crashes
// the lookup. True when one of the caches Qt is about to load (from the
// folders it asks QStandardPaths for) is damaged.
bool damagedMimeCacheAhead()
{
    const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                          QStandardPaths::LocateDirectory);
    for (const QString &folder : folders) {
        const QByteArray cache = QFile::encodeName(folder + QStringLiteral("/mime.cache"));
        if (ovel::mime::CheckCacheFile(cache.toStdString()) == ovel::mime::CacheState::Damaged)
            return true;
    }
    return false;
}

} // namespace

QString ShellTypeName(const QString &path)
{
    // The database would otherwise name a missing file from its extension.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    // With a damaged cache ahead, Qt is told to read the type definitions
    // from the folders' XML files instead: slower, but no damaged file can
    // take that down. The providers Qt makes then stay XML ones; the
    // setting is taken back so that programs we start do not inherit it.
    const bool avoidCaches = qEnvironmentVariableIsEmpty(NoMimeCache) && damagedMimeCacheAhead();
    if (avoidCaches)
        qputenv(NoMimeCache, "1");
    const QString name = QMimeDatabase().mimeTypeForFile(path).comment().left(80);
    if (avoidCaches)
        qunsetenv(NoMimeCache);
    return name;
}
