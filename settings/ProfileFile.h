#pragma once

#include "base/ComposedMessage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// A small INI ("profile") file reader and writer that answers as the Windows
// profile API (GetPrivateProfileString / WritePrivateProfileString) does:
// - A line ends at LF, at CR LF or at a CR alone. Blanks are space, tab, LF,
//   vertical tab, form feed, CR and Ctrl-Z; lines and names lose them at
//   both ends.
// - "[name]" starts a section: the name runs to the line's last "]". A line
//   starting with "[" that has no "]" is no header but an ordinary line.
// - "key=value" is an entry, split at the first "="; a line without "=" is
//   the key with no value, which reads as missing and hides later lines of
//   the same key. Names match regardless of ASCII case; a name or a value
//   ends at a NUL byte; a value loses one pair of matching quotes.
// - Only the first section of a name counts, for reading and for writing,
//   and in it only the first line of a key.
// - A file starting with FF FE (FE FF) is UTF-16 little (big) endian and is
//   written back so; otherwise texts are bytes (UTF-8 in practice), with an
//   optional UTF-8 byte-order mark.
// Writing one key leaves every other line of the file exactly as it was.
// No Qt.
namespace ovel::profile {

// Settings files are small; a larger one is neither read nor replaced.
inline constexpr std::uintmax_t MaxFileSize = 4 * 1024 * 1024;

// How long a save waits for another saver of the same folder to finish: far
// longer than any save takes, short enough for a session that is ending.
inline constexpr std::chrono::milliseconds DefaultLockWait{3000};

// A save refused because another saver held the folder too long; worth
// trying again later, unlike other failures.
class FolderBusy : public base::ComposedError
{
public:
    using base::ComposedError::ComposedError;
};

// The value of key in section within the text of an INI file, or nothing when
// the section or key is missing or the key has no "=". Names and the value
// are UTF-8 whatever the text's own encoding.
std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// The text with key set to value in section. The first matching key line of
// the first matching section is rewritten (keeping the key's spelling); a
// missing key is added after the last entry of that section, a missing
// section at the end. New lines use the line end the text already uses, CR LF
// in a text without one; a UTF-16 text stays UTF-16. Throws
// std::invalid_argument when a name or the value holds a line break (or the
// section a "]"), which would change other entries.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// A 32-bit signed integer: leading spaces, at most one sign, then decimal
// digits or a hex prefix ("$", "x", "X", "0x", "0X") and hex digits, and
// nothing after them. Anything else, or a value out of range, gives nothing.
std::optional<std::int32_t> parseInt(std::string_view text);

// The value of section/key in the text read as parseInt does, or nothing
// when the key or a well-formed number is missing.
std::optional<std::int32_t> intValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// The whole file, or an empty text when it is missing, cannot be read, is not
// a plain file (a link is followed) or is larger than MaxFileSize.
std::string readFileText(const std::filesystem::path &file);

// One key's new value, for a save of several at once.
struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

// The text with each entry set in turn as withValue sets one. Throws as
// withValue does.
std::string withValues(std::string_view text, std::string_view section, std::span<const KeyValue> entries);

// Sets the entries in section and writes the file once, so that a save is
// whole or not at all:
// - Savers take turns on the file's folder (a lock on the folder itself,
//   held from the read to the rename), so two saves at once both succeed and
//   the file ends up as one of them left it, with nothing of either lost.
//   A change another program makes while we save is read again and kept.
// - The new text goes to a temporary file beside the file (beside the final
//   target when the file is a symbolic link, which stays a link) that is
//   then renamed over it with the old owner, group and permission bits.
//   Temporary files that interrupted saves left beside it are removed first.
// - A file with more than one hard link, or one beside which no temporary
//   file can be made (a folder the user may not write, a name with no room
//   for the temporary suffix), is written in place instead: every link
//   sees the new text.
// The file is left alone, and the call fails, when it is not a plain file,
// cannot be read, is larger than MaxFileSize or would become so, its
// permission bits forbid writing (for the superuser too: no write bit at
// all), or its folder is missing; no folder is ever created.
// A failure throws base::ComposedError("Unable to write to <absolute path>"),
// as FolderBusy when another saver kept the folder past lockWait.
void writeStrings(const std::filesystem::path &file, std::string_view section, std::span<const KeyValue> entries,
                  std::chrono::milliseconds lockWait = DefaultLockWait);

// writeStrings with one entry.
void writeString(const std::filesystem::path &file, std::string_view section,
                 std::string_view key, std::string_view value);

// Whether name is one of the temporary files writeStrings makes for a
// settings file called settingsName.
bool isTemporaryName(std::string_view name, std::string_view settingsName);

// The settings file of an executable: its path with the extension replaced
// by ".ini" (or ".ini" appended when it has none). Bytes in, bytes out.
std::filesystem::path settingsPathFor(const std::filesystem::path &executable);

} // namespace ovel::profile
