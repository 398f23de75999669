#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// Reading a file that comes from outside, which may be anything: a named
// pipe without a writer, a terminal, a sparse file of terabytes, a file that
// grows or shrinks while it is read. Nothing such a file does hangs the
// caller or raises a signal, and no read is larger than the caller allows:
// reads are bounded by limits, never by the size seen a moment ago.
namespace ovel::base {

// Sees each read system call of a ReadOnlyFile: before it is made, and what
// it gave. For counting the work, and for tests that change a file between
// two reads.
class ReadObserver
{
public:
    virtual void beforeRead() = 0;
    virtual void afterRead(std::size_t bytes) = 0;

protected:
    ~ReadObserver() = default;
};

// A file opened for reading with O_RDONLY | O_NONBLOCK | O_NOCTTY |
// O_CLOEXEC (a pipe without a writer cannot block the open, a terminal never
// becomes the controlling one) and its fstat taken at once. Closed when
// destroyed. The path is passed as its bytes; a path holding a NUL byte,
// which the system would cut short, is not opened (EINVAL).
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const std::filesystem::path &path);
    // The same with a relative path taken from the open folder folderFd (as
    // openat takes it; AT_FDCWD is the working folder).
    ReadOnlyFile(int folderFd, const std::filesystem::path &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Whether the open and the fstat both succeeded.
    bool isOpen() const { return m_fd >= 0; }
    // The errno of the open or fstat that failed; 0 when the file is open.
    int error() const { return m_error; }
    // The fstat of the open file (all zero when it is not open).
    const struct stat &status() const { return m_status; }
    // Whether the open file is a regular file (links are followed).
    bool isRegular() const { return isOpen() && S_ISREG(m_status.st_mode); }

    struct Read
    {
        std::size_t bytes = 0; // read into the front of the buffer
        bool failed = false;   // a read failed (other than by EINTR, which is retried)
    };
    // Reads into the buffer from offset on with pread, until the buffer is
    // full, the file ends or a read fails; the file's own position is not
    // used. Offsets beyond what the system can address give no bytes.
    Read readAt(std::uint64_t offset, std::span<unsigned char> buffer, ReadObserver *observer = nullptr) const;

    // The whole file from its start, read in pieces until it ends; nothing
    // when a read fails, the file is not open or it holds more than limit
    // bytes (at most limit + 64 KiB is ever read). Works on seekable files
    // only: for a pipe the read fails.
    std::optional<std::string> readAll(std::uint64_t limit) const;

private:
    int m_fd = -1;
    int m_error = 0;
    struct stat m_status {};
};

} // namespace ovel::base
