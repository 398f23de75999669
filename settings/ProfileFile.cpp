/*
 * Joins the text functions of IniText to the disk: a failed read gives an empty text, while a save
 * edits the text that rewriteFile hands to the callback, not one read earlier.
 */
#include "settings/ProfileFile.h"

namespace ovel::profile {

std::string readFileText(const std::filesystem::path &file)
{
    return base::readSmallFile(file, MaxFileSize).value_or(std::string());
}

void writeStrings(const std::filesystem::path &file, std::string_view section, std::span<const KeyValue> entries,
                  std::chrono::milliseconds lockWait)
{
    base::rewriteFile(
        file, [&](std::string_view old) { return withValues(old, section, entries); }, MaxFileSize, lockWait);
}

void writeString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                 std::string_view value)
{
    const KeyValue entry{key, value};
    writeStrings(file, section, std::span(&entry, 1));
}

std::filesystem::path settingsPathFor(const std::filesystem::path &executable)
{
    std::filesystem::path ini = executable;
    // Only the last extension is replaced: "/opt/a.b.bin" gives "/opt/a.b.ini".
    ini.replace_extension(".ini");
    return ini;
}

} // namespace ovel::profile
