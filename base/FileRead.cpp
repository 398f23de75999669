/*
 * Opens a file once and keeps either its descriptor or the errno for the object's life. readAt
 * does the positioned reads, and readAll calls it until it gives no bytes. As pread leaves the
 * file position alone, reads at different offsets do not disturb each other.
 */
#include "base/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace ovel::base {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path &path) : ReadOnlyFile(AT_FDCWD, path) {}

ReadOnlyFile::ReadOnlyFile(int folderFd, const std::filesystem::path &path)
{
    if (path.native().find('\0') != std::string::npos) {
        m_error = EINVAL;
        return;
    }
    const int fd = ::openat(folderFd, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    if (::fstat(fd, &m_status) != 0) {
        // Saved before the close below, which may change errno. m_fd stays -1, so the destructor
        // does not close the descriptor again.
        m_error = errno;
        m_status = {};
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ReadOnlyFile::Read ReadOnlyFile::readAt(std::uint64_t offset, std::span<unsigned char> buffer,
                                        ReadObserver *observer) const
{
    Read result;
    if (m_fd < 0) {
        result.failed = true;
        return result;
    }
    constexpr auto Addressable = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (offset >= Addressable)
        return result;
    // Keeps offset + result.bytes within off_t: 10 bytes short of the limit, a 64-byte buffer is
    // cut to 10.
    buffer = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), Addressable - offset)));
    while (result.bytes < buffer.size()) {
        if (observer)
            observer->beforeRead();
        const ssize_t got = ::pread(m_fd, buffer.data() + result.bytes, buffer.size() - result.bytes,
                                    static_cast<off_t>(offset + result.bytes));
        // The retry calls beforeRead again, so an observer can see more calls of it than of
        // afterRead.
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes read before the failure stay counted, so a failed result may still hold some.
        if (got < 0)
            result.failed = true;
        if (got <= 0)
            break;
        result.bytes += static_cast<std::size_t>(got);
        if (observer)
            observer->afterRead(static_cast<std::size_t>(got));
    }
    return result;
}

std::optional<std::string> ReadOnlyFile::readAll(std::uint64_t limit) const
{
    std::string text;
    unsigned char piece[64 * 1024];
    for (;;) {
        // The text's length is the next offset. With a limit of 100, a 100-byte file passes and
        // ends on a further read of 0 bytes; a 101st byte gives nothing.
        const Read read = readAt(text.size(), piece);
        if (read.failed || text.size() + read.bytes > limit)
            return std::nullopt;
        if (read.bytes == 0)
            return text;
        text.append(reinterpret_cast<const char *>(piece), read.bytes);
    }
}

} // namespace ovel::base
