#pragma once

// Rounding a row's exact value once, at the decimal place its text shows,
// where the 18 digits the tables give have already rounded it once: big
// integers, slow but exact, for the rare texts that need them.
namespace ovel::engine {

// |x| x 2^twos x 10^tens, divided by 10^place and rounded to an integer,
// half away from zero, from the exact value (x is read bit for bit,
// denormals included). x must be finite and the result below 2^127; the
// product itself may lie far beyond the extended range either way.
unsigned __int128 roundedAtPlace(long double x, int twos, int tens, int place);

} // namespace ovel::engine
