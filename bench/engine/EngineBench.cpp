// One engine run as the panel makes it: parse the value text, compute the
// fourteen results, build the fourteen lines.
#include "Engine.h"

#include <benchmark/benchmark.h>

namespace {

const ovel::engine::Separators English{".", ","};

void engineRun(benchmark::State &state, const char *text, int unit, bool fixed)
{
    for (auto _ : state) {
        std::vector<std::string> lines = ovel::engine::listing(text, unit, fixed, English);
        benchmark::DoNotOptimize(lines.data());
    }
}

// The usual case: a few kilobytes.
BENCHMARK_CAPTURE(engineRun, 1536_kilobyte_fixed, "1536", 8, true);
BENCHMARK_CAPTURE(engineRun, 1_byte_general, "1", 7, false);
BENCHMARK_CAPTURE(engineRun, typed_decimal_fixed, "123456.789", 10, true);
// The extremes of the range, where the exact digits need big numbers.
BENCHMARK_CAPTURE(engineRun, 1E4932_bit_general, "1E4932", 0, false);
BENCHMARK_CAPTURE(engineRun, 1E-4900_bit_general, "1E-4900", 0, false);

} // namespace

namespace {

// One row alone, as `ovel --to` prints it for each line of its input: parse
// the value text, then the number text of that row only.
void oneRow(benchmark::State &state, const char *text, int unit, int row, bool fixed)
{
    for (auto _ : state) {
        const long double v = *ovel::engine::parseValue(text, ".");
        std::string number = ovel::engine::rowText(v, unit, row, fixed, English);
        benchmark::DoNotOptimize(number.data());
    }
}

BENCHMARK_CAPTURE(oneRow, 1536_kilobyte_to_megabyte_fixed, "1536", 8, 9, true);
BENCHMARK_CAPTURE(oneRow, 123456789_kilobyte_to_megabyte_fixed, "123456789", 8, 9, true);
BENCHMARK_CAPTURE(oneRow, 10_gigabit_to_bit_general, "10", 3, 0, false);

} // namespace
