// Feeds arbitrary bytes to the version reader as a whole file (PE, ELF) and
// as a bare version structure. Any crash, hang or sanitizer report is a bug.

#include "VersionResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ovel::version::Bytes bytes(data, size);
    (void)ovel::version::ReadFileVersionRecord(bytes);
    (void)ovel::version::ReadVersionRecord(bytes);
    // Walk a few paths the record does not use, with odd separators.
    for (const char *path : {"\\", "\\\\StringFileInfo\\\\", "\\VarFileInfo\\Translation\\x", "\\a\\b\\c\\d"})
        (void)ovel::version::QueryValue(bytes, path);
    return 0;
}
