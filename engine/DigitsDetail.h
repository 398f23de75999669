#pragma once

#include "engine/Digits.h"

// The pieces of the digit generation that the tests check on their own.
namespace ovel::engine::detail {

// Whether |x| x 10^scale >= n, decided exactly on big integers. Slow (tens of
// microseconds at the ends of the range), which is why significantDigits only
// needs it when its 192-bit bounds cannot settle an integer part. x must be a
// normal value and scale within the range significantDigits uses
// (-4914 .. 4951); n must be positive.
bool scaledAtLeast(long double x, int scale, unsigned __int128 n);

// The same digits as significantDigits, but with the integer part of the
// scaled value always settled by scaledAtLeast, so that the exact path can be
// checked on any value.
Digits significantDigitsSettledExactly(long double x);

} // namespace ovel::engine::detail
