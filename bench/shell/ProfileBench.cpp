// How long reading and setting one settings key takes, for the program's own
// small file and for a large file full of other sections.
#include "ProfileFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// [Main] goes last, so the key used below lies behind all the foreign sections; 0 leaves [Main]
// alone.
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
    // Counts the whole text for each iteration, so the rates for the small and the large text can
    // be compared.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_FindValue)->Arg(0)->Arg(100000);

void BM_WithValue(benchmark::State &state)
{
    const std::string text = settingsText(int(state.range(0)));
    // The text is const and the result is dropped, so each iteration starts with Top at 200.
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::profile::withValue(text, "Main", "Top", "-123"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_WithValue)->Arg(0)->Arg(100000);

void BM_ParseInt(benchmark::State &state)
{
    // One iteration is two parses, and the reported time covers both: signed hexadecimal after
    // blanks, and digits that run into letters.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ovel::profile::parseInt("  -0x7FFFFFFF"));
        benchmark::DoNotOptimize(ovel::profile::parseInt("12abc"));
    }
}
BENCHMARK(BM_ParseInt);

} // namespace
