#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A small INI ("profile") file reader and writer with the habits of the
// Windows profile API: section and key names match regardless of ASCII case,
// values lose surrounding blanks and one pair of matching quotes, the first of
// duplicate keys wins, and writing one key leaves every other line of the file
// exactly as it was. Texts are bytes (UTF-8 in practice); no Qt.
namespace ovel::profile {

// The value of key in section within the text of an INI file, or nothing when
// the section or key is missing. A UTF-8 byte-order mark and CR LF or LF line
// ends are all accepted.
std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// The text with key set to value in section. The first matching key line is
// rewritten (keeping the key's spelling); a missing key is added after the
// last entry of the first matching section, a missing section at the end.
// New lines use the line end the text already uses, CR LF in an empty text.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// A 32-bit signed integer: leading spaces, at most one sign, then decimal
// digits or a hex prefix ("$", "x", "X", "0x", "0X") and hex digits, and
// nothing after them. Anything else, or a value out of range, gives nothing.
std::optional<std::int32_t> parseInt(std::string_view text);

// The whole file, or an empty text when it is missing or cannot be read.
std::string readFileText(const std::filesystem::path &file);

// The value of section/key read as parseInt does, or nothing when the file,
// the key or a well-formed number is missing.
std::optional<std::int32_t> readIntValue(const std::filesystem::path &file,
                                         std::string_view section, std::string_view key);

// The same with a fallback for the missing cases.
std::int32_t readInt(const std::filesystem::path &file, std::string_view section,
                     std::string_view key, std::int32_t fallback);

// Sets one key and replaces the file in one step: the new text goes to a
// temporary file in the same folder that is then renamed over the old one,
// so a failure leaves the old file whole. A file the user may not write is
// left alone too. A failure throws
// std::runtime_error("Unable to write to <absolute path>").
void writeString(const std::filesystem::path &file, std::string_view section,
                 std::string_view key, std::string_view value);

// The settings file of an executable: its path with the extension replaced
// by ".ini" (or ".ini" appended when it has none).
std::filesystem::path settingsPathFor(const std::filesystem::path &executable);

} // namespace ovel::profile
