#pragma once

#include "engine/Digits.h"

#include <cstdint>
#include <optional>

// The straightforward exact digits, kept for the tests to check the fast ones
// against: the value is written out in full as a big integer (or fraction
// times a power of ten) and its leading digits are read off. Slow for large
// exponents, but obviously right.
namespace ovel::engine::reference {

// The value's 18 significant digits, correctly rounded from its exact binary
// value with ties to even. Zero and values below the normal range give zero.
Digits significantDigits(long double x);

// |x| x 100 as the fixed form shows it: these 18 digits cut after the second
// decimal, rounding half away from zero. nullopt from 10^16 on.
std::optional<std::uint64_t> fixedHundredths(long double x);

} // namespace ovel::engine::reference
