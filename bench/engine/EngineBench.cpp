// One engine run as the panel makes it: parse the value text, compute the
// fourteen results, build the fourteen lines.
#include "engine/Digits.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>

namespace {

const ovel::engine::Separators English{".", ","};

void engineRun(benchmark::State &state, const char *text, int unit, bool fixed)
{
    for (auto _ : state) {
        std::vector<std::string> lines = ovel::engine::listing(text, ovel::engine::UnitSystem::Binary, unit, fixed, English);
        benchmark::DoNotOptimize(lines.data());
    }
}

// The usual case: a few kilobytes.
BENCHMARK_CAPTURE(engineRun, 1536_kilobyte_fixed, "1536", 8, true);
BENCHMARK_CAPTURE(engineRun, 1_byte_general, "1", 7, false);
BENCHMARK_CAPTURE(engineRun, typed_decimal_fixed, "123456.789", 10, true);
// The extremes of the range, where the exact digits need big numbers.
BENCHMARK_CAPTURE(engineRun, 1E4932_bit_general, "1E4932", 0, false);
BENCHMARK_CAPTURE(engineRun, 1E4932_bit_fixed, "1E4932", 0, true);
BENCHMARK_CAPTURE(engineRun, 1E-4900_bit_general, "1E-4900", 0, false);
BENCHMARK_CAPTURE(engineRun, 1E-4900_bit_fixed, "1E-4900", 0, true);
// The largest value the bit unit lists: every row is above 2^16300.
BENCHMARK_CAPTURE(engineRun, largest_bit_general, "1.18973149535723176E4932", 0, false);
// Just above the normal range in exabytes: every row is below 2^-16300, with
// a full 64-bit mantissa. The slowest listing found by a scan of the range.
BENCHMARK_CAPTURE(engineRun, smallest_exabyte_general, "3.36210314311209351E-4932", 13, false);
BENCHMARK_CAPTURE(engineRun, smallest_exabyte_fixed, "3.36210314311209351E-4932", 13, true);
// The bottom of the range, where results and entered values are denormal:
// a denormal value entered in exabits, and a normal one whose other rows
// fall below the normal range.
BENCHMARK_CAPTURE(engineRun, denormal_exabit_general, "3.3E-4945", 6, false);
BENCHMARK_CAPTURE(engineRun, denormal_rows_bit_general, "3.3E-4932", 0, false);
BENCHMARK_CAPTURE(engineRun, denormal_rows_byte_fixed, "3.3E-4935", 7, true);
// Texts longer than a 64-bit integer holds, at both ends.
BENCHMARK_CAPTURE(engineRun, 38_digits_bit_general, "1.7777777777777777777777777777777777777E4900", 0, false);
BENCHMARK_CAPTURE(engineRun, 60_digits_exabyte_fixed,
                  "4.12911859170866538420412911859170866538420412911859170866538E-4930", 13, true);

// The decimal system, listed in itself, beside the figures above: the usual
// case, then the extremes, where a row's steps alone would leave the range
// and the exact path decides it.
void decimalRun(benchmark::State &state, const char *text, int unit, bool fixed)
{
    for (auto _ : state) {
        std::vector<std::string> lines =
            ovel::engine::listing(text, ovel::engine::UnitSystem::Decimal, unit, fixed, English);
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK_CAPTURE(decimalRun, 1536_kilobyte_fixed, "1536", 8, true);
BENCHMARK_CAPTURE(decimalRun, 1_byte_general, "1", 7, false);
BENCHMARK_CAPTURE(decimalRun, typed_decimal_fixed, "123456.789", 10, true);
BENCHMARK_CAPTURE(decimalRun, 1E4932_bit_general, "1E4932", 0, false);
BENCHMARK_CAPTURE(decimalRun, near_largest_kilobyte_general, "1.48716436919653970E4928", 8, false);
BENCHMARK_CAPTURE(decimalRun, largest_bit_fixed, "1.18973149535723176E4932", 0, true);
BENCHMARK_CAPTURE(decimalRun, smallest_exabyte_general, "3.36210314311209351E-4932", 13, false);
BENCHMARK_CAPTURE(decimalRun, smallest_exabyte_fixed, "3.36210314311209351E-4932", 13, true);
BENCHMARK_CAPTURE(decimalRun, denormal_exabit_general, "3.3E-4945", 6, false);
BENCHMARK_CAPTURE(decimalRun, denormal_rows_bit_general, "3.3E-4932", 0, false);
BENCHMARK_CAPTURE(decimalRun, 60_digits_exabyte_fixed,
                  "4.12911859170866538420412911859170866538420412911859170866538E-4930", 13, true);

// The digits alone, one value per call, across the exponent range: the
// largest time of these is the slowest digit generation there is.
void significantDigitsAt(benchmark::State &state)
{
    // A full mantissa, so no trailing zero bits shorten the work.
    const long double x = std::ldexp(0xFEDCBA9876543211p0L, int(state.range(0)) - 63);
    for (auto _ : state) {
        ovel::engine::Digits d = ovel::engine::significantDigits(x);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(significantDigitsAt)->DenseRange(LDBL_MIN_EXP - 1, LDBL_MAX_EXP - 1, 2048)->Arg(LDBL_MAX_EXP - 1);

// Parsing alone, since the extremes also stress the text-to-number step.
void parseOnly(benchmark::State &state, const char *text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ovel::engine::parseValue(text, "."));
}
BENCHMARK_CAPTURE(parseOnly, 1536, "1536");
BENCHMARK_CAPTURE(parseOnly, 1E4932, "1E4932");
BENCHMARK_CAPTURE(parseOnly, largest, "1.18973149535723176E4932");
BENCHMARK_CAPTURE(parseOnly, 1E-4900, "1E-4900");
BENCHMARK_CAPTURE(parseOnly, smallest, "3.36210314311209351E-4932");
BENCHMARK_CAPTURE(parseOnly, 38_digits, "1.7777777777777777777777777777777777777E4900");

} // namespace

namespace {

// One row alone, as `ovel --to` prints it for each line of its input: parse
// the value text, then the number text of that row only.
void oneRow(benchmark::State &state, const char *text, int unit, int row, bool fixed)
{
    for (auto _ : state) {
        const long double v = *ovel::engine::parseValue(text, ".");
        std::string number = ovel::engine::rowText(v, ovel::engine::UnitSystem::Binary, unit, ovel::engine::UnitSystem::Binary, row, fixed, English);
        benchmark::DoNotOptimize(number.data());
    }
}

BENCHMARK_CAPTURE(oneRow, 1536_kilobyte_to_megabyte_fixed, "1536", 8, 9, true);
BENCHMARK_CAPTURE(oneRow, 123456789_kilobyte_to_megabyte_fixed, "123456789", 8, 9, true);
BENCHMARK_CAPTURE(oneRow, 10_gigabit_to_bit_general, "10", 3, 0, false);

} // namespace
