/*
 * Converts between UTF-16 bytes and UTF-8, one character at a time. Decoding joins surrogate pairs
 * before appendUtf8 writes them. Encoding reads sequences with framedUtf8Sequence, which lets lone
 * surrogates through, so units kept by the one come back from the other.
 */
#include "base/Utf16.h"

#include "base/Utf8.h"

#include <cstdint>

namespace ovel::base {

namespace {

constexpr bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

} // namespace

std::string utf16ToUtf8(std::string_view bytes, ByteOrder order, UnpairedSurrogate unpaired)
{
    const auto unit = [&](std::size_t i) {
        const auto a = std::uint8_t(bytes[2 * i]), b = std::uint8_t(bytes[2 * i + 1]);
        return order == ByteOrder::Little ? std::uint32_t(a | b << 8) : std::uint32_t(b | a << 8);
    };
    const std::size_t units = bytes.size() / 2;
    std::string out;
    // A first guess, not a bound: a single unit from 0x800 up takes three bytes, and the string
    // then grows.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t c = unit(i);
        if (isHighSurrogate(c) && i + 1 < units && isLowSurrogate(unit(i + 1))) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (unpaired == UnpairedSurrogate::Replace && (isHighSurrogate(c) || isLowSurrogate(c))) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToUtf16(std::string_view utf8, ByteOrder order)
{
    std::string out;
    // Enough for any input: ASCII doubles, and a four-byte sequence gives four bytes.
    out.reserve(utf8.size() * 2);
    const auto put = [&](std::uint32_t u) {
        const char lo = char(u & 0xFF), hi = char(u >> 8);
        out += order == ByteOrder::Little ? lo : hi;
        out += order == ByteOrder::Little ? hi : lo;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        // Overlong forms and surrogates pass: they are what utf16ToUtf8
        // made of units that were there.
        const Utf8Sequence sequence = framedUtf8Sequence(utf8.substr(i));
        const std::uint32_t c = sequence.value;
        if (sequence.length == 0 || c > 0x10FFFF) {
            put(0xFFFD);
            // Only one byte is skipped, so the next is tried as a lead itself: a cut-off E2 82
            // gives two U+FFFD.
            ++i;
            continue;
        }
        i += sequence.length;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

} // namespace ovel::base
