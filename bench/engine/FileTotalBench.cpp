/*
 * Times two ways of summing file sizes over one shared set of temporary files. main() builds the
 * set once, publishes it through a global pointer and runs the benchmarks while it is alive; its
 * destructor then deletes the folder. Both benchmarks check their last sum against the total
 * counted while the files were written, so a wrong result is reported as an error.
 */
#include "engine/FileTotal.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A drop of 100,000 small files: the program's sum of their sizes against a
// bare open/fstat/close loop over the same files.
namespace {

constexpr int FileCount = 100000;

struct DroppedFiles
{
    std::filesystem::path folder;
    std::vector<std::string> paths;
    std::int64_t total = 0;

    DroppedFiles()
    {
        // mkdtemp() replaces the X's in place, so the string afterwards holds the real folder
        // name.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovel-drop-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        paths.reserve(FileCount);
        const std::string bytes(99, 'x');
        for (int i = 0; i < FileCount; ++i) {
            std::string name = std::to_string(i);
            name += ".bin";
            paths.push_back((folder / name).string());
            const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            // Sizes run from 0 to 99 and repeat, never past the 99 bytes available: 1000 rounds of
            // 4950 bytes make a total of 4,950,000.
            const std::size_t size = std::size_t(i % 100);
            if (fd < 0 || ::write(fd, bytes.data(), size) != ssize_t(size))
                std::abort();
            ::close(fd);
            total += std::int64_t(size);
        }
    }
    ~DroppedFiles()
    {
        // With an error code, remove_all() reports a file system failure here instead of throwing
        // out of a destructor, which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

DroppedFiles *files = nullptr;

void BM_FileSizeTotal(benchmark::State &state)
{
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum = ovel::engine::fileSizeTotal(files->paths);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != files->total)
        state.SkipWithError("wrong total");
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BM_OpenFstatClose(benchmark::State &state)
{
    std::int64_t sum = 0;
    for (auto _ : state) {
        // Without this reset the sum would grow across iterations and miss the total.
        sum = 0;
        for (const std::string &path : files->paths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            struct stat status;
            if (fd < 0 || ::fstat(fd, &status) != 0)
                std::abort();
            ::close(fd);
            sum += status.st_size;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum != files->total)
        state.SkipWithError("wrong total");
    state.SetItemsProcessed(state.iterations() * FileCount);
}

BENCHMARK(BM_FileSizeTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFstatClose)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    DroppedFiles created;
    files = &created;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    files = nullptr;
    return 0;
}
