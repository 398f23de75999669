#include "cli/VersionCommands.h"

#include "cli/Printable.h"

#include "base/OwnExecutable.h"
#include "versioninfo/EmbeddedVersionResource.h"
#include "versioninfo/VersionResource.h"
#include "engine/FileTotal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace ovel::cli {

namespace {

constexpr const char *ShellTypeModule = "ovel_shelltype.so";
constexpr const char *ShellTypeFunction = "ovel_shell_type";
// The running program's own name in /proc.
constexpr std::string_view OwnExecutableLink = "/proc/self/exe";

// Asks the Qt module for the type name: beside the executable in a build
// folder, in the package's own library folder once installed (found from the
// executable's folder, so any install prefix works). Only these two places
// are searched, never the library path, so nothing else is loaded.
std::string shellType(const std::string &path)
{
    const std::filesystem::path executable = base::ownExecutable();
    if (executable.empty())
        return {};
    const std::string folder = executable.parent_path().string() + '/';
    void *module = ::dlopen((folder + ShellTypeModule).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        module = ::dlopen((folder + OVEL_MODULEDIR_FROM_BINDIR "/" + ShellTypeModule).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return {};
    using Function = std::size_t (*)(const char *, char *, std::size_t);
    std::string name;
    if (auto function = reinterpret_cast<Function>(::dlsym(module, ShellTypeFunction))) {
        // 80 characters of up to 4 UTF-8 bytes each, and the null.
        char buffer[80 * 4 + 1];
        const std::size_t length = function(path.c_str(), buffer, sizeof buffer);
        name.assign(buffer, std::min(length, sizeof buffer - 1));
    }
    // Qt stays loaded: unloading it at once buys nothing in a process that
    // is about to end, and Qt does not promise a clean unload.
    return name;
}

version::VersionRecord ownRecord()
{
    return version::ReadVersionRecord(version::OwnVersionResource());
}

// The record of path, or nullopt with the reason it cannot be read.
std::optional<version::VersionRecord> recordOf(const std::string &path, std::string &problem)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT && path == OwnExecutableLink)
            return ownRecord();
        problem = engine::openFailureMessage(path, error);
        return std::nullopt;
    }
    // Anything but a regular file is named from its metadata: opening a
    // device can have effects, and a pipe has no version to read.
    if (!S_ISREG(status.st_mode))
        return version::VersionRecord{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = engine::openFailureMessage(path, errno);
        return std::nullopt;
    }
    ::close(fd);
    return version::ReadFileVersionRecord(path);
}

} // namespace

std::string ownVersionText()
{
    const version::VersionRecord record = ownRecord();
    // The resource writes "(c)", as Windows programs do; a GNU program's
    // --version writes "(C)".
    std::string copyright = record.LegalCopyright;
    if (constexpr std::string_view Windows = "Copyright (c)"; copyright.starts_with(Windows))
        copyright.replace(0, Windows.size(), "Copyright (C)");
    return "ovel (" + record.ProductName + ") " + record.ProductVersion + "\n" + copyright + "\n";
}

std::optional<std::string> versionInfoText(const std::string &path, std::string &problem)
{
    std::optional<version::VersionRecord> record = recordOf(path, problem);
    if (!record)
        return std::nullopt;
    record->ShellType = shellType(path);
    std::string text;
    for (const auto &field : version::VersionRecordFields) {
        text += field.name;
        text += ": ";
        // The fields come from the file: shown escaped, one line each.
        if (field.text)
            text += printable((*record).*field.text, true);
        else
            text += (*record).*field.flag ? "true" : "false";
        text += '\n';
    }
    return text;
}

} // namespace ovel::cli
