// A loadable module giving the Qt-free command-line tool the file type name
// without linking Qt at start-up: the tool opens it only when asked.

#include "fileinfo/ShellType.h"

#include <algorithm>
#include <cstring>

// Writes the type name of path (bytes, any encoding), UTF-8 and null-terminated, into out (at most
// size bytes, cut at a character boundary). Returns the length written.
extern "C" __attribute__((visibility("default"))) std::size_t ovel_shell_type(const char *path, char *out,
                                                                             std::size_t size)
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    if (!path)
        return 0;
    const QByteArray name = ShellTypeName(std::filesystem::path(path)).toUtf8();
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(name.size()), size - 1);
    // Never end on half of a multi-byte character.
    while (length > 0 && length < static_cast<std::size_t>(name.size())
           && (static_cast<unsigned char>(name[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
        --length;
    std::memcpy(out, name.constData(), length);
    out[length] = 0;
    return length;
}
