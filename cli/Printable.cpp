/*
 * Rewrites outside text for display, byte by byte, or character by character when it is UTF-8.
 * Printable text is copied and the rest replaced by escapes, while shown() adds the quotes around
 * the result.
 */
#include "cli/Printable.h"

#include "base/Utf8.h"
#include "engine/NumericLocale.h"

#include <cstdio>

namespace ovel::cli {

std::string printable(std::string_view text, bool utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const auto byteEscape = [](std::string &out, unsigned char byte) {
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xf];
    };
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            shown += "\\\\";
            ++i;
        } else if (byte < 0x20 || byte == 0x7f || (!utf8 && byte >= 0x80 && byte <= 0x9f)) {
            byteEscape(shown, byte);
            ++i;
        } else if (byte < 0x80 || !utf8) {
            shown += char(byte);
            ++i;
        } else {
            std::size_t length = 1;
            while (length < 4 && i + length < text.size()
                   && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
                ++length;
            const std::string_view sequence = text.substr(i, length);
            // A character followed by stray continuation bytes is escaped
            // whole, byte by byte.
            if (!base::isOneCharacter(sequence)) {
                // Only this byte is passed over, and reading resumes at the next one, so a lone E2
                // before "a" gives \xe2 and then a plain "a".
                byteEscape(shown, byte);
                ++i;
                continue;
            }
            const char32_t c = base::codePointOf(sequence);
            if (c <= 0x9f || engine::isFormatCharacter(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
                shown += code;
            } else {
                shown += sequence;
            }
            i += length;
        }
    }
    return shown;
}

std::string shown(std::string_view text, bool utf8)
{
    return '"' + printable(text, utf8) + '"';
}

} // namespace ovel::cli
