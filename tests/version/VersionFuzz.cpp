// Feeds arbitrary bytes to the version reader as a whole file (PE, ELF),
// both from memory and through a file read piece by piece, and as a bare
// version structure. Any crash, hang or sanitizer report is a bug, and so
// is a file read that disagrees with the same bytes read from memory.

#include "versioninfo/VersionResource.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One in-memory file for the whole run, rewritten for each input.
const std::string &memoryFile()
{
    static const std::string path = [] {
        const int fd = ::memfd_create("ovel-version-fuzz", MFD_CLOEXEC);
        return fd < 0 ? std::string{} : "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ovel::version::Bytes bytes(data, size);
    const ovel::version::VersionRecord fromMemory = ovel::version::ReadFileVersionRecord(bytes);
    (void)ovel::version::ReadVersionRecord(bytes);
    // Walk a few paths the record does not use, with odd separators.
    for (const char *path : {"\\", "\\\\StringFileInfo\\\\", "\\VarFileInfo\\Translation\\x", "\\a\\b\\c\\d"})
        (void)ovel::version::QueryValue(bytes, path);

    if (const std::string &path = memoryFile(); !path.empty()) {
        const int fd = std::stoi(path.substr(path.rfind('/') + 1));
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size)) {
            if (ovel::version::ReadFileVersionRecord(path) != fromMemory)
                std::abort();
        }
    }
    return 0;
}
