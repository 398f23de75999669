#pragma once

#include "engine/Engine.h"

#include <string>
#include <string_view>

// The number separators: which characters may serve, and the ones the C
// library's numeric settings (LC_NUMERIC) give. The window and `ovel` both
// take theirs from here, so one locale gives one listing in both.
namespace ovel::engine {

// Why the UTF-8 text cannot be a separator without making the listing lie,
// or an empty view when it can. It must be one character, and neither an
// ASCII digit, a sign ("+", "-", U+2212), "E"/"e", white space that breaks
// (a no-break space may group), a control character nor a format character.
// An empty text is refused here too; an empty thousands separator (no
// grouping) is allowed by separatorPairProblem.
std::string_view separatorProblem(std::string_view utf8);

// Why the pair cannot serve: the decimal separator's or the thousands
// separator's own problem (an empty thousands separator is fine), or both
// being the same. An empty view when the pair can serve.
std::string separatorPairProblem(const Separators &separators);

// True for Unicode's format characters (category Cf): invisible characters
// that change how the text around them reads, such as U+202E, which turns
// the rest of a line around.
bool isFormatCharacter(char32_t c);

// The separators from a locale's settings, already in UTF-8. A setting that
// is not one character falls back as separatorFromSetting says; a decimal
// separator that cannot serve becomes ".", a thousands separator that cannot
// serve, or equals the decimal one, becomes empty (no grouping), so the
// result always passes separatorPairProblem.
Separators separatorsFromSettings(std::string_view decimal, std::string_view thousands);

// The separators of the process's current numeric locale (as setlocale set
// LC_NUMERIC), converted from that locale's character set to UTF-8 and
// cleaned by separatorsFromSettings. Never fails.
Separators numericSeparators();

} // namespace ovel::engine
