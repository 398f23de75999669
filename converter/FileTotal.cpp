#include "converter/FileTotal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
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

// The size of one file, or the errno that kept it from being read.
int fileSize(const std::string &path, std::int64_t &size)
{
    // Non-blocking, so that a named pipe without a writer cannot hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode)) // opening a folder read-only succeeds here
        error = EISDIR;
    else
        size = status.st_size;
    ::close(fd);
    return error;
}

} // namespace

std::string openFailureMessage(std::string_view path, int errorNumber)
{
    std::string reason = std::strerror(errorNumber);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()) != nullptr)
        reason.pop_back();
    return "Cannot open file \"" + fullPath(path) + "\". " + reason;
}

std::int64_t fileSizeTotal(const std::vector<std::string> &paths)
{
    std::int64_t total = 0;
    for (const std::string &path : paths) {
        std::int64_t size = 0;
        if (const int error = fileSize(path, size); error != 0)
            throw std::runtime_error(openFailureMessage(path, error));
        if (__builtin_add_overflow(total, size, &total))
            throw std::overflow_error("The files are too large to add up");
    }
    return total;
}

} // namespace ovel::engine
