/*
 * Chooses where the settings file lives and can make its folder. settingsFileOf checks for the
 * install marker and gathers the environment, then settingsFileFor picks the path from those
 * values alone, without touching the disk. Choosing a path creates nothing, so prepareFolderFor
 * has to run before the first write to a new folder.
 */
#include "settings/SettingsLocation.h"

#include "base/Environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#ifndef OVEL_INSTALL_MARKER
#error "OVEL_INSTALL_MARKER names the installed desktop entry relative to the install's bin folder"
#endif

namespace ovel::settings {

namespace {

// The home folder from the user database, for a session without HOME.
std::string homeFromUserDatabase()
{
    // sysconf gives -1 when the system states no size, hence the fallback.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_dir)
        return {};
    // pw_dir points into buffer, so the text is copied out before buffer is destroyed.
    return found->pw_dir;
}

} // namespace

std::string usableHome(std::string_view home)
{
    // A relative HOME would put the file wherever the program was started.
    if (std::filesystem::path(home).is_absolute())
        return std::string(home);
    return homeFromUserDatabase();
}

std::filesystem::path settingsFileFor(const std::filesystem::path &portableFile, bool installed,
                                      const ConfigEnvironment &environment)
{
    if (!installed)
        return portableFile;
    std::filesystem::path configHome(environment.xdgConfigHome);
    // An empty path is not absolute either, so unset and relative values both take this branch.
    if (!configHome.is_absolute()) {
        const std::filesystem::path home(environment.home);
        if (!home.is_absolute())
            return portableFile;
        configHome = home / ".config";
    }
    // For example, "/usr/bin/ovel.ini" with home "/home/u" and no XDG_CONFIG_HOME gives
    // "/home/u/.config/PelmarOvel/ovel.ini".
    return configHome / ConfigFolderName / portableFile.filename();
}

bool isInstalledCopy(const std::filesystem::path &executable,
                     const std::filesystem::path &installMarker)
{
    // Without a parent path the marker would be looked up from the current folder.
    if (executable.empty() || installMarker.empty() || !executable.has_parent_path())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(executable.parent_path() / installMarker, error);
}

bool isInstalledCopy(const std::filesystem::path &executable)
{
    return isInstalledCopy(executable, OVEL_INSTALL_MARKER);
}

std::filesystem::path settingsFileOf(const std::filesystem::path &executable,
                                     const std::filesystem::path &portableFile)
{
    if (!isInstalledCopy(executable))
        return portableFile;
    // ConfigEnvironment holds only views, so this string needs a name to outlive the call below.
    const std::string home = usableHome(base::environmentValue("HOME"));
    return settingsFileFor(portableFile, true, {base::environmentValue("XDG_CONFIG_HOME"), home});
}

bool prepareFolderFor(const std::filesystem::path &file)
{
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        return true;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Made one level at a time, so each new folder gets 0700 whatever the
    // umask would give a group or others.
    std::filesystem::path partial;
    for (const auto &part : folder) {
        partial /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b"; levels that exist already, or that another
        // process has just made, report EEXIST and are passed over.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes from a plain file of that name, so the result is checked once more.
    return std::filesystem::is_directory(folder, error);
}

} // namespace ovel::settings
