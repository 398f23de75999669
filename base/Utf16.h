#pragma once

#include <string>
#include <string_view>

// UTF-16, decoded into UTF-8 and encoded back in one place. The callers
// differ only in what an unpaired surrogate becomes: a settings file keeps
// it, so that the file goes back to the very same units; a text that is only
// shown replaces it.
namespace ovel::base {

enum class ByteOrder { Little, Big };
enum class UnpairedSurrogate { Keep, Replace };

// The UTF-16 units of bytes as UTF-8. A surrogate pair is one character; an
// unpaired surrogate is kept as the three bytes of its own form or replaced
// by U+FFFD; NUL units are characters like any other; an odd last byte is no
// unit and is left out.
std::string utf16ToUtf8(std::string_view bytes, ByteOrder order, UnpairedSurrogate unpaired);

// UTF-8 as UTF-16 units, without a byte-order mark: the inverse of
// utf16ToUtf8 with UnpairedSurrogate::Keep, surrogate forms and overlong
// forms included. A byte that starts no sequence becomes U+FFFD.
std::string utf8ToUtf16(std::string_view utf8, ByteOrder order);

} // namespace ovel::base
