#include "base/FileRewrite.h"

#include "base/FileRead.h"
#include "base/TranslatableText.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ovel::base {

namespace {

// Our temporary files are ".<file name><this><6 characters>".
constexpr std::string_view TemporaryInfix = ".saving-";

base::ComposedMessage unableToWrite(const std::filesystem::path &file)
{
    return {OVEL_TRANSLATABLE("Errors", "Unable to write to %1"), {file.string()}};
}

[[noreturn]] void cannotWrite(const std::filesystem::path &file)
{
    throw base::ComposedError(unableToWrite(file));
}

struct Existing
{
    enum State { Missing, Read, Refused } state = Refused;
    std::string text;
    struct stat info {};
};

// The file's bytes, Missing when there is none, Refused when it exists but
// is not a plain file, cannot be read or is too large, so that a write never
// replaces a file whose other entries it could not see. The name is taken
// relative to dirFd (AT_FDCWD for the working folder). Opened non-blocking:
// a named pipe must not hang us.
Existing readExisting(int dirFd, const char *name, std::uintmax_t maxSize)
{
    Existing result;
    const base::ReadOnlyFile opened(dirFd, name);
    if (!opened.isOpen()) {
        if (opened.error() == ENOENT)
            result.state = Existing::Missing;
        return result;
    }
    result.info = opened.status();
    if (opened.isRegular() && std::uintmax_t(result.info.st_size) <= maxSize) {
        // The file may have grown since: the limit holds for what is read.
        if (std::optional<std::string> text = opened.readAll(maxSize)) {
            result.state = Existing::Read;
            result.text = std::move(*text);
        }
    }
    return result;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link), or nothing for a loop.
std::optional<std::filesystem::path> finalTarget(std::filesystem::path path)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Renaming over a file succeeds even where the file itself is read-only; a
// user who made it so wants it kept, and the superuser too respects a file
// that nobody may write.
bool modeAllowsWriting(const struct stat &info)
{
    if (::geteuid() == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (::geteuid() == info.st_uid)
        return (info.st_mode & S_IWUSR) != 0;
    bool inGroup = ::getegid() == info.st_gid;
    if (!inGroup) {
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count && !inGroup; ++i)
            inGroup = groups[i] == info.st_gid;
    }
    return (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// The folder that holds the file, open and locked for the whole of
// a save. Savers of this program take turns on it: a folder cannot be
// deleted or replaced under a writer the way a file can, and every step of
// the save works relative to this very folder, whatever happens to its path.
// The turn is waited for up to a bound, never for good: a saver that stalls
// holding it (stopped, or stuck on a slow disk) must not freeze the window
// and the signals of every other one.
class LockedFolder
{
public:
    LockedFolder(const std::filesystem::path &folder, std::chrono::milliseconds wait)
    {
        const char *path = folder.empty() ? "." : folder.c_str();
        m_fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder we may enter but not list still holds a file we may write.
        if (m_fd < 0 && errno == EACCES)
            m_fd = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
        else if (m_fd >= 0)
            m_busy = !lock(wait);
    }
    ~LockedFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    int fd() const { return m_fd; }
    bool locked() const { return m_locked; }
    // Another saver held the folder for longer than the wait.
    bool busy() const { return m_busy; }

private:
    // Whether the turn came, or no turn is to be had (a file system without
    // locks); false only when another holder kept it past the wait.
    bool lock(std::chrono::milliseconds wait)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + wait;
        std::chrono::milliseconds pause(1);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return m_locked = true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return true;
            const Clock::time_point now = Clock::now();
            if (now >= end)
                return false;
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    int m_fd = -1;
    bool m_locked = false;
    bool m_busy = false;
};

// Removes what interrupted writes of ours left beside the file: our names
// only, plain files of ours only. Called with the folder locked, so no live
// saver of ours is between making its temporary file and renaming it; a
// temporary file that is itself locked belongs to a writer that takes no
// turns and is left alone.
void removeLeftovers(int folderFd, const std::string &name)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, name))
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new temporary file beside the file, or -1 with errno set.
struct Temporary
{
    int fd = -1;
    std::string name;
};

Temporary makeTemporary(int folderFd, const std::string &name)
{
    static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    Temporary temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = "." + name + std::string(TemporaryInfix);
        for (int i = 0; i < 6; ++i)
            temp.name += Letters[random() % Letters.size()];
        temp.fd = ::openat(folderFd, temp.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (temp.fd >= 0 || errno != EEXIST)
            return temp;
    }
    return temp;
}

// Whether the file under name is still the one read as old: none then and
// none now, or the same inode with no change since (any write, rename onto
// it, link or mode change moves its change time).
bool unchangedSince(int folderFd, const char *name, const Existing &old)
{
    struct stat now {};
    if (::fstatat(folderFd, name, &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && old.state == Existing::Missing;
    return old.state == Existing::Read && now.st_dev == old.info.st_dev && now.st_ino == old.info.st_ino &&
           now.st_size == old.info.st_size && now.st_ctim.tv_sec == old.info.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == old.info.st_ctim.tv_nsec;
}

// Blank lines in the file's own encoding, bytes long: what a file grows or
// shrinks by while it is rewritten in place, so that it reads as the old
// text or the new one at every step.
std::string blankLines(std::string_view text, size_t bytes)
{
    // A UTF-16 text says so by its byte-order mark.
    std::string_view unit = "\n";
    if (text.starts_with("\xFF\xFE"))
        unit = std::string_view("\n\0", 2);
    else if (text.starts_with("\xFE\xFF"))
        unit = std::string_view("\0\n", 2);
    std::string out;
    out.reserve(bytes);
    while (out.size() < bytes)
        out += unit;
    out.resize(bytes);
    return out;
}

bool writeAllAt(int fd, std::string_view bytes, off_t at)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
        at += off_t(n);
    }
    return true;
}

// Writes the text into the file itself: the way left when no temporary file
// can be made beside it, and the way that keeps every hard link to it
// current. The room is taken before any old byte is touched, and every step
// leaves a file that reads as the old text or the new one:
// 1. blocks for the whole new length are reserved, where the file system
//    can (a full disk fails here, the file as it was);
// 2. a file that grows first grows by blank lines (a file-size limit or a
//    full disk fails here, and the old length is put back);
// 3. the new text goes over the old bytes, blank lines over any old tail;
// 4. a file that shrinks is cut to length.
// A missing file is created here.
bool writeInPlace(int folderFd, const char *name, const Existing &old, std::string_view text)
{
    const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (old.state == Existing::Missing ? O_CREAT | O_EXCL : 0);
    const int fd = ::openat(folderFd, name, flags, newFileMode());
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              (old.state == Existing::Missing ||
               (info.st_dev == old.info.st_dev && info.st_ino == old.info.st_ino));
    const off_t oldSize = info.st_size, newSize = off_t(text.size());
    if (const off_t room = std::max(oldSize, newSize); ok && room > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, room) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS;
    if (ok && newSize > oldSize && !writeAllAt(fd, blankLines(text, size_t(newSize - oldSize)), oldSize)) {
        ok = false;
        [[maybe_unused]] const int restored = ::ftruncate(fd, oldSize);
    }
    if (ok) {
        std::string whole(text);
        if (oldSize > newSize)
            whole += blankLines(text, size_t(oldSize - newSize));
        ok = writeAllAt(fd, whole, 0) && ::fsync(fd) == 0 &&
             (oldSize <= newSize || (::ftruncate(fd, newSize) == 0 && ::fsync(fd) == 0));
    }
    return ::close(fd) == 0 && ok;
}

// The new text in a temporary file renamed over the old one, with the old
// file's owner, group and permission bits. Returns false with errno from
// making the temporary file when none could be made; throws for any later
// failure. Sets retry when the file changed under us before the rename.
bool replaceFile(int folderFd, const std::string &name, const Existing &old, std::string_view text,
                 bool lastAttempt, bool &retry, const std::filesystem::path &shown)
{
    retry = false;
    Temporary temp = makeTemporary(folderFd, name);
    if (temp.fd < 0)
        return false;
    // Marks the file as in use for writers of earlier versions, which
    // clean up without taking turns on the folder.
    const bool locked = ::flock(temp.fd, LOCK_EX) == 0;
    const bool existed = old.state == Existing::Read;
    const mode_t mode = existed ? (old.info.st_mode & 07777) : newFileMode();
    // The superuser saving in someone else's file leaves it theirs; the
    // owner is set before the mode, which a change of owner may clear.
    const bool owned = !existed || ::geteuid() != 0 ||
                       (old.info.st_uid == ::geteuid() && old.info.st_gid == ::getegid()) ||
                       ::fchown(temp.fd, old.info.st_uid, old.info.st_gid) == 0;
    const bool written = locked && owned && writeAllAt(temp.fd, text, 0) && ::fchmod(temp.fd, mode) == 0 &&
                         ::fsync(temp.fd) == 0;
    // Someone else changed the file since we read it: their change is kept
    // by starting again from it, while turns allow.
    retry = written && !lastAttempt && !unchangedSince(folderFd, name.c_str(), old);
    const bool renamed = written && !retry && ::renameat(folderFd, temp.name.c_str(), folderFd, name.c_str()) == 0;
    if (!renamed)
        ::unlinkat(folderFd, temp.name.c_str(), 0);
    if (::close(temp.fd) != 0 || (!renamed && !retry))
        cannotWrite(shown);
    return true;
}

} // namespace

std::optional<std::string> readSmallFile(const std::filesystem::path &file, std::uintmax_t maxSize)
{
    Existing existing = readExisting(AT_FDCWD, file.c_str(), maxSize);
    if (existing.state != Existing::Read)
        return std::nullopt;
    return std::move(existing.text);
}

void rewriteFile(const std::filesystem::path &file, const std::function<std::string(std::string_view)> &rewrite,
                 std::uintmax_t maxSize, std::chrono::milliseconds lockWait)
{
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(file, ec);
    if (ec)
        shown = file;
    // Through a link to the file it points at; the link stays.
    const std::optional<std::filesystem::path> target = finalTarget(shown);
    if (!target || !target->has_filename())
        cannotWrite(shown);
    const std::string name = target->filename().string();

    // Held from the read to the rename, so that two saves at once both
    // land, one after the other, and neither loses what the other wrote.
    const LockedFolder folder(target->parent_path(), lockWait);
    if (folder.fd() < 0)
        cannotWrite(shown);
    if (folder.busy())
        throw FolderBusy(unableToWrite(shown));

    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        const Existing old = readExisting(folder.fd(), name.c_str(), maxSize);
        if (old.state == Existing::Refused)
            cannotWrite(shown);
        if (old.state == Existing::Read &&
            (!modeAllowsWriting(old.info) ||
             (::geteuid() != 0 && ::faccessat(folder.fd(), name.c_str(), W_OK, AT_EACCESS) != 0)))
            cannotWrite(shown);
        const std::string text = rewrite(old.text);
        // A larger file would be neither read nor written the next time.
        if (text.size() > maxSize)
            cannotWrite(shown);

        // Every name of a file with more links has to see the new text.
        if (old.state == Existing::Read && old.info.st_nlink > 1) {
            if (!writeInPlace(folder.fd(), name.c_str(), old, text))
                cannotWrite(shown);
            return;
        }
        if (folder.locked())
            removeLeftovers(folder.fd(), name);
        bool retry = false;
        if (!replaceFile(folder.fd(), name, old, text, attempt == Attempts, retry, shown)) {
            // No temporary file beside it (a folder we may not write, a name
            // too long for one): the file itself still takes the text.
            if (!writeInPlace(folder.fd(), name.c_str(), old, text))
                cannotWrite(shown);
            return;
        }
        if (!retry)
            return;
    }
}

bool isTemporaryName(std::string_view name, std::string_view fileName)
{
    constexpr size_t RandomPart = 6;
    if (name.size() != 1 + fileName.size() + TemporaryInfix.size() + RandomPart || name[0] != '.' ||
        name.substr(1, fileName.size()) != fileName ||
        name.substr(1 + fileName.size(), TemporaryInfix.size()) != TemporaryInfix)
        return false;
    for (const char c : name.substr(name.size() - RandomPart))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

} // namespace ovel::base
