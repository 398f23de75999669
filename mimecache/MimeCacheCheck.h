#pragma once

// Checks a shared-MIME-info cache ("mime.cache") before Qt maps it. Qt 6.4
// follows the cache's offsets without bounds checks, so a truncated or
// damaged cache makes the type lookup read outside the file and crash.
// Free of Qt, so that it can be tested on bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ovel::mime {

using Bytes = std::span<const unsigned char>;

// The largest cache checked; a larger one counts as damaged. A full
// desktop's cache is a few hundred KiB.
inline constexpr std::uint64_t MaxCacheBytes = 64u << 20;

enum class CacheState {
    NotLoaded, // Qt would not use it: shorter than its header, or a version Qt refuses
    Sound,     // every list, string, suffix-tree node and magic rule Qt reads lies inside it
    Damaged,   // Qt would use it and could read outside it, or recurse without end
};

// What Qt would make of these cache bytes. Walks the alias, parent,
// literal, glob and icon lists, the reverse suffix tree and the magic
// rules (with their values, masks and nested rules) as Qt reads them; the
// work is bounded by the cache's size.
CacheState CheckCache(Bytes cache);

// The same for the cache file at path (bytes, as the system takes it). A
// missing file is NotLoaded; one that cannot be read whole, or larger than
// MaxCacheBytes, is Damaged.
CacheState CheckCacheFile(const std::string &path);

} // namespace ovel::mime
