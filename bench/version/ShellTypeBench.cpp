// How long naming a file's type takes, the check of the MIME caches
// included, once Qt's database is loaded.
#include "fileinfo/ShellType.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

void BM_ShellTypeName(benchmark::State &state)
{
    const std::filesystem::path path = "/proc/self/exe";
    for (auto _ : state)
        benchmark::DoNotOptimize(ShellTypeName(path));
}
BENCHMARK(BM_ShellTypeName)->Unit(benchmark::kMicrosecond);

} // namespace
