/*
 * Finds the version resource inside a PE or ELF file and turns it into a VersionRecord of UTF-8
 * strings and flags. For a path, MappedFile supplies the bytes; FindVersionResource narrows them
 * to the resource, and ReadVersionRecord looks values up through QueryValue, which descends the
 * nested blocks with parseBlock and findChild. Until the strings are built, results are views into
 * the caller's bytes, which must therefore outlive them. Offsets read from the file are checked
 * against its size before use, and data that cannot be followed yields an empty range, nullopt or
 * an empty string.
 */
#include "VersionResource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace ovel::version {

namespace {

// --- checked reads -------------------------------------------------------
// Offsets are std::uint64_t so that offset + length never wraps before the
// comparison with the size.

bool fits(Bytes b, std::uint64_t offset, std::uint64_t length)
{
    // The second test subtracts instead of adding, which is sound only because the first has shown
    // that offset does not exceed the size. In 10 bytes, offset 8 with length 2 fits and length 3
    // does not.
    return offset <= b.size() && length <= b.size() - offset;
}

// Little-endian whatever the host's byte order: bytes 34 12 give 0x1234. A value that is only
// partly present gives nullopt.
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
    // Each byte is widened before shifting, since a byte of 0x80 or more moved up 24 bits would
    // reach the sign bit of an int.
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8)
           | (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// The part of b from offset on, at most length bytes; empty when offset is
// beyond the end. Used where a truncated file should still give what it has.
Bytes clipped(Bytes b, std::uint64_t offset, std::uint64_t length)
{
    // subspan must not be given an offset beyond the end, so that case is answered first.
    if (offset >= b.size())
        return {};
    return b.subspan(static_cast<std::size_t>(offset),
                     static_cast<std::size_t>(std::min<std::uint64_t>(length, b.size() - offset)));
}

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
constexpr std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// --- PE ------------------------------------------------------------------

constexpr std::uint16_t DosSignature = 0x5A4D;     // "MZ"
constexpr std::uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t Pe32Magic = 0x10B;
constexpr std::uint16_t Pe32PlusMagic = 0x20B;
constexpr std::uint32_t ResourceDirectoryIndex = 2;
constexpr std::uint16_t VersionResourceType = 16;
constexpr std::uint16_t VersionResourceId = 1;
// In a directory entry's first word this bit marks a string name, in its second a further
// directory. It must be masked off before the rest serves as an offset.
constexpr std::uint32_t SubdirectoryBit = 0x80000000u;
constexpr std::uint32_t SectionHeaderSize = 40;

// Translates the relative virtual addresses used inside a PE file into file bytes by means of the
// section table. The table may be cut off or count too many sections; at() finds that out as it
// reads.
struct PeSections
{
    Bytes file;
    std::uint64_t tableOffset = 0;
    std::uint32_t count = 0;

    // The file bytes from rva to the end of its section's raw data (at most
    // length). Empty when no section holds rva in its raw data.
    Bytes at(std::uint32_t rva, std::uint64_t length) const
    {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t header = tableOffset + std::uint64_t{i} * SectionHeaderSize;
            const auto virtualAddress = le32(file, header + 12);
            const auto rawSize = le32(file, header + 16);
            const auto rawPointer = le32(file, header + 20);
            // Later headers lie still further on, so once one is cut off there is no use in
            // continuing.
            if (!virtualAddress || !rawSize || !rawPointer)
                return {};
            // The comparison with the start comes first so that the unsigned subtraction cannot
            // wrap for an address below the section.
            if (rva < *virtualAddress || rva - *virtualAddress >= *rawSize)
                continue;
            // For a section at address 0x3000 with 0x400 raw bytes at file offset 0x1200, rva
            // 0x3010 is 0x10 bytes in. The result starts at file offset 0x1210 and holds at most
            // 0x3F0 bytes.
            const std::uint32_t into = rva - *virtualAddress;
            return clipped(file, std::uint64_t{*rawPointer} + into, std::min<std::uint64_t>(length, *rawSize - into));
        }
        return {};
    }
};

// The OffsetToData of the wanted entry of the resource directory at
// directory: the entry with the integer id, or the first entry when id is
// nullopt.
std::optional<std::uint32_t> resourceEntry(Bytes rsrc, std::uint32_t directory, std::optional<std::uint16_t> id)
{
    // A directory starts with a 16-byte header whose last two fields count the entries with string
    // names and those with numbers. The 8-byte entries follow in one run, so both counts are added
    // for the loop.
    const auto named = le16(rsrc, std::uint64_t{directory} + 12);
    const auto numbered = le16(rsrc, std::uint64_t{directory} + 14);
    if (!named || !numbered)
        return std::nullopt;
    const std::uint32_t total = std::uint32_t{*named} + *numbered;
    for (std::uint32_t i = 0; i < total; ++i) {
        const std::uint64_t entry = std::uint64_t{directory} + 16 + std::uint64_t{i} * 8;
        const auto name = le32(rsrc, entry);
        const auto data = le32(rsrc, entry + 4);
        if (!name || !data)
            return std::nullopt;
        // An entry with a string name holds an offset in its first word, so it must not be
        // compared with a number. Without an id, either kind will do.
        if (!id || (!(*name & SubdirectoryBit) && *name == *id))
            return data;
    }
    return std::nullopt;
}

// --- ELF -----------------------------------------------------------------

struct ElfReader
{
    // The class and byte order found in the file's header are kept beside the bytes, so the same
    // parsing code serves 32-bit and 64-bit files of either byte order.
    Bytes file;
    bool is64 = false;
    bool bigEndian = false;

    std::optional<std::uint64_t> read(std::uint64_t offset, unsigned width) const
    {
        if (!fits(file, offset, width))
            return std::nullopt;
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            // The most significant byte is taken first, wherever it lies: bytes 12 34 read as
            // 0x1234 in a big-endian file and as 0x3412 in a little-endian one. A width above 8
            // would push bytes out of the result.
            const unsigned byte = bigEndian ? i : width - 1 - i;
            value = (value << 8) | file[offset + byte];
        }
        return value;
    }
    // A field that is 32 bits wide in ELF32 and 64 bits wide in ELF64.
    std::optional<std::uint64_t> word(std::uint64_t offset) const { return read(offset, is64 ? 8 : 4); }
};

// The section header fields needed here, with offset and size wide enough for ELF64 so that both
// classes share one type.
struct ElfSection
{
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t link = 0;
};

// Such a section occupies no bytes in the file, so its offset and size must not be used to fetch
// data.
constexpr std::uint32_t ElfNoBits = 8;
constexpr std::uint16_t ElfExtendedIndex = 0xFFFF;

// --- VS_VERSIONINFO blocks ----------------------------------------------

constexpr std::uint16_t TextValue = 1;

// The positions count from the start of the resource, not of the block. parseBlock keeps them in
// order: the key, then the value, then the children, none of them beyond end.
struct Block
{
    std::uint64_t end = 0;
    std::uint64_t keyBegin = 0;
    std::uint64_t keyEnd = 0;    // the terminating null
    std::uint64_t valueBegin = 0;
    std::uint64_t valueEnd = 0;
    std::uint64_t childrenBegin = 0;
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
    // The three 16-bit header fields take 6 bytes, so a smaller length cannot be genuine. Refusing
    // it also guarantees that a walk over sibling blocks makes progress.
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
        // A key without its terminating null inside the block makes the block unusable. The test
        // also keeps both byte reads below in range.
        if (pos + 2 > block.end)
            return std::nullopt;
        if (r[pos] == 0 && r[pos + 1] == 0)
            break;
    }
    block.keyEnd = pos;
    block.isText = *type == TextValue;
    // A text value's length counts 16-bit units, a binary value's counts bytes: a length of 8
    // covers 16 bytes or 8.
    const std::uint64_t valueBytes = block.isText ? std::uint64_t{*valueLength} * 2 : *valueLength;
    // Values and children start on 4-byte boundaries. In a root block at 0 with a 15-character
    // key, the key ends at 36 and its null at 38, so the value begins at 40; with 52 bytes of
    // value the children begin at 92. The limits keep a false value length inside the block.
    block.valueBegin = std::min(align4(pos + 2), block.end);
    block.valueEnd = std::min(block.valueBegin + valueBytes, block.end);
    block.childrenBegin = std::min(align4(block.valueBegin + valueBytes), block.end);
    return block;
}

bool keyEquals(Bytes r, const Block &block, std::string_view key)
{
    // Comparing lengths first rules out a key that merely starts with the wanted one, and keeps
    // the loop within the key's bytes.
    if ((block.keyEnd - block.keyBegin) / 2 != key.size())
        return false;
    auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint64_t at = block.keyBegin + 2 * i;
        const unsigned unit = r[at] | (r[at + 1] << 8);
        const auto wanted = static_cast<unsigned char>(key[i]);
        // Case is folded for ASCII letters alone, and a wanted key with other characters never
        // matches.
        if (wanted >= 0x80 || lower(unit) != lower(wanted))
            return false;
    }
    return true;
}

// Looks at direct children only and returns the first match. A malformed child ends the search,
// because without its length the start of the next one is unknown.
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
    // Padding with zeros matters, as the result becomes part of a block key: 0x409 must give
    // "0409". The mask keeps the text to four digits, which fit the buffer.
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

// Ties a record member to its key in the resource, so that ReadVersionRecord can fill all the
// strings in one loop. A new string needs a member and a row in the table.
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

// Each row carries its own bit, so the order of the rows does not matter.
constexpr FlagBit FlagBits[] = {
    {&VersionRecord::IsDebug, 0x01},
    {&VersionRecord::IsPreRelease, 0x02},
    {&VersionRecord::IsSpecialBuild, 0x20},
    {&VersionRecord::IsPrivateBuild, 0x08},
    {&VersionRecord::IsPatched, 0x04},
    {&VersionRecord::IsInfoInferred, 0x10},
};

// The file's subtype is the index, so the order is part of the meaning: subtype 3 gives "Language
// Driver".
constexpr std::string_view DriverTypes[] = {
    "Unknown Driver", "Printer Driver", "Keyboard Driver", "Language Driver",
    "Display Driver", "Mouse Driver", "Network Driver", "System Driver",
    "InstallableDriver", "Sound Driver", "Communications Driver",
};

constexpr std::string_view FontTypes[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};

// A read-only view of a whole regular file, unmapped when it goes.
class MappedFile
{
public:
    explicit MappedFile(const std::string &path)
    {
        // Non-blocking, so that a named pipe without a writer cannot hang us;
        // only regular files are mapped below.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // After any failure the view stays empty, and callers get a record without data.
        if (fd < 0)
            return;
        struct stat info {};
        // An empty file is left out because mmap refuses a length of zero.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void *data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                // A mapping stays valid after its descriptor is closed, so only the address and
                // length have to be kept.
                data_ = data;
                size_ = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (data_)
            ::munmap(data_, size_);
    }
    // A copy would unmap the same range a second time.
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    Bytes bytes() const { return {static_cast<const unsigned char *>(data_), size_}; }

private:
    void *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

// Follows the DOS header to the PE header, takes the resource directory's address from the
// optional header, then descends by type, name and language to the data. A missing or unexpected
// link on the way gives an empty range.
Bytes FindPeVersionResource(Bytes file)
{
    // An empty optional never equals a value, so this also turns away a file too short to hold the
    // signature.
    if (le16(file, 0) != DosSignature)
        return {};
    const auto peOffset = le32(file, 0x3C);
    if (!peOffset || le32(file, *peOffset) != PeSignature)
        return {};
    // The 4-byte signature is followed by a 20-byte COFF header, and that by the optional header.
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto sectionCount = le16(file, coff + 2);
    const auto optionalSize = le16(file, coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = le16(file, optional);
    if (!sectionCount || !optionalSize || !magic)
        return {};

    std::uint64_t countField = 0;
    std::uint64_t directories = 0;
    // The two formats differ in the width of some fields, which moves the directory table from
    // offset 96 to 112. Its entry count is the 4 bytes just before it.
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
    const auto directoryCount = le32(file, optional + countField);
    // The entry must be both counted and inside the declared optional header. In PE32 it takes
    // bytes 112 to 119, so that header must be at least 120 bytes long.
    if (!directoryCount || *directoryCount <= ResourceDirectoryIndex || resourceDirectory + 8 > *optionalSize)
        return {};
    const auto resourceRva = le32(file, optional + resourceDirectory);
    if (!resourceRva || *resourceRva == 0)
        return {};

    // The section table begins where the optional header ends by its declared size, which may
    // differ from the size usual for the format.
    const PeSections sections{file, optional + *optionalSize, *sectionCount};
    // Directory offsets are relative to the start of the resource data and
    // may point anywhere in its section.
    const Bytes rsrc = sections.at(*resourceRva, UINT64_MAX);

    // Type 16, then the resource named 1 (the one the version API asks for)
    // or else the first, then the first language. Each step must lead to a
    // subdirectory and the last to a data entry, so the walk has three
    // steps at most and cannot loop.
    const auto byType = resourceEntry(rsrc, 0, VersionResourceType);
    if (!byType || !(*byType & SubdirectoryBit))
        return {};
    const std::uint32_t typeDirectory = *byType & ~SubdirectoryBit;
    auto byName = resourceEntry(rsrc, typeDirectory, VersionResourceId);
    // The fallback runs only when no entry has the id. An entry that has it but is no subdirectory
    // ends the search below.
    if (!byName)
        byName = resourceEntry(rsrc, typeDirectory, std::nullopt);
    if (!byName || !(*byName & SubdirectoryBit))
        return {};
    const auto byLanguage = resourceEntry(rsrc, *byName & ~SubdirectoryBit, std::nullopt);
    if (!byLanguage || (*byLanguage & SubdirectoryBit))
        return {};
    // Unlike the directory offsets, the data entry holds an address in the image, so it goes
    // through the section table again rather than into rsrc.
    const auto dataRva = le32(rsrc, *byLanguage);
    const auto dataSize = le32(rsrc, std::uint64_t{*byLanguage} + 4);
    if (!dataRva || !dataSize)
        return {};
    return sections.at(*dataRva, *dataSize);
}

Bytes FindElfVersionResource(Bytes file)
{
    static constexpr unsigned char Magic[] = {0x7F, 'E', 'L', 'F'};
    if (file.size() < 16 || !std::equal(std::begin(Magic), std::end(Magic), file.begin()))
        return {};
    // Byte 4 tells 32-bit (1) from 64-bit (2), byte 5 little-endian (1) from big-endian (2). Every
    // later read depends on both, so other values are refused.
    if ((file[4] != 1 && file[4] != 2) || (file[5] != 1 && file[5] != 2))
        return {};
    const ElfReader elf{file, file[4] == 2, file[5] == 2};

    // ELF64's wider address fields push these header fields further back, hence two offsets for
    // each.
    const auto tableOffset = elf.is64 ? elf.read(0x28, 8) : elf.read(0x20, 4);
    const auto entrySize = elf.read(elf.is64 ? 0x3A : 0x2E, 2);
    auto count = elf.read(elf.is64 ? 0x3C : 0x30, 2);
    auto namesIndex = elf.read(elf.is64 ? 0x3E : 0x32, 2);
    const std::uint64_t minimumEntry = elf.is64 ? 64 : 40;
    // Entries may be larger than the standard header but not smaller. The minimum also rules out
    // zero, by which the remaining size is divided further down.
    if (!tableOffset || *tableOffset == 0 || *tableOffset >= file.size() || !entrySize || *entrySize < minimumEntry
        || !count || !namesIndex)
        return {};

    // Reads one section header by index, or gives nullopt if it runs past the end of the file.
    // Callers keep the index below the count; section 0 is the exception, read before the count is
    // settled.
    auto section = [&](std::uint64_t index) -> std::optional<ElfSection> {
        const std::uint64_t header = *tableOffset + index * *entrySize;
        const auto name = elf.read(header, 4);
        const auto type = elf.read(header + 4, 4);
        const auto offset = elf.word(header + (elf.is64 ? 0x18 : 0x10));
        const auto size = elf.word(header + (elf.is64 ? 0x20 : 0x14));
        const auto link = elf.read(header + (elf.is64 ? 0x28 : 0x18), 4);
        if (!name || !type || !offset || !size || !link)
            return std::nullopt;
        return ElfSection{static_cast<std::uint32_t>(*name), static_cast<std::uint32_t>(*type), *offset, *size,
                          static_cast<std::uint32_t>(*link)};
    };

    // Many sections keep their real count and name-table index in section 0.
    if (*count == 0 || *namesIndex == ElfExtendedIndex) {
        const auto first = section(0);
        if (!first)
            return {};
        // The two escapes are independent: a file may use either alone, and a value given directly
        // in the header is kept.
        if (*count == 0)
            count = first->size;
        if (*namesIndex == ElfExtendedIndex)
            namesIndex = first->link;
    }
    // Never look at more headers than the file can hold.
    count = std::min<std::uint64_t>(*count, (file.size() - *tableOffset) / *entrySize);

    // The index is compared with the limited count, so a names section beyond the file's end is
    // refused here.
    const auto names = *namesIndex < *count ? section(*namesIndex) : std::nullopt;
    if (!names || names->type == ElfNoBits)
        return {};
    const Bytes nameTable = clipped(file, names->offset, names->size);

    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto candidate = section(i);
        if (!candidate)
            return {};
        // The extra byte is the name's terminating null. Requiring it keeps a longer name with the
        // same beginning from matching.
        if (candidate->type == ElfNoBits || !fits(nameTable, candidate->name, ElfSectionName.size() + 1))
            continue;
        const Bytes name = nameTable.subspan(candidate->name, ElfSectionName.size() + 1);
        if (std::equal(ElfSectionName.begin(), ElfSectionName.end(), name.begin()) && name.back() == 0)
            return clipped(file, candidate->offset, candidate->size);
    }
    return {};
}

// The order does not affect the result for a well-formed file, as the two formats start with
// different signatures. ELF is tried whenever the PE search yields nothing.
Bytes FindVersionResource(Bytes file)
{
    if (Bytes pe = FindPeVersionResource(file); !pe.empty())
        return pe;
    return FindElfVersionResource(file);
}

// Descends from the root one key per step, with backslashes between the keys, and returns the
// value of the last block reached. The root may be cut short by the end of the data, but a child
// must fit its parent.
std::optional<BlockValue> QueryValue(Bytes resource, std::string_view subBlock)
{
    auto block = parseBlock(resource, 0, resource.size(), true);
    if (!block)
        return std::nullopt;
    while (!subBlock.empty()) {
        const std::size_t separator = subBlock.find('\\');
        const std::string_view key = subBlock.substr(0, separator);
        subBlock = separator == std::string_view::npos ? std::string_view{} : subBlock.substr(separator + 1);
        // A leading backslash yields an empty key. Skipping it makes "\\VarFileInfo\\Translation"
        // two steps, and leaves an empty path at the root.
        if (key.empty())
            continue;
        block = findChild(resource, *block, key);
        if (!block)
            return std::nullopt;
    }
    return BlockValue{resource.subspan(block->valueBegin, block->valueEnd - block->valueBegin), block->isText};
}

// Strings are grouped by language and code page, so the translation must be read first.
// Translation bytes 09 04 B0 04 lead to the group "040904B0". Without a translation the result is
// empty, even if string groups exist.
std::string VersionString(Bytes resource, std::string_view key)
{
    const auto translation = QueryValue(resource, "\\VarFileInfo\\Translation");
    if (!translation || translation->bytes.size() < 4)
        return {};
    // Only the first translation is consulted: language in the low half,
    // code page in the high half.
    const std::string path = "\\StringFileInfo\\" + hex4(*le16(translation->bytes, 0))
                             + hex4(*le16(translation->bytes, 2)) + "\\" + std::string(key);
    const auto value = QueryValue(resource, path);
    return value ? Utf16LeToUtf8(value->bytes) : std::string{};
}

std::optional<FixedFileInfo> FixedInfo(Bytes resource)
{
    const auto root = QueryValue(resource, "");
    if (!root || root->bytes.size() < FixedFileInfo::Size)
        return std::nullopt;
    // The thirteen fields take 52 bytes, so the size tested above must be at least that for every
    // le32 here to hold a value.
    std::uint32_t fields[13];
    for (std::size_t i = 0; i < 13; ++i)
        fields[i] = *le32(root->bytes, 4 * i);
    // The root value may be something else of sufficient size, and only the signature shows that
    // these are the fixed fields.
    if (fields[0] != FixedFileInfo::SignatureValue)
        return std::nullopt;
    return FixedFileInfo{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                         fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
}

std::string FileTypeText(const FixedFileInfo &fixed)
{
    // The subtype has a meaning of its own for each file type: 2 is a keyboard driver under type 3
    // but a vector font under type 4. Subtypes beyond a table give an empty text.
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

// Strings and fixed fields are read independently, so a resource lacking one still gives the
// other. Without valid fixed fields the flags and FileType keep their initial values.
VersionRecord ReadVersionRecord(Bytes resource)
{
    VersionRecord record;
    if (resource.empty())
        return record;
    for (const StringKey &entry : StringKeys)
        record.*entry.field = VersionString(resource, entry.key);
    if (const auto fixed = FixedInfo(resource)) {
        // A flag counts only if the mask declares its bit valid: mask 0x01 with flags 0x03 sets
        // IsDebug but not IsPreRelease.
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

VersionRecord ReadFileVersionRecord(const std::string &path)
{
    // The system would read a shorter path up to an embedded null.
    if (path.empty() || path.find('\0') != std::string::npos)
        return {};
    // The mapping has to last until the record is complete. The record owns its strings, so it
    // stays valid once the file is unmapped.
    const MappedFile file(path);
    return ReadFileVersionRecord(file.bytes());
}

std::string Utf16LeToUtf8(Bytes text)
{
    std::string out;
    // Writes one code point in one to four bytes, with six bits in each byte after the first: 0xE9
    // becomes C3 A9.
    auto append = [&out](std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    // An odd last byte is not half of anything readable and is ignored.
    const std::size_t units = text.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = text[2 * i] | (text[2 * i + 1] << 8);
        // The text ends at the first null, so a terminator or padding counted in the value's
        // length stays out of the result.
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const std::uint32_t next = text[2 * i + 2] | (text[2 * i + 3] << 8);
            if (next >= 0xDC00 && next < 0xE000) {
                // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600. The extra step of i passes over the second half.
                append(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form, so the replacement character
        // stands in and decoding goes on with the next unit.
        append(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

} // namespace ovel::version
