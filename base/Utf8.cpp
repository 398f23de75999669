/*
 * Decodes and encodes single UTF-8 characters. framedUtf8Sequence does the bit work and
 * utf8SequenceLength adds the checks for well-formedness; isOneCharacter and codePointOf rest on
 * these, while appendUtf8 goes the other way without checking its value.
 */
#include "base/Utf8.h"

#include <algorithm>

namespace ovel::base {

Utf8Sequence framedUtf8Sequence(std::string_view text)
{
    if (text.empty())
        return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, lead};
    Utf8Sequence sequence;
    if ((lead & 0xE0) == 0xC0)
        sequence = {2, char32_t(lead & 0x1F)};
    else if ((lead & 0xF0) == 0xE0)
        sequence = {3, char32_t(lead & 0x0F)};
    else if ((lead & 0xF8) == 0xF0)
        sequence = {4, char32_t(lead & 0x07)};
    else
        return {};
    // Must come before the loop, which indexes up to the framed length.
    if (text.size() < sequence.length)
        return {};
    for (std::size_t i = 1; i < sequence.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return {};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        sequence.value = (sequence.value << 6) | (byte & 0x3F);
    }
    return sequence;
}

std::size_t utf8SequenceLength(std::string_view text)
{
    // The smallest value each length may carry: shorter forms are not allowed.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const Utf8Sequence s = framedUtf8Sequence(text);
    // C0 80 frames as length 2 with value 0, below 0x80, and is refused here as overlong.
    if (s.length == 0 || s.value < Smallest[s.length] || s.value > 0x10FFFF
        || (s.value >= 0xD800 && s.value <= 0xDFFF))
        return 0;
    return s.length;
}

bool isOneCharacter(std::string_view text)
{
    // An empty text has sequence length 0, equal to its size, so it needs its own test.
    return !text.empty() && utf8SequenceLength(text) == text.size();
}

char32_t codePointOf(std::string_view oneWellFormedCharacter)
{
    return framedUtf8Sequence(oneWellFormedCharacter).value;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // For 0xE9 the two bytes are C3 and A9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isAscii(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and pass.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace ovel::base
