#pragma once

// Builds, at compile time, the VS_VERSIONINFO structure our own executables
// carry in their ".ovel_version" ELF section. The build generates one source
// per executable that fills EmbeddedVersion from the project's version
// values and places the bytes in that section (see
// ovel_embed_version_resource in controls/CMakeLists.txt).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ovel::version {

// A version's four numbers, as the fixed information holds them.
struct VersionNumbers
{
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Patch = 0;
    std::uint16_t Build = 0;

    constexpr std::uint32_t high() const { return (std::uint32_t{Major} << 16) | Minor; }
    constexpr std::uint32_t low() const { return (std::uint32_t{Patch} << 16) | Build; }
};

struct EmbeddedVersion
{
    VersionNumbers File;
    VersionNumbers Product;
    std::u16string_view CompanyName;
    std::u16string_view FileDescription;
    std::u16string_view FileVersion;
    std::u16string_view InternalName;
    std::u16string_view LegalCopyright;
    std::u16string_view OriginalFilename;
    std::u16string_view ProductName;
    std::u16string_view ProductVersion;
};

namespace embedded {

// Writes little-endian data at a running position; with no output it only
// measures, so the same code gives both the size and the bytes.
class Writer
{
public:
    constexpr explicit Writer(unsigned char *out) : out_(out) {}

    constexpr std::size_t position() const { return pos_; }

    constexpr void u16(std::uint16_t v)
    {
        byte(static_cast<unsigned char>(v & 0xFF));
        byte(static_cast<unsigned char>(v >> 8));
    }
    constexpr void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    constexpr void text(std::u16string_view s)
    {
        for (char16_t c : s)
            u16(static_cast<std::uint16_t>(c));
        u16(0);
    }
    constexpr void align()
    {
        while (pos_ % 4 != 0)
            byte(0);
    }
    constexpr void patch16(std::size_t at, std::uint16_t v)
    {
        if (out_) {
            out_[at] = static_cast<unsigned char>(v & 0xFF);
            out_[at + 1] = static_cast<unsigned char>(v >> 8);
        }
    }

    // Opens a block: header, key and the padding before its value. The
    // caller writes the value and children, then closes it.
    constexpr std::size_t open(std::u16string_view key, std::uint16_t valueLength, bool isText)
    {
        align();
        const std::size_t start = pos_;
        u16(0);
        u16(valueLength);
        u16(isText ? 1 : 0);
        text(key);
        align();
        return start;
    }
    constexpr void close(std::size_t start) { patch16(start, static_cast<std::uint16_t>(pos_ - start)); }

private:
    constexpr void byte(unsigned char b)
    {
        if (out_)
            out_[pos_] = b;
        ++pos_;
    }

    unsigned char *out_;
    std::size_t pos_ = 0;
};

constexpr void writeString(Writer &w, std::u16string_view key, std::u16string_view value)
{
    // wValueLength counts characters, terminating null included.
    const std::size_t block = w.open(key, static_cast<std::uint16_t>(value.size() + 1), true);
    w.text(value);
    w.close(block);
}

constexpr void write(Writer &w, const EmbeddedVersion &v)
{
    const std::size_t root = w.open(u"VS_VERSION_INFO", 13 * 4, false);
    w.u32(0xFEEF04BD); // signature
    w.u32(0x00010000); // structure version 1.0
    w.u32(v.File.high());
    w.u32(v.File.low());
    w.u32(v.Product.high());
    w.u32(v.Product.low());
    w.u32(0x3F);       // flags mask: every defined flag is meaningful
    w.u32(0);          // flags: a plain release build
    w.u32(0);          // operating system: not a Windows one
    w.u32(1);          // file type: application
    w.u32(0);          // subtype
    w.u32(0);          // date
    w.u32(0);

    const std::size_t strings = w.open(u"StringFileInfo", 0, true);
    const std::size_t table = w.open(u"040904E4", 0, true);
    writeString(w, u"CompanyName", v.CompanyName);
    writeString(w, u"FileDescription", v.FileDescription);
    writeString(w, u"FileVersion", v.FileVersion);
    writeString(w, u"InternalName", v.InternalName);
    writeString(w, u"LegalCopyright", v.LegalCopyright);
    writeString(w, u"OriginalFilename", v.OriginalFilename);
    writeString(w, u"ProductName", v.ProductName);
    writeString(w, u"ProductVersion", v.ProductVersion);
    w.close(table);
    w.close(strings);

    const std::size_t vars = w.open(u"VarFileInfo", 0, true);
    const std::size_t translation = w.open(u"Translation", 4, false);
    w.u16(0x0409); // US English
    w.u16(0x04E4); // Windows code page 1252
    w.close(translation);
    w.close(vars);

    w.close(root);
}

} // namespace embedded

constexpr std::size_t EmbeddedVersionSize(const EmbeddedVersion &v)
{
    embedded::Writer measure(nullptr);
    embedded::write(measure, v);
    return measure.position();
}

// The running program's own resource, as compiled into it: no file and no
// /proc needed to read it. Defined by the source that
// ovel_embed_version_resource generates for the executable.
std::span<const unsigned char> OwnVersionResource();

template <std::size_t N>
constexpr std::array<unsigned char, N> BuildEmbeddedVersion(const EmbeddedVersion &v)
{
    static_assert(N <= 0xFFFF, "a version resource is at most 65535 bytes long");
    std::array<unsigned char, N> bytes{};
    embedded::Writer w(bytes.data());
    embedded::write(w, v);
    return bytes;
}

} // namespace ovel::version
