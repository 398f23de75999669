#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The text of an INI ("profile") file, read and changed as the Windows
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
// Writing one key leaves every other line of the text exactly as it was.
// Pure functions on text, no Qt.
namespace ovel::profile {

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

// One key's new value, for a save of several at once.
struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

// The text with each entry set in turn as withValue sets one. Throws as
// withValue does.
std::string withValues(std::string_view text, std::string_view section, std::span<const KeyValue> entries);

} // namespace ovel::profile
