#include "engine/FileTotal.h"

#include "base/TranslatableText.h"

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

// The refusal of a file of this type, in the words of the system's "Is a
// directory"; a whole pattern each, so that a translation can word it whole.
std::string_view notAFilePattern(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is a directory");
    case S_IFIFO:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is a named pipe");
    case S_IFSOCK:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is a socket");
    case S_IFCHR:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is a character device");
    case S_IFBLK:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is a block device");
    default:
        return OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". Is not a regular file");
    }
}

// The size of one file, or the message that says why it has none (an empty
// pattern when there is none).
base::ComposedMessage fileSize(const std::string &path, std::int64_t &size)
{
    // The type first, from the metadata: opening a device or a pipe can
    // have effects of its own, and measuring must not.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return openFailure(path, errno);
    if (!S_ISREG(status.st_mode))
        return notAFile(path, status.st_mode);
    // Opened all the same, so that a file the user may not read is refused
    // as the window has always refused it. Non-blocking, and checked again,
    // in case the path was swapped for something else in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openFailure(path, errno);
    base::ComposedMessage problem;
    if (::fstat(fd, &status) != 0)
        problem = openFailure(path, errno);
    else if (!S_ISREG(status.st_mode))
        problem = notAFile(path, status.st_mode);
    else
        size = status.st_size;
    ::close(fd);
    return problem;
}

} // namespace

FileTotalError::FileTotalError(std::vector<base::ComposedMessage> lines) : base::ComposedError(std::move(lines)) {}

std::vector<std::string> FileTotalError::messages() const
{
    return base::composedTexts(lines());
}

base::ComposedMessage openFailure(std::string_view path, int errorNumber)
{
    std::string reason = std::strerror(errorNumber);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()) != nullptr)
        reason.pop_back();
    return {OVEL_TRANSLATABLE("Errors", "Cannot open file \"%1\". %2"), {fullPath(path), std::move(reason)}};
}

std::string openFailureMessage(std::string_view path, int errorNumber)
{
    const base::ComposedMessage message = openFailure(path, errorNumber);
    return base::composed(message.pattern, message.arguments);
}

base::ComposedMessage notAFile(std::string_view path, unsigned mode)
{
    return {notAFilePattern(mode), {fullPath(path)}};
}
std::int64_t fileSizeTotal(const std::vector<std::string> &paths)
{
    std::int64_t total = 0;
    bool overflowed = false;
    std::vector<base::ComposedMessage> problems;
    for (const std::string &path : paths) {
        std::int64_t size = 0;
        if (base::ComposedMessage problem = fileSize(path, size); !problem.pattern.empty())
            problems.push_back(std::move(problem));
        else if (__builtin_add_overflow(total, size, &total))
            overflowed = true;
    }
    if (!problems.empty())
        throw FileTotalError(std::move(problems));
    if (overflowed)
        throw std::overflow_error(OVEL_TRANSLATABLE("Errors", "The files are too large to add up"));
    return total;
}

} // namespace ovel::engine
