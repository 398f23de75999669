#pragma once

#include "base/FileRewrite.h"
#include "settings/IniText.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The program's settings file: an INI text (settings/IniText.h) read within
// a bound and saved whole or not at all (base/FileRewrite.h). No Qt.
namespace ovel::profile {

// Settings files are small; a larger one is neither read nor replaced.
inline constexpr std::uintmax_t MaxFileSize = 4 * 1024 * 1024;

// How long a save waits for another saver of the same folder to finish: far
// longer than any save takes, short enough for a session that is ending.
inline constexpr std::chrono::milliseconds DefaultLockWait{3000};

// A save refused because another saver held the folder too long.
using base::FolderBusy;

// The whole file, or an empty text when it is missing, cannot be read, is not
// a plain file (a link is followed) or is larger than MaxFileSize.
std::string readFileText(const std::filesystem::path &file);

// Sets the entries in section (as withValues does) and saves the file once,
// as base::rewriteFile saves: whole or not at all, savers taking turns, hard
// links and symbolic links kept, MaxFileSize the bound. Throws as rewriteFile
// does.
void writeStrings(const std::filesystem::path &file, std::string_view section, std::span<const KeyValue> entries,
                  std::chrono::milliseconds lockWait = DefaultLockWait);

// writeStrings with one entry.
void writeString(const std::filesystem::path &file, std::string_view section,
                 std::string_view key, std::string_view value);

// Whether a name is one of the temporary files a save leaves while it runs.
using base::isTemporaryName;

// The settings file of an executable: its path with the extension replaced
// by ".ini" (or ".ini" appended when it has none). Bytes in, bytes out.
std::filesystem::path settingsPathFor(const std::filesystem::path &executable);

} // namespace ovel::profile
