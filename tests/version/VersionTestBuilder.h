/*
 * Turns a tree of nodes into little-endian bytes. The helpers in the second half make ready nodes
 * for strings, tables and translations, root() puts them under the top node, and serialize()
 * passes that tree to write(). For each node write() emits three 16-bit header words, the
 * zero-terminated key, padding, the value and then the children by recursion. One buffer holds the
 * whole tree, because alignment is counted from its first byte.
 */
#pragma once

// Writes VS_VERSIONINFO trees for the tests, independently of the writer the
// build uses, so that a fault in one is not hidden by the same fault in the
// other. Lengths can be overridden to make lying structures.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vtest {

using Bytes = std::vector<unsigned char>;

struct Node
{
    std::u16string key;
    Bytes value;
    // Decides both the type word and the unit of the value length: 16-bit characters for text,
    // bytes otherwise.
    bool isText = false;
    std::vector<Node> children;
    // The overrides change only the number in the header; the bytes laid out stay the same.
    std::optional<std::uint16_t> lengthOverride;
    std::optional<std::uint16_t> valueLengthOverride;
};

inline void put16(Bytes &out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void put32(Bytes &out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline void pad(Bytes &out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Alignment is relative to the start of out, which is where the resource
// begins.
inline void write(Bytes &out, const Node &node)
{
    // Padding goes in before start is taken, so the gap between two siblings counts in their
    // parent's length and not in either sibling's.
    pad(out);
    const std::size_t start = out.size();
    // Holds the place of the length, which is known only once the children are written.
    put16(out, 0);
    const std::uint16_t valueLength =
        static_cast<std::uint16_t>(node.isText ? node.value.size() / 2 : node.value.size());
    put16(out, node.valueLengthOverride.value_or(valueLength));
    put16(out, node.isText ? 1 : 0);
    for (char16_t c : node.key)
        put16(out, static_cast<std::uint16_t>(c));
    put16(out, 0);
    // The top node's key has 15 characters: 6 bytes of header, 30 of key and 2 of terminator make
    // 38, so its value starts at 40.
    pad(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node &child : node.children)
        write(out, child);
    // The field has 16 bits, so it is true only for nodes under 65536 bytes.
    const auto length = node.lengthOverride.value_or(static_cast<std::uint16_t>(out.size() - start));
    out[start] = static_cast<unsigned char>(length & 0xFF);
    out[start + 1] = static_cast<unsigned char>(length >> 8);
}

inline Bytes serialize(const Node &root)
{
    Bytes out;
    write(out, root);
    return out;
}

inline Bytes utf16z(std::u16string_view text)
{
    Bytes out;
    for (char16_t c : text)
        put16(out, static_cast<std::uint16_t>(c));
    put16(out, 0);
    return out;
}

// The terminator is part of the value: a four-letter text takes 10 bytes and has length 5.
inline Node text(std::u16string key, std::u16string_view value)
{
    return Node{std::move(key), utf16z(value), true, {}, {}, {}};
}

inline Node table(std::u16string key, std::vector<Node> strings)
{
    return Node{std::move(key), {}, true, std::move(strings), {}, {}};
}

inline Node stringFileInfo(std::vector<Node> tables)
{
    return Node{u"StringFileInfo", {}, true, std::move(tables), {}, {}};
}

inline Node varFileInfo(std::vector<std::pair<std::uint16_t, std::uint16_t>> translations)
{
    Bytes value;
    for (auto [language, codePage] : translations) {
        put16(value, language);
        put16(value, codePage);
    }
    Node translation{u"Translation", std::move(value), false, {}, {}, {}};
    return Node{u"VarFileInfo", {}, true, {std::move(translation)}, {}, {}};
}

struct Fixed
{
    std::uint32_t flags = 0;
    std::uint32_t mask = 0x3F;
    std::uint32_t type = 1;
    std::uint32_t subtype = 0;
    std::uint32_t signature = 0xFEEF04BD;
};

inline Bytes fixedInfo(const Fixed &f)
{
    Bytes out;
    // Thirteen words, 52 bytes in all. The order here is the layout, and mask comes before flags,
    // unlike in Fixed.
    for (std::uint32_t v : {f.signature, 0x00010000u, 0x00010002u, 0x00030004u, 0x00010002u, 0x00030004u, f.mask,
                            f.flags, 0x00040004u, f.type, f.subtype, 0u, 0u})
        put32(out, v);
    return out;
}

inline Node root(const Fixed &fixed, std::vector<Node> children)
{
    return Node{u"VS_VERSION_INFO", fixedInfo(fixed), false, std::move(children), {}, {}};
}

} // namespace vtest
