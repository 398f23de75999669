#include "mimecache/MimeCacheCheck.h"

#include "base/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace ovel::mime {

namespace {

// Header fields: two 16-bit version numbers, then the offsets of the lists.
enum HeaderOffset : std::uint32_t {
    AliasList = 4,
    ParentList = 8,
    LiteralList = 12,
    ReverseSuffixTree = 16,
    GlobList = 20,
    MagicList = 24,
    IconsList = 32,
    GenericIconsList = 36,
    HeaderSize = 40,
};

constexpr std::uint32_t TreeNodeSize = 12;
constexpr std::uint32_t MatchSize = 16;
constexpr std::uint32_t MatchletSize = 32;
// Qt keeps offsets and lengths in int: anything from 2^31 on turns negative.
constexpr std::uint64_t IntLimit = 0x80000000u;
// Deeper nesting than this exists in no real cache; it bounds the walk's stack.
constexpr unsigned MaxDepth = 256;

class Walker
{
public:
    explicit Walker(Bytes cache) : c_(cache)
    {
        for (std::size_t i = cache.size(); i > 0; --i) {
            if (cache[i - 1] == 0) {
                lastNull_ = i - 1;
                break;
            }
        }
        // Each tree node and each matchlet is visited once in a sound cache.
        budget_ = cache.size() / 4 + 16;
    }

    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        if (!inside(offset, 4))
            return std::nullopt;
        return (std::uint32_t{c_[offset]} << 24) | (std::uint32_t{c_[offset + 1]} << 16)
               | (std::uint32_t{c_[offset + 2]} << 8) | std::uint32_t{c_[offset + 3]};
    }

    bool inside(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= c_.size() && length <= c_.size() - offset;
    }

    // A C string at offset ends inside the cache when some null lies at or
    // after it.
    bool string(std::uint64_t offset) const { return lastNull_ && offset <= *lastNull_; }

    // A list at offset: a count, then count records of recordSize bytes,
    // each of which must pass check (given the record's offset).
    template <typename Check>
    bool list(std::uint64_t offset, std::uint32_t recordSize, Check check)
    {
        const auto count = u32(offset);
        if (!count || !inside(offset + 4, std::uint64_t{*count} * recordSize))
            return false;
        for (std::uint64_t i = 0; i < *count; ++i) {
            if (!check(offset + 4 + i * recordSize))
                return false;
        }
        return true;
    }

    // The list a header field points to, whose records hold string offsets
    // at stringFields (byte offsets within a record).
    bool stringList(std::uint32_t headerField, std::uint32_t recordSize, std::initializer_list<unsigned> stringFields)
    {
        const auto at = u32(headerField);
        return at && list(*at, recordSize, [&](std::uint64_t record) {
                   return std::all_of(stringFields.begin(), stringFields.end(),
                                      [&](unsigned field) { return string(*u32(record + field)); });
               });
    }

    // Records of a type name and the offset of its list of parent names.
    bool parents()
    {
        const auto at = u32(ParentList);
        return at && list(*at, 8, [&](std::uint64_t record) {
                   return string(*u32(record))
                          && list(*u32(record + 4), 4, [&](std::uint64_t parent) { return string(*u32(parent)); });
               });
    }

    // count records of recordSize bytes at first, nested depth deep, each
    // of which must pass check (given the record's offset). Every record
    // costs one unit of the budget, so that records that point back to
    // their own arrays end the walk instead of repeating it.
    template <typename Check>
    bool nested(std::uint32_t count, std::uint32_t first, std::uint32_t recordSize, unsigned depth, Check check)
    {
        if (depth > MaxDepth || count >= IntLimit || !inside(first, std::uint64_t{count} * recordSize))
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (budget_-- == 0 || !check(first + i * recordSize))
                return false;
        }
        return true;
    }

    // Nodes of the reverse suffix tree: a character, then either a child
    // count and the children's offset, or (character 0, a leaf) a type
    // name's offset and a weight.
    bool treeNodes(std::uint32_t count, std::uint32_t first, unsigned depth)
    {
        return nested(count, first, TreeNodeSize, depth, [&](std::uint64_t node) {
            const std::uint32_t character = *u32(node);
            const std::uint32_t second = *u32(node + 4);
            const std::uint32_t third = *u32(node + 8);
            return character == 0 ? string(second) : treeNodes(second, third, depth + 1);
        });
    }

    bool tree()
    {
        const auto at = u32(ReverseSuffixTree);
        if (!at)
            return false;
        const auto roots = u32(*at);
        const auto first = u32(std::uint64_t{*at} + 4);
        return roots && first && treeNodes(*roots, *first, 0);
    }

    // Magic rules: a range, a value and its mask, and nested rules.
    bool matchlets(std::uint32_t count, std::uint32_t first, unsigned depth)
    {
        return nested(count, first, MatchletSize, depth, [&](std::uint64_t m) {
            const std::uint32_t rangeStart = *u32(m);
            const std::uint32_t rangeLength = *u32(m + 4);
            const std::uint32_t valueLength = *u32(m + 12);
            const std::uint32_t value = *u32(m + 16);
            const std::uint32_t mask = *u32(m + 20);
            // Qt adds these in int and indexes the file's data with them.
            return std::uint64_t{rangeStart} + rangeLength + valueLength < IntLimit && inside(value, valueLength)
                   && (mask == 0 || inside(mask, valueLength)) && matchlets(*u32(m + 24), *u32(m + 28), depth + 1);
        });
    }

    bool magic()
    {
        const auto list = u32(MagicList);
        if (!list)
            return false;
        const auto count = u32(*list);
        const auto first = u32(std::uint64_t{*list} + 8);
        if (!count || !first || *count >= IntLimit || !inside(*first, std::uint64_t{*count} * MatchSize))
            return false;
        for (std::uint64_t i = 0; i < *count; ++i) {
            const std::uint64_t match = *first + i * MatchSize;
            if (!string(*u32(match + 4)) || !matchlets(*u32(match + 8), *u32(match + 12), 0))
                return false;
        }
        return true;
    }

private:
    Bytes c_;
    std::optional<std::uint64_t> lastNull_;
    std::uint64_t budget_ = 0;
};

} // namespace

CacheState CheckCache(Bytes cache)
{
    // Qt takes versions 1.1 and 1.2 and leaves anything else alone.
    if (cache.size() < 4 || cache[0] != 0 || cache[1] != 1 || cache[2] != 0 || cache[3] < 1 || cache[3] > 2)
        return CacheState::NotLoaded;
    if (cache.size() < HeaderSize || cache.size() >= IntLimit)
        return CacheState::Damaged;
    Walker walk(cache);
    const bool sound = walk.stringList(AliasList, 8, {0, 4}) && walk.parents()
                       && walk.stringList(LiteralList, 12, {0, 4}) && walk.stringList(GlobList, 12, {0, 4})
                       && walk.tree() && walk.magic() && walk.stringList(IconsList, 8, {0, 4})
                       && walk.stringList(GenericIconsList, 8, {0, 4});
    return sound ? CacheState::Sound : CacheState::Damaged;
}

CacheState CheckCacheFile(const std::string &path)
{
    const base::ReadOnlyFile file(path);
    if (!file.isOpen())
        return file.error() == ENOENT || file.error() == ENOTDIR ? CacheState::NotLoaded : CacheState::Damaged;
    if (!file.isRegular() || static_cast<std::uint64_t>(file.status().st_size) > MaxCacheBytes)
        return CacheState::Damaged;
    const std::optional<std::string> bytes = file.readAll(MaxCacheBytes);
    // A file that changed size under us is judged again next time.
    if (!bytes || bytes->size() != static_cast<std::uint64_t>(file.status().st_size))
        return CacheState::Damaged;
    return CheckCache(Bytes(reinterpret_cast<const unsigned char *>(bytes->data()), bytes->size()));
}

} // namespace ovel::mime
