#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where the settings file of this copy of the program lives. A copy run from
// its build folder, or from any folder it was unpacked to, keeps the file
// beside its executable. An installed copy sits in a folder that users cannot
// write (/usr/bin), so it keeps the same file per user under
// $XDG_CONFIG_HOME/PelmarOvel/ instead. No Qt.
namespace ovel::settings {

// The per-user folder's name under the configuration home.
inline constexpr std::string_view ConfigFolderName = "PelmarOvel";

// The two variables that name a user's configuration home; an empty text
// stands for an unset variable.
struct ConfigEnvironment {
    std::string_view xdgConfigHome;
    std::string_view home;
};

// The settings file: portableFile (the file beside the executable) when the
// copy is not installed; otherwise a file of the same name in
// <XDG_CONFIG_HOME>/PelmarOvel/, or in <HOME>/.config/PelmarOvel/ when
// XDG_CONFIG_HOME is unset, empty or relative (relative ones are ignored, as
// the XDG base directory rules ask). With neither usable, portableFile.
std::filesystem::path settingsFileFor(const std::filesystem::path &portableFile, bool installed,
                                      const ConfigEnvironment &environment);

// Whether the executable at executable (a real path, symbolic links resolved)
// is an installed copy: installMarker, a path relative to the executable's
// folder, names a file that exists. The install puts the desktop entry there,
// so the bin folder of any install prefix qualifies and a build or unpacked
// folder does not. Any error while looking counts as not installed.
bool isInstalledCopy(const std::filesystem::path &executable,
                     const std::filesystem::path &installMarker);

// The same with the marker this build installs (the desktop entry, seen
// from the install's bin folder).
bool isInstalledCopy(const std::filesystem::path &executable);

// The home folder to use: home (the value of HOME) when it is an absolute
// path, otherwise, unset or relative, the user's home folder from the user
// database (empty when that has none).
std::string usableHome(std::string_view home);

// The settings file of the executable at executable, given the file beside
// it: settingsFileFor with isInstalledCopy and the process's environment
// (HOME as usableHome gives it).
std::filesystem::path settingsFileOf(const std::filesystem::path &executable,
                                     const std::filesystem::path &portableFile);

// Makes the folder that will hold file when it is missing, parents included,
// each new folder readable by its owner only (mode 0700). Returns false when
// a folder cannot be made; the write that follows then reports the failure.
bool prepareFolderFor(const std::filesystem::path &file);

} // namespace ovel::settings
