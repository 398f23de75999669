// How long reading and setting one settings key takes, for the program's own
// small file and for a large file full of other sections, in 8-bit and in
// UTF-16; and what start and exit cost with the settings file on disk: a
// whole save, and a 2 GiB (sparse) file that must be turned away unread.
#include "settings/ProfileFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace {

std::string settingsText(int foreignSections)
{
    std::string text;
    for (int i = 0; i < foreignSections; ++i)
        text += "[Section" + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\nOther=value\r\n\r\n";
    text += "[Main]\r\nSlim=1\r\nStayOnTop=0\r\nLeft=100\r\nTop=200\r\n";
    return text;
}

void BM_FindValue(benchmark::State &state)
{
    const std::string text = settingsText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::profile::findValue(text, "main", "top"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_FindValue)->Arg(0)->Arg(100000);

void BM_WithValue(benchmark::State &state)
{
    const std::string text = settingsText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::profile::withValue(text, "Main", "Top", "-123"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_WithValue)->Arg(0)->Arg(100000);

// The same text as UTF-16 little endian, as Windows editors save it.
std::string asUtf16(const std::string &text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

void BM_FindValueUtf16(benchmark::State &state)
{
    const std::string text = asUtf16(settingsText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::profile::findValue(text, "main", "top"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_FindValueUtf16)->Arg(0)->Arg(100000);

void BM_WithValueUtf16(benchmark::State &state)
{
    const std::string text = asUtf16(settingsText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::profile::withValue(text, "Main", "Top", "-123"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_WithValueUtf16)->Arg(0)->Arg(100000);

// A folder of its own for the files below, removed at the end.
struct Folder
{
    std::filesystem::path path;
    Folder()
    {
        char pattern[] = "/tmp/ovel-profile-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// One key saved as the host saves it at exit: read, rewrite, sync, rename.
void BM_WriteString(benchmark::State &state)
{
    const Folder folder;
    const std::filesystem::path file = folder.path / "PelmarOvel.ini";
    std::ofstream(file, std::ios::binary) << settingsText(0);
    int left = 0;
    for (auto _ : state)
        ovel::profile::writeString(file, "Main", "Left", std::to_string(++left % 1000));
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond);

// Loading the four settings from a 2 GiB file, which is too large to be
// settings: turned away by its size, never read.
void BM_LoadFromOversizedFile(benchmark::State &state)
{
    const Folder folder;
    const std::filesystem::path file = folder.path / "PelmarOvel.ini";
    std::ofstream(file, std::ios::binary) << settingsText(0);
    std::filesystem::resize_file(file, std::uintmax_t(2) << 30);
    for (auto _ : state)
        for (const char *key : {"Slim", "StayOnTop", "Left", "Top"})
            benchmark::DoNotOptimize(ovel::profile::intValue(ovel::profile::readFileText(file), "Main", key));
}
BENCHMARK(BM_LoadFromOversizedFile)->Unit(benchmark::kMicrosecond);

void BM_ParseInt(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ovel::profile::parseInt("  -0x7FFFFFFF"));
        benchmark::DoNotOptimize(ovel::profile::parseInt("12abc"));
    }
}
BENCHMARK(BM_ParseInt);

} // namespace
