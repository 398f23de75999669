#include "fileinfo/ShellType.h"

#include "base/FileRead.h"
#include "mimecache/MimeCacheCheck.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <optional>
#include <span>

#include <sys/stat.h>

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

// What the database looks at for content: as much as it would read itself.
constexpr qsizetype ContentBytes = 16 * 1024;

// The MIME type of a file that is no plain file, from its kind alone; the
// database would name these so too, but may open some of them first.
const char *specialType(mode_t mode)
{
    if (S_ISDIR(mode))
        return "inode/directory";
    if (S_ISCHR(mode))
        return "inode/chardevice";
    if (S_ISBLK(mode))
        return "inode/blockdevice";
    if (S_ISFIFO(mode))
        return "inode/fifo";
    if (S_ISSOCK(mode))
        return "inode/socket";
    return nullptr;
}

// The first bytes of a plain file, opened without waiting and read once
// over; nothing when it cannot be opened or is no longer a plain file with
// data by then.
std::optional<QByteArray> leadingBytes(const std::filesystem::path &path)
{
    const ovel::base::ReadOnlyFile file(path);
    if (!file.isRegular() || file.status().st_size <= 0)
        return std::nullopt;
    QByteArray bytes(ContentBytes, Qt::Uninitialized);
    const auto read = file.readAt(0, std::span(reinterpret_cast<unsigned char *>(bytes.data()), std::size_t(ContentBytes)));
    bytes.truncate(qsizetype(read.bytes));
    return bytes;
}

QMimeType typeOf(const std::filesystem::path &path, const struct stat &info)
{
    const QMimeDatabase database;
    if (const char *special = specialType(info.st_mode))
        return database.mimeTypeForName(QLatin1String(special));
    // The name only serves to match patterns such as "*.txt".
    const QString name = QFile::decodeName(QByteArray::fromStdString(path.filename().string()));
    if (info.st_size == 0)
        return database.mimeTypeForFileNameAndData(name, QByteArray());
    if (const std::optional<QByteArray> bytes = leadingBytes(path))
        return database.mimeTypeForFileNameAndData(name, *bytes);
    // Unreadable: as the database names a file it cannot open.
    return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
}

} // namespace

QString ShellTypeName(const std::filesystem::path &path)
{
    // The database would otherwise name a missing file from its extension.
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    // With a damaged cache ahead, Qt is told to read the type definitions
    // from the folders' XML files instead: slower, but no damaged file can
    // take that down. The providers Qt makes then stay XML ones; the
    // setting is taken back so that programs we start do not inherit it.
    const bool avoidCaches = qEnvironmentVariableIsEmpty(NoMimeCache) && damagedMimeCacheAhead();
    if (avoidCaches)
        qputenv(NoMimeCache, "1");
    const QString name = typeOf(path, info).comment().left(80);
    if (avoidCaches)
        qunsetenv(NoMimeCache);
    return name;
}
