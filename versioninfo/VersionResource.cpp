#include "versioninfo/VersionResource.h"

#include "base/FileRead.h"
#include "base/Utf16.h"

#include <algorithm>
#include <cstdio>

namespace ovel::version {

namespace {

// --- checked reads -------------------------------------------------------
// Offsets are std::uint64_t so that offset + length never wraps before the
// comparison with the size.

bool fits(Bytes b, std::uint64_t offset, std::uint64_t length)
{
    return offset <= b.size() && length <= b.size() - offset;
}

std::optional<std::uint16_t> le16(Bytes b, std::uint64_t offset)
{
    if (!fits(b, offset, 2))
        return std::nullopt;
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

std::optional<std::uint32_t> le32(Bytes b, std::uint64_t offset)
{
    if (!fits(b, offset, 4))
        return std::nullopt;
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8)
           | (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// The part of b from offset on, at most length bytes; empty when offset is
// beyond the end. Used where a truncated file should still give what it has.
Bytes clipped(Bytes b, std::uint64_t offset, std::uint64_t length)
{
    if (offset >= b.size())
        return {};
    return b.subspan(static_cast<std::size_t>(offset),
                     static_cast<std::size_t>(std::min<std::uint64_t>(length, b.size() - offset)));
}

constexpr std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// --- reading files --------------------------------------------------------

// Tells a FileReadLog what a file's reads do.
class LogObserver final : public base::ReadObserver
{
public:
    explicit LogObserver(FileReadLog &log) : log_(log) {}
    void beforeRead() override
    {
        if (log_.beforeRead)
            log_.beforeRead(log_.reads);
        ++log_.reads;
    }
    void afterRead(std::size_t bytes) override { log_.bytesRead += bytes; }

private:
    FileReadLog &log_;
};

// Where a file's bytes come from: memory, or a file read with pread. A read
// gives the bytes that are there, fewer when the source ends first (or
// shrank since it was opened), never a signal.
class Source
{
public:
    explicit Source(Bytes memory) : memory_(memory), size_(memory.size()) {}
    Source(const base::ReadOnlyFile &file, std::uint64_t size, base::ReadObserver *observer)
        : file_(&file), size_(size), observer_(observer)
    {
    }

    std::uint64_t size() const { return size_; }

    // The bytes [offset, offset + length) as far as they exist.
    std::vector<unsigned char> read(std::uint64_t offset, std::uint64_t length) const
    {
        if (offset >= size_)
            return {};
        length = std::min(length, size_ - offset);
        if (!file_) {
            const auto begin = memory_.begin() + static_cast<std::ptrdiff_t>(offset);
            return {begin, begin + static_cast<std::ptrdiff_t>(length)};
        }
        std::vector<unsigned char> out(static_cast<std::size_t>(length));
        const std::size_t got = file_->readAt(offset, out, observer_).bytes;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(got), out.end());
        return out;
    }

private:
    Bytes memory_;
    const base::ReadOnlyFile *file_ = nullptr;
    std::uint64_t size_ = 0;
    base::ReadObserver *observer_ = nullptr;
};

// --- PE ------------------------------------------------------------------

constexpr std::uint16_t DosSignature = 0x5A4D;     // "MZ"
constexpr std::uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t Pe32Magic = 0x10B;
constexpr std::uint16_t Pe32PlusMagic = 0x20B;
constexpr std::uint32_t ResourceDirectoryIndex = 2;
constexpr std::uint16_t VersionResourceType = 16;
constexpr std::uint16_t VersionResourceId = 1;
constexpr std::uint32_t SubdirectoryBit = 0x80000000u;
constexpr std::uint32_t SectionHeaderSize = 40;

// The languages tried, in order, before the directory's first entry: what
// the version API asks the loader for on behalf of a US-English user.
constexpr std::uint16_t PreferredLanguages[] = {0x0000, 0x0409, 0x0009};

// A part of the file: [begin, begin + length).
struct Extent
{
    std::uint64_t begin = 0;
    std::uint64_t length = 0;
};

struct PeSections
{
    std::vector<unsigned char> table;

    // The file extent from rva to the end of its section's raw data (at
    // most length). Empty when no section holds rva in its raw data.
    Extent at(std::uint32_t rva, std::uint64_t length) const
    {
        for (std::uint64_t header = 0; header + SectionHeaderSize <= table.size(); header += SectionHeaderSize) {
            const std::uint32_t virtualAddress = *le32(table, header + 12);
            const std::uint32_t rawSize = *le32(table, header + 16);
            const std::uint32_t rawPointer = *le32(table, header + 20);
            if (rva < virtualAddress || rva - virtualAddress >= rawSize)
                continue;
            const std::uint32_t into = rva - virtualAddress;
            return {std::uint64_t{rawPointer} + into, std::min<std::uint64_t>(length, rawSize - into)};
        }
        return {};
    }
};

// The resource data of a PE image: directory offsets are relative to its
// start and may point anywhere in its section.
struct ResourceArea
{
    const Source &source;
    Extent extent;

    std::optional<std::uint32_t> le32At(std::uint64_t offset) const
    {
        if (!fits(offset, 4))
            return std::nullopt;
        return le32(source.read(extent.begin + offset, 4), 0);
    }
    std::optional<std::uint16_t> le16At(std::uint64_t offset) const
    {
        if (!fits(offset, 2))
            return std::nullopt;
        return le16(source.read(extent.begin + offset, 2), 0);
    }
    bool fits(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= extent.length && length <= extent.length - offset;
    }
};

// The OffsetToData of the entry with the integer id in the resource
// directory at directory. The loader looks among the numbered entries,
// which follow the named ones in increasing order, by halving; an unsorted
// directory hides here what it hides from the loader.
std::optional<std::uint32_t> resourceEntryById(const ResourceArea &rsrc, std::uint32_t directory, std::uint16_t id)
{
    const auto named = rsrc.le16At(std::uint64_t{directory} + 12);
    const auto numbered = rsrc.le16At(std::uint64_t{directory} + 14);
    if (!named || !numbered || *numbered == 0)
        return std::nullopt;
    std::int64_t low = *named;
    std::int64_t high = std::int64_t{*named} + *numbered - 1;
    while (low <= high) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint64_t entry = std::uint64_t{directory} + 16 + static_cast<std::uint64_t>(middle) * 8;
        const auto name = rsrc.le32At(entry);
        if (!name)
            return std::nullopt;
        const auto entryId = static_cast<std::uint16_t>(*name & 0xFFFF);
        if (entryId == id)
            return rsrc.le32At(entry + 4);
        if (entryId > id)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return std::nullopt;
}

// The OffsetToData of the first entry of the directory, named or numbered.
std::optional<std::uint32_t> firstResourceEntry(const ResourceArea &rsrc, std::uint32_t directory)
{
    const auto named = rsrc.le16At(std::uint64_t{directory} + 12);
    const auto numbered = rsrc.le16At(std::uint64_t{directory} + 14);
    if (!named || !numbered || std::uint32_t{*named} + *numbered == 0)
        return std::nullopt;
    return rsrc.le32At(std::uint64_t{directory} + 16 + 4);
}

std::vector<unsigned char> findPeVersionResource(const Source &file)
{
    const std::vector<unsigned char> dos = file.read(0, 0x40);
    if (le16(dos, 0) != DosSignature)
        return {};
    const auto peOffset = le32(dos, 0x3C);
    if (!peOffset)
        return {};
    const std::vector<unsigned char> coff = file.read(*peOffset, 24);
    if (le32(coff, 0) != PeSignature)
        return {};
    const auto sectionCount = le16(coff, 4 + 2);
    const auto optionalSize = le16(coff, 4 + 16);
    if (!sectionCount || !optionalSize)
        return {};
    const std::uint64_t optionalAt = std::uint64_t{*peOffset} + 24;
    const std::vector<unsigned char> optional = file.read(optionalAt, *optionalSize);
    const auto magic = le16(optional, 0);
    if (!magic)
        return {};

    std::uint64_t countField = 0;
    std::uint64_t directories = 0;
    if (*magic == Pe32Magic) {
        countField = 92;
        directories = 96;
    } else if (*magic == Pe32PlusMagic) {
        countField = 108;
        directories = 112;
    } else {
        return {};
    }
    const std::uint64_t resourceDirectory = directories + ResourceDirectoryIndex * 8;
    const auto directoryCount = le32(optional, countField);
    if (!directoryCount || *directoryCount <= ResourceDirectoryIndex || resourceDirectory + 8 > *optionalSize)
        return {};
    const auto resourceRva = le32(optional, resourceDirectory);
    if (!resourceRva || *resourceRva == 0)
        return {};

    // At most 65535 headers of 40 bytes: the count is 16 bits wide.
    PeSections sections{file.read(optionalAt + *optionalSize, std::uint64_t{*sectionCount} * SectionHeaderSize)};
    sections.table.resize(sections.table.size() / SectionHeaderSize * SectionHeaderSize);
    const ResourceArea rsrc{file, sections.at(*resourceRva, UINT64_MAX)};

    // Type 16, then resource number 1, the only one the version API asks
    // for, then the language. Each step must lead to a subdirectory and the
    // last to a data entry, so the walk has three steps and cannot loop.
    const auto byType = resourceEntryById(rsrc, 0, VersionResourceType);
    if (!byType || !(*byType & SubdirectoryBit))
        return {};
    const auto byName = resourceEntryById(rsrc, *byType & ~SubdirectoryBit, VersionResourceId);
    if (!byName || !(*byName & SubdirectoryBit))
        return {};
    const std::uint32_t languages = *byName & ~SubdirectoryBit;
    std::optional<std::uint32_t> byLanguage;
    for (std::uint16_t language : PreferredLanguages) {
        if ((byLanguage = resourceEntryById(rsrc, languages, language)))
            break;
    }
    if (!byLanguage)
        byLanguage = firstResourceEntry(rsrc, languages);
    if (!byLanguage || (*byLanguage & SubdirectoryBit))
        return {};
    const auto dataRva = rsrc.le32At(*byLanguage);
    const auto dataSize = rsrc.le32At(std::uint64_t{*byLanguage} + 4);
    if (!dataRva || !dataSize)
        return {};
    const Extent data = sections.at(*dataRva, std::min<std::uint64_t>(*dataSize, MaxResourceBytes));
    return file.read(data.begin, data.length);
}

// --- ELF -----------------------------------------------------------------

struct ElfReader
{
    Bytes bytes;
    bool is64 = false;
    bool bigEndian = false;

    std::optional<std::uint64_t> read(std::uint64_t offset, unsigned width) const
    {
        if (!fits(bytes, offset, width))
            return std::nullopt;
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned byte = bigEndian ? i : width - 1 - i;
            value = (value << 8) | bytes[offset + byte];
        }
        return value;
    }
    // A field that is 32 bits wide in ELF32 and 64 bits wide in ELF64.
    std::optional<std::uint64_t> word(std::uint64_t offset) const { return read(offset, is64 ? 8 : 4); }
};

struct ElfSection
{
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t link = 0;
};

constexpr std::uint32_t ElfNoBits = 8;
constexpr std::uint16_t ElfExtendedIndex = 0xFFFF;

std::vector<unsigned char> findElfVersionResource(const Source &file)
{
    static constexpr unsigned char Magic[] = {0x7F, 'E', 'L', 'F'};
    const std::vector<unsigned char> header = file.read(0, 64);
    if (header.size() < 16 || !std::equal(std::begin(Magic), std::end(Magic), header.begin()))
        return {};
    if ((header[4] != 1 && header[4] != 2) || (header[5] != 1 && header[5] != 2))
        return {};
    const bool is64 = header[4] == 2;
    const bool bigEndian = header[5] == 2;
    const ElfReader fields{header, is64, bigEndian};

    const auto tableOffset = is64 ? fields.read(0x28, 8) : fields.read(0x20, 4);
    const auto entrySize = fields.read(is64 ? 0x3A : 0x2E, 2);
    auto count = fields.read(is64 ? 0x3C : 0x30, 2);
    auto namesIndex = fields.read(is64 ? 0x3E : 0x32, 2);
    const std::uint64_t minimumEntry = is64 ? 64 : 40;
    if (!tableOffset || *tableOffset == 0 || *tableOffset >= file.size() || !entrySize || *entrySize < minimumEntry
        || !count || !namesIndex)
        return {};

    auto sectionIn = [&](const ElfReader &table, std::uint64_t at) -> std::optional<ElfSection> {
        const auto name = table.read(at, 4);
        const auto type = table.read(at + 4, 4);
        const auto offset = table.word(at + (is64 ? 0x18 : 0x10));
        const auto size = table.word(at + (is64 ? 0x20 : 0x14));
        const auto link = table.read(at + (is64 ? 0x28 : 0x18), 4);
        if (!name || !type || !offset || !size || !link)
            return std::nullopt;
        return ElfSection{static_cast<std::uint32_t>(*name), static_cast<std::uint32_t>(*type), *offset, *size,
                          static_cast<std::uint32_t>(*link)};
    };

    // Many sections keep their real count and name-table index in section 0.
    if (*count == 0 || *namesIndex == ElfExtendedIndex) {
        const std::vector<unsigned char> zero = file.read(*tableOffset, minimumEntry);
        const auto first = sectionIn(ElfReader{zero, is64, bigEndian}, 0);
        if (!first)
            return {};
        if (*count == 0)
            count = first->size;
        if (*namesIndex == ElfExtendedIndex)
            namesIndex = first->link;
    }
    // The header table is read at once, within the limits; a header it
    // does not hold is not there.
    count = std::min({*count, MaxElfSections, MaxElfHeaderTableBytes / *entrySize});
    const std::vector<unsigned char> tableBytes = file.read(*tableOffset, *count * *entrySize);
    const ElfReader table{tableBytes, is64, bigEndian};
    count = std::min<std::uint64_t>(*count, tableBytes.size() / *entrySize);

    const auto names = *namesIndex < *count ? sectionIn(table, *namesIndex * *entrySize) : std::nullopt;
    if (!names || names->type == ElfNoBits)
        return {};
    const std::vector<unsigned char> nameTable =
        file.read(names->offset, std::min(names->size, MaxElfNameTableBytes));

    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto candidate = sectionIn(table, i * *entrySize);
        if (!candidate)
            return {};
        if (candidate->type == ElfNoBits || !fits(nameTable, candidate->name, ElfSectionName.size() + 1))
            continue;
        const auto name = nameTable.begin() + candidate->name;
        if (std::equal(ElfSectionName.begin(), ElfSectionName.end(), name) && name[ElfSectionName.size()] == 0)
            return file.read(candidate->offset, std::min<std::uint64_t>(candidate->size, MaxResourceBytes));
    }
    return {};
}

std::vector<unsigned char> findVersionResource(const Source &file)
{
    if (std::vector<unsigned char> pe = findPeVersionResource(file); !pe.empty())
        return pe;
    return findElfVersionResource(file);
}

// --- VS_VERSIONINFO blocks ----------------------------------------------

constexpr std::uint16_t BinaryValue = 0;

struct Block
{
    std::uint64_t end = 0;
    std::uint64_t keyBegin = 0;
    std::uint64_t keyEnd = 0;    // the terminating null
    std::uint64_t valueBegin = 0;
    std::uint64_t valueEnd = 0;
    std::uint64_t childrenBegin = 0;
    std::uint16_t valueLength = 0;
    bool isText = false;
};

// The block at begin, which must end by limit; with clip a block claiming
// more than limit is cut short instead of refused, so that a truncated
// resource still gives what it holds.
std::optional<Block> parseBlock(Bytes r, std::uint64_t begin, std::uint64_t limit, bool clip)
{
    const auto length = le16(r, begin);
    const auto valueLength = le16(r, begin + 2);
    const auto type = le16(r, begin + 4);
    if (!length || !valueLength || !type || *length < 6 || begin + 6 > limit)
        return std::nullopt;
    Block block;
    block.end = begin + *length;
    if (block.end > limit) {
        if (!clip)
            return std::nullopt;
        block.end = limit;
    }
    block.keyBegin = begin + 6;
    std::uint64_t pos = block.keyBegin;
    for (;; pos += 2) {
        if (pos + 2 > block.end)
            return std::nullopt;
        if (r[pos] == 0 && r[pos + 1] == 0)
            break;
    }
    block.keyEnd = pos;
    // Any type but 0 counts the value in characters, as the API walks it.
    block.isText = *type != BinaryValue;
    block.valueLength = *valueLength;
    const std::uint64_t valueBytes = block.isText ? std::uint64_t{*valueLength} * 2 : *valueLength;
    block.valueBegin = std::min(align4(pos + 2), block.end);
    block.valueEnd = std::min(block.valueBegin + valueBytes, block.end);
    block.childrenBegin = std::min(align4(block.valueBegin + valueBytes), block.end);
    return block;
}

// The block's value as its lengths describe it, clipped to the block.
Bytes parseBlockValue(Bytes r, const Block &block)
{
    return r.subspan(block.valueBegin, block.valueEnd - block.valueBegin);
}

bool keyEquals(Bytes r, const Block &block, std::string_view key)
{
    if ((block.keyEnd - block.keyBegin) / 2 != key.size())
        return false;
    auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint64_t at = block.keyBegin + 2 * i;
        const unsigned unit = r[at] | (r[at + 1] << 8);
        const auto wanted = static_cast<unsigned char>(key[i]);
        if (wanted >= 0x80 || lower(unit) != lower(wanted))
            return false;
    }
    return true;
}

std::optional<Block> findChild(Bytes r, const Block &parent, std::string_view key)
{
    std::uint64_t pos = parent.childrenBegin;
    while (pos < parent.end) {
        const auto child = parseBlock(r, pos, parent.end, false);
        if (!child)
            return std::nullopt;
        if (keyEquals(r, *child, key))
            return child;
        // Every block is at least 6 bytes long, so this always moves on.
        pos = align4(child->end);
    }
    return std::nullopt;
}

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

struct StringKey
{
    std::string VersionRecord::*field;
    std::string_view key;
};

// The keys are asked for with these spellings; the lookup ignores case, so
// resources spelling them the standard way ("LegalCopyright") are found.
constexpr StringKey StringKeys[] = {
    {&VersionRecord::CompanyName, "CompanyName"},
    {&VersionRecord::FileDescription, "FileDescription"},
    {&VersionRecord::FileVersion, "FileVersion"},
    {&VersionRecord::InternalName, "InternalName"},
    {&VersionRecord::LegalCopyright, "LegalCopyRight"},
    {&VersionRecord::LegalTrademarks, "LegalTradeMarks"},
    {&VersionRecord::OriginalFilename, "OriginalFileName"},
    {&VersionRecord::ProductName, "ProductName"},
    {&VersionRecord::ProductVersion, "ProductVersion"},
    {&VersionRecord::Comments, "Comments"},
    {&VersionRecord::SpecialBuild, "SpecialBuild"},
    {&VersionRecord::PrivateBuild, "PrivateBuild"},
};

struct FlagBit
{
    bool VersionRecord::*field;
    std::uint32_t bit;
};

constexpr FlagBit FlagBits[] = {
    {&VersionRecord::IsDebug, 0x01},
    {&VersionRecord::IsPreRelease, 0x02},
    {&VersionRecord::IsSpecialBuild, 0x20},
    {&VersionRecord::IsPrivateBuild, 0x08},
    {&VersionRecord::IsPatched, 0x04},
    {&VersionRecord::IsInfoInferred, 0x10},
};

constexpr std::string_view DriverTypes[] = {
    "Unknown Driver", "Printer Driver", "Keyboard Driver", "Language Driver",
    "Display Driver", "Mouse Driver", "Network Driver", "System Driver",
    "InstallableDriver", "Sound Driver", "Communications Driver",
};

constexpr std::string_view FontTypes[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};

// The block at subBlock, walked from the root; nullopt when it is not there.
std::optional<Block> findBlock(Bytes r, std::string_view subBlock)
{
    auto block = parseBlock(r, 0, r.size(), true);
    if (!block)
        return std::nullopt;
    while (!subBlock.empty()) {
        const std::size_t separator = subBlock.find('\\');
        const std::string_view key = subBlock.substr(0, separator);
        subBlock = separator == std::string_view::npos ? std::string_view{} : subBlock.substr(separator + 1);
        if (key.empty())
            continue;
        block = findChild(r, *block, key);
        if (!block)
            return std::nullopt;
    }
    return block;
}

// The resource as GetFileVersionInfo leaves it in its caller's buffer,
// whose pointers the queries hand out and whose values the caller reads:
// the resource, then zeros up to twice its size plus four, with "FE2X"
// written at the root's claimed length when that fits.
class VersionBuffer
{
public:
    explicit VersionBuffer(Bytes resource) : resource_(resource)
    {
        bytes_.assign(2 * resource.size() + 4, 0);
        std::copy(resource.begin(), resource.end(), bytes_.begin());
        static constexpr unsigned char Signature[] = {'F', 'E', '2', 'X'};
        const auto claimed = le16(resource, 0);
        if (claimed && *claimed >= 6 && std::size_t{*claimed} + 4 <= bytes_.size())
            std::copy(std::begin(Signature), std::end(Signature), bytes_.begin() + *claimed);
    }

    Bytes resource() const { return resource_; }

    // A first key character that is printable marks the 16-bit layout of
    // old NE files, which is not read here: the API reads it in its own
    // layout, which no 32-bit image uses.
    bool queryable() const { return bytes_.size() > 4 && !(bytes_[4] >= 0x20 && bytes_[4] < 0x80); }

    // Where the root's value starts: after its key, which the API reads up
    // to its null whatever the root's length says. nullopt when the buffer
    // holds no null there.
    std::optional<std::uint64_t> rootValueAt() const
    {
        for (std::uint64_t at = 6; at + 2 <= bytes_.size(); at += 2) {
            if (bytes_[at] == 0 && bytes_[at + 1] == 0)
                return align4(at + 2);
        }
        return std::nullopt;
    }

    // Where the block's value starts: after its key, on a 4-byte boundary.
    static std::uint64_t valueAt(const Block &block) { return align4(block.keyEnd + 2); }

    // The buffer from offset on; empty beyond its end.
    Bytes from(std::uint64_t offset) const { return clipped(bytes_, offset, UINT64_MAX); }

    // The 32-bit word at offset, with zeros for bytes beyond the buffer.
    std::uint32_t word(std::uint64_t offset) const
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i) {
            if (offset + i < bytes_.size())
                value |= static_cast<std::uint32_t>(bytes_[offset + i]) << (8 * i);
        }
        return value;
    }

private:
    Bytes resource_;
    std::vector<unsigned char> bytes_;
};

std::string versionString(const VersionBuffer &buffer, std::string_view key)
{
    if (!buffer.queryable())
        return {};
    const auto translation = findBlock(buffer.resource(), "\\VarFileInfo\\Translation");
    if (!translation)
        return {};
    const auto value = parseBlockValue(buffer.resource(), *translation);
    if (value.size() < 4)
        return {};
    // Only the first translation is consulted: language in the low half,
    // code page in the high half.
    const std::string path = "\\StringFileInfo\\" + hex4(*le16(value, 0)) + hex4(*le16(value, 2)) + "\\"
                             + std::string(key);
    const auto block = findBlock(buffer.resource(), path);
    if (!block)
        return {};
    return Utf16LeToUtf8(buffer.from(VersionBuffer::valueAt(*block)));
}

std::optional<FixedFileInfo> fixedInfo(const VersionBuffer &buffer)
{
    if (!buffer.queryable())
        return std::nullopt;
    const auto at = buffer.rootValueAt();
    if (!at)
        return std::nullopt;
    // The caller of the API reads the whole structure through the pointer
    // it gets, whatever the root's lengths or signature say.
    std::uint32_t fields[13];
    for (std::size_t i = 0; i < 13; ++i)
        fields[i] = buffer.word(*at + 4 * i);
    return FixedFileInfo{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                         fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
}

} // namespace

std::vector<unsigned char> FindElfVersionResource(Bytes file)
{
    return findElfVersionResource(Source(file));
}

std::vector<unsigned char> FindVersionResource(Bytes file)
{
    return findVersionResource(Source(file));
}

std::optional<BlockValue> QueryValue(Bytes resource, std::string_view subBlock)
{
    const auto block = findBlock(resource, subBlock);
    if (!block)
        return std::nullopt;
    return BlockValue{parseBlockValue(resource, *block), block->isText};
}

std::string VersionString(Bytes resource, std::string_view key)
{
    return versionString(VersionBuffer(resource), key);
}

std::optional<FixedFileInfo> FixedInfo(Bytes resource)
{
    return fixedInfo(VersionBuffer(resource));
}

std::string FileTypeText(const FixedFileInfo &fixed)
{
    const std::uint32_t subtype = fixed.FileSubtype;
    switch (fixed.FileType) {
    case 0:
        return "Unknown";
    case 1:
        return "Application";
    case 2:
        return "DLL";
    case 3:
        return subtype < std::size(DriverTypes) ? std::string(DriverTypes[subtype]) : std::string{};
    case 4:
        return subtype < std::size(FontTypes) ? std::string(FontTypes[subtype]) : std::string{};
    case 5: {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(subtype));
        return std::string("Virtual Defice Identifier = ") + text;
    }
    case 7:
        return "Static-link Library";
    default:
        return {};
    }
}

VersionRecord ReadVersionRecord(Bytes resource)
{
    VersionRecord record;
    if (resource.empty())
        return record;
    const VersionBuffer buffer(resource);
    for (const StringKey &entry : StringKeys)
        record.*entry.field = versionString(buffer, entry.key);
    if (const auto fixed = fixedInfo(buffer)) {
        const std::uint32_t set = fixed->FileFlagsMask & fixed->FileFlags;
        for (const FlagBit &flag : FlagBits)
            record.*flag.field = (flag.bit & set) == flag.bit;
        record.FileType = FileTypeText(*fixed);
    }
    return record;
}

VersionRecord ReadFileVersionRecord(Bytes file)
{
    return ReadVersionRecord(FindVersionResource(file));
}

VersionRecord ReadFileVersionRecord(const std::string &path, FileReadLog *log)
{
    if (path.empty())
        return {};
    // Only regular files are read.
    const base::ReadOnlyFile file(path);
    if (!file.isRegular() || file.status().st_size <= 0)
        return {};
    std::optional<LogObserver> observer;
    if (log)
        observer.emplace(*log);
    return ReadVersionRecord(findVersionResource(
        Source(file, static_cast<std::uint64_t>(file.status().st_size), observer ? &*observer : nullptr)));
}

std::string Utf16LeToUtf8(Bytes text)
{
    std::size_t length = 0;
    while (length + 1 < text.size() && (text[length] | text[length + 1]) != 0)
        length += 2;
    return base::utf16ToUtf8(std::string_view(reinterpret_cast<const char *>(text.data()), length),
                             base::ByteOrder::Little, base::UnpairedSurrogate::Replace);
}

} // namespace ovel::version
