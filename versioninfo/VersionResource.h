#pragma once

// Byte-level reader of a VS_VERSIONINFO structure and of the files that
// carry one: Windows PE images (resource type 16) and our own ELF
// executables (section ".ovel_version"). Free of Qt so that the command-line
// tool can use it without loading Qt. The input is untrusted: every offset,
// length and string is checked against the bytes actually there, and a
// damaged structure gives an empty or partial result.
//
// The record holds what the Windows version API gives a program that asks
// GetFileVersionInfoSize for the buffer's size, reads the resource into it
// with GetFileVersionInfo and takes strings and fixed information through
// the pointers VerQueryValue hands out: those pointers ignore the
// structure's value lengths, so texts run to their null and the fixed
// information is the 52 bytes at the root's value, read on into the buffer
// (the resource, then zeros to twice its size plus four, with "FE2X" at
// the root's claimed length) where the resource holds less.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovel::version {

using Bytes = std::span<const unsigned char>;

// The name of the ELF section holding our own executables' version resource.
inline constexpr std::string_view ElfSectionName = ".ovel_version";

// VS_FIXEDFILEINFO, in the order of its 32-bit fields.
struct FixedFileInfo
{
    static constexpr std::uint32_t SignatureValue = 0xFEEF04BD;
    static constexpr std::size_t Size = 13 * 4;

    std::uint32_t Signature = 0;
    std::uint32_t StrucVersion = 0;
    std::uint32_t FileVersionMS = 0;
    std::uint32_t FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0;
    std::uint32_t ProductVersionLS = 0;
    std::uint32_t FileFlagsMask = 0;
    std::uint32_t FileFlags = 0;
    std::uint32_t FileOS = 0;
    std::uint32_t FileType = 0;
    std::uint32_t FileSubtype = 0;
    std::uint32_t FileDateMS = 0;
    std::uint32_t FileDateLS = 0;
};

// A version record's fields over a text type: UTF-8 std::string without Qt
// (VersionRecord), QString in the window. ShellType is the desktop's name for
// the file's type, never read from the file itself.
template <class Text>
struct VersionFields
{
    Text ShellType;
    Text CompanyName;
    Text FileDescription;
    Text FileVersion;
    Text InternalName;
    Text LegalCopyright;
    Text LegalTrademarks;
    Text OriginalFilename;
    Text ProductName;
    Text ProductVersion;
    Text Comments;
    Text SpecialBuild;
    Text PrivateBuild;
    Text FileType;
    bool IsDebug = false;
    bool IsPreRelease = false;
    bool IsSpecialBuild = false;
    bool IsPrivateBuild = false;
    bool IsPatched = false;
    bool IsInfoInferred = false;

    bool operator==(const VersionFields &) const = default;
};

// One field of VersionFields, with its name as written there; exactly one of
// text and flag is set.
template <class Text>
struct VersionField
{
    std::string_view name;
    Text VersionFields<Text>::*text;
    bool VersionFields<Text>::*flag;
};

// Every field in declaration order, the order `ovel --version-info` lists
// them in: the one table whatever the text type.
template <class Text>
inline constexpr VersionField<Text> VersionFieldTable[] = {
    {"ShellType", &VersionFields<Text>::ShellType, nullptr},
    {"CompanyName", &VersionFields<Text>::CompanyName, nullptr},
    {"FileDescription", &VersionFields<Text>::FileDescription, nullptr},
    {"FileVersion", &VersionFields<Text>::FileVersion, nullptr},
    {"InternalName", &VersionFields<Text>::InternalName, nullptr},
    {"LegalCopyright", &VersionFields<Text>::LegalCopyright, nullptr},
    {"LegalTrademarks", &VersionFields<Text>::LegalTrademarks, nullptr},
    {"OriginalFilename", &VersionFields<Text>::OriginalFilename, nullptr},
    {"ProductName", &VersionFields<Text>::ProductName, nullptr},
    {"ProductVersion", &VersionFields<Text>::ProductVersion, nullptr},
    {"Comments", &VersionFields<Text>::Comments, nullptr},
    {"SpecialBuild", &VersionFields<Text>::SpecialBuild, nullptr},
    {"PrivateBuild", &VersionFields<Text>::PrivateBuild, nullptr},
    {"FileType", &VersionFields<Text>::FileType, nullptr},
    {"IsDebug", nullptr, &VersionFields<Text>::IsDebug},
    {"IsPreRelease", nullptr, &VersionFields<Text>::IsPreRelease},
    {"IsSpecialBuild", nullptr, &VersionFields<Text>::IsSpecialBuild},
    {"IsPrivateBuild", nullptr, &VersionFields<Text>::IsPrivateBuild},
    {"IsPatched", nullptr, &VersionFields<Text>::IsPatched},
    {"IsInfoInferred", nullptr, &VersionFields<Text>::IsInfoInferred},
};

using VersionRecord = VersionFields<std::string>;
using VersionRecordField = VersionField<std::string>;
inline constexpr const auto &VersionRecordFields = VersionFieldTable<std::string>;

// The largest version resource read: the structure's own lengths are
// 16-bit, so nothing a query can reach lies further in; the rest of a
// larger resource is never read.
inline constexpr std::size_t MaxResourceBytes = 0x10000 + 0x1000;

// The most ELF section headers looked at, and the most bytes of header
// table and of section-name table read. Our own executables have a few
// dozen sections.
inline constexpr std::uint64_t MaxElfSections = 0x10000;
inline constexpr std::uint64_t MaxElfHeaderTableBytes = 8u << 20;
inline constexpr std::uint64_t MaxElfNameTableBytes = 1u << 20;

// The VS_VERSIONINFO bytes of a whole file's bytes: from a PE image's
// resource section (version resource number 1 only, in the language the
// version API picks for a US-English user: neutral, then English (United
// States), then English of no region, then the directory's first entry)
// or from our ELF section. At most MaxResourceBytes; empty when there are
// none.
std::vector<unsigned char> FindVersionResource(Bytes file);
std::vector<unsigned char> FindElfVersionResource(Bytes file);

// The value of the block at subBlock ("\StringFileInfo\040904E4\ProductName",
// keys compared without regard to case; "" or "\" is the root block), as
// raw bytes clipped to the structure. For a text block the span covers
// wValueLength characters. nullopt when the path is not there.
struct BlockValue
{
    Bytes bytes;
    bool isText = false;
};
std::optional<BlockValue> QueryValue(Bytes resource, std::string_view subBlock);

// One string of the string table of the first translation, UTF-8, read as
// the wide version API hands it out: from the value's start up to its
// terminating null, whatever wValueLength or wType claim. Empty when
// missing. key is compared without
// regard to case.
std::string VersionString(Bytes resource, std::string_view key);

// The root block's VS_FIXEDFILEINFO as the version API gives it: the 52
// bytes from the root's value on, whatever their signature, with the
// resource's following bytes (or the zeros of the API's buffer) where the
// root's value is shorter. The root's key is read to its null even past the
// root's claimed length. nullopt when the API's buffer holds no root key.
std::optional<FixedFileInfo> FixedInfo(Bytes resource);

// The text for a file type and subtype ("Application", "Display Driver", ...).
std::string FileTypeText(const FixedFileInfo &fixed);

// Fills every field but ShellType from a version resource. A resource in
// the 16-bit layout of old NE files (its first key character printable)
// gives nothing here.
VersionRecord ReadVersionRecord(Bytes resource);

// The record of a whole file's bytes (PE or ELF).
VersionRecord ReadFileVersionRecord(Bytes file);

// What reading a file did, for callers that watch the work: each read is
// one pread of at most the given length. beforeRead, when set, runs before
// each read with the number of reads done so far.
struct FileReadLog
{
    std::uint64_t reads = 0;
    std::uint64_t bytesRead = 0;
    std::function<void(std::uint64_t)> beforeRead;
};

// The record of the file at path; empty for a missing, unreadable or
// non-regular file. The file is read with pread, piece by piece as its
// structures point, never mapped: a file that shrinks while it is read
// gives an empty or partial record, and the work is bounded by the limits
// above, not by the file's size. log, when given, records the reads.
VersionRecord ReadFileVersionRecord(const std::string &path, FileReadLog *log = nullptr);

// UTF-16LE bytes to UTF-8, up to the first null; unpaired surrogates
// become U+FFFD.
std::string Utf16LeToUtf8(Bytes text);

} // namespace ovel::version
