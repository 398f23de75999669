#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, decoded and encoded in one place. Callers keep their own policy for
// what is not well formed (escape it, replace it, keep it); these functions
// only say what is there. None of them throws, except appendUtf8 when the
// string cannot grow (std::bad_alloc).
namespace ovel::base {

// The sequence at the start of a text as its lead byte frames it: the lead
// byte's length (1 to 4) and the value its bits and those of the following
// continuation bytes make. Overlong forms, surrogates and values up to
// 0x1FFFFF come out as they are, for callers that keep them. length is 0
// when the text is empty, starts with a continuation byte or a byte F8..FF,
// is shorter than the lead byte says, or a byte that should continue the
// sequence does not.
struct Utf8Sequence
{
    std::size_t length = 0;
    char32_t value = 0;
};
Utf8Sequence framedUtf8Sequence(std::string_view text);

// The length (1 to 4) of the well-formed UTF-8 character at the start of the
// text; 0 when there is none: as framedUtf8Sequence, and also for an
// overlong form, a surrogate (D800..DFFF) or a value above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text);

// True when the text is exactly one well-formed UTF-8 character.
bool isOneCharacter(std::string_view text);

// The code point of a text that is exactly one well-formed character (as
// isOneCharacter says). For any other text the result is some value made
// from its first bytes (0 when they frame no sequence), never a fault.
char32_t codePointOf(std::string_view oneWellFormedCharacter);

// Appends c in UTF-8: one byte below 0x80, up to four above. A surrogate
// value becomes the three bytes of its own form, so a caller that must keep
// unpaired UTF-16 units can; callers that want well-formed text replace
// surrogates first. c must not be above 0x10FFFF.
void appendUtf8(std::string &out, char32_t c);

// True when every byte is below 0x80 (an empty text too).
bool isAscii(std::string_view text);

} // namespace ovel::base
