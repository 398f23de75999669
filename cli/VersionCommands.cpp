#include "cli/VersionCommands.h"

#include "cli/Printable.h"
#include "controls/VersionResource.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

namespace {

constexpr const char *ShellTypeModule = "ovel_shelltype.so";
constexpr const char *ShellTypeFunction = "ovel_shell_type";

// The folder of the running executable, with a trailing slash; empty when
// the system will not say.
std::string ownFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// Asks the Qt module for the type name: beside the executable in a build
// folder, in the package's own library folder once installed (found from the
// executable's folder, so any install prefix works). Only these two places
// are searched, never the library path, so nothing else is loaded.
std::string shellType(const std::string &path)
{
    const std::string folder = ownFolder();
    if (folder.empty())
        return {};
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

} // namespace

int printExecutableVersion(const std::string &exePath, std::ostream &out, std::ostream &err)
{
    const ovel::version::VersionRecord record = ovel::version::ReadFileVersionRecord(exePath);
    if (record.FileVersion.empty()) {
        err << "ovel: no version information found in " << exePath << "\n";
        return 1;
    }
    out << record.FileVersion << "\n";
    return 0;
}

int printOwnVersion(std::ostream &out, std::ostream &err)
{
    return printExecutableVersion("/proc/self/exe", out, err);
}

int printVersionInfo(const std::string &path, std::ostream &out)
{
    ovel::version::VersionRecord record = ovel::version::ReadFileVersionRecord(path);
    record.ShellType = shellType(path);
    for (const auto &field : ovel::version::VersionRecordFields) {
        out << field.name << ": ";
        // The fields come from the file: shown escaped, one line each.
        if (field.text)
            out << ovel::cli::printable(record.*field.text, true);
        else
            out << (record.*field.flag ? "true" : "false");
        out << "\n";
    }
    return 0;
}
