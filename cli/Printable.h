#pragma once

#include <string>
#include <string_view>

namespace ovel::cli {

// Text from outside (a path, a value, a unit, a field of a file) as it can be
// shown on a terminal: what a terminal would act on instead of showing is
// escaped. Control characters and bytes that are not text become \xNN,
// control and invisible format characters read as UTF-8 (U+0085, U+202E,
// which turns a line around) become \uNNNN, and the backslash becomes \\ so
// that an escape cannot be forged. With utf8 the text is read as UTF-8 (the
// UTF-8 and ASCII locales); otherwise as a single-byte set, whose bytes
// 0x80..0x9F are the C1 controls. Never fails.
std::string printable(std::string_view text, bool utf8);

// printable() in double quotes, as a message names a text from outside.
std::string shown(std::string_view text, bool utf8);

} // namespace ovel::cli
