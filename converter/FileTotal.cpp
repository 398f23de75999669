#include "converter/FileTotal.h"

#include "base/Messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovel::engine {

namespace {

std::string fullPath(std::string_view path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::string(path);
    return absolute.lexically_normal().string();
}

// What a file of this type is, in the words of the system's "Is a
// directory"; empty for a regular file.
std::string_view typeText(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFDIR:
        return "Is a directory";
    case S_IFIFO:
        return "Is a named pipe";
    case S_IFSOCK:
        return "Is a socket";
    case S_IFCHR:
        return "Is a character device";
    case S_IFBLK:
        return "Is a block device";
    default:
        return "Is not a regular file";
    }
}

// The size of one file, or the message that says why it has none.
std::string fileSize(const std::string &path, std::int64_t &size)
{
    // The type first, from the metadata: opening a device or a pipe can
    // have effects of its own, and measuring must not.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return openFailureMessage(path, errno);
    if (!S_ISREG(status.st_mode))
        return notAFileMessage(path, status.st_mode);
    // Opened all the same, so that a file the user may not read is refused
    // as the window has always refused it. Non-blocking, and checked again,
    // in case the path was swapped for something else in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openFailureMessage(path, errno);
    std::string problem;
    if (::fstat(fd, &status) != 0)
        problem = openFailureMessage(path, errno);
    else if (!S_ISREG(status.st_mode))
        problem = notAFileMessage(path, status.st_mode);
    else
        size = status.st_size;
    ::close(fd);
    return problem;
}

// One message a line; the box that shows the last line adds its own full
// stop, as `ovel` adds one to each.
std::string joinedLines(const std::vector<std::string> &messages)
{
    std::string text;
    for (const std::string &message : messages) {
        if (!text.empty())
            text = base::withFullStop(std::move(text)) + '\n';
        text += message;
    }
    return text;
}

} // namespace

FileTotalError::FileTotalError(std::vector<std::string> messages)
    : std::runtime_error(joinedLines(messages)), m_messages(std::move(messages))
{
}

std::string openFailureMessage(std::string_view path, int errorNumber)
{
    std::string reason = std::strerror(errorNumber);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()) != nullptr)
        reason.pop_back();
    return "Cannot open file \"" + fullPath(path) + "\". " + reason;
}

std::string notAFileMessage(std::string_view path, unsigned mode)
{
    return "Cannot open file \"" + fullPath(path) + "\". " + std::string(typeText(mode));
}

std::int64_t fileSizeTotal(const std::vector<std::string> &paths)
{
    std::int64_t total = 0;
    bool overflowed = false;
    std::vector<std::string> problems;
    for (const std::string &path : paths) {
        std::int64_t size = 0;
        if (std::string problem = fileSize(path, size); !problem.empty())
            problems.push_back(std::move(problem));
        else if (__builtin_add_overflow(total, size, &total))
            overflowed = true;
    }
    if (!problems.empty())
        throw FileTotalError(std::move(problems));
    if (overflowed)
        throw std::overflow_error("The files are too large to add up");
    return total;
}

} // namespace ovel::engine
