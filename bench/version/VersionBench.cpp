// How long reading a version record takes: our own executable, and a 64 GiB
// sparse file whose headers claim as many sections as they can; and how long
// the check of the system's MIME cache, made before each type lookup, takes.
#include "mimecache/MimeCacheCheck.h"
#include "versioninfo/VersionResource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void BM_OwnRecord(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::version::ReadFileVersionRecord(std::string("/proc/self/exe")));
}
BENCHMARK(BM_OwnRecord);

// An ELF64 header whose section count lives in section 0, which claims 2^40
// sections, followed by a 64 GiB hole.
std::string sparseElf()
{
    std::string path = (std::filesystem::temp_directory_path() / "ovel-bench-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    std::vector<unsigned char> bytes(64 + 64, 0);
    const unsigned char ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(ident), std::end(ident), bytes.begin());
    bytes[0x28] = 64;   // header table right after the file header
    bytes[0x3A] = 64;   // entry size
    bytes[0x3E] = 1;    // names in section 1
    bytes[64 + 0x20 + 5] = 1; // section 0's size: 2^40
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
                         && ::ftruncate(fd, off_t{64} << 30) == 0;
    ::close(fd);
    return written ? path : std::string{};
}

void BM_SparseFile64GiB(benchmark::State &state)
{
    const std::string path = sparseElf();
    if (path.empty()) {
        state.SkipWithError("cannot make the sparse file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::version::ReadFileVersionRecord(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SparseFile64GiB)->Unit(benchmark::kMillisecond);

void BM_CheckSystemMimeCache(benchmark::State &state)
{
    const char *path = "/usr/share/mime/mime.cache";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("no system MIME cache");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::mime::CheckCacheFile(path));
}
BENCHMARK(BM_CheckSystemMimeCache)->Unit(benchmark::kMicrosecond);

} // namespace
