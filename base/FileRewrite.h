#pragma once

#include "base/ComposedMessage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A small file rewritten whole or not at all, by savers that take turns, and
// read back within a bound. No Qt.
namespace ovel::base {

// A rewrite refused because another saver held the folder too long; worth
// trying again later, unlike other failures.
class FolderBusy : public ComposedError
{
public:
    using ComposedError::ComposedError;
};

// The whole file, or nothing when it is missing, cannot be read, is not a
// plain file (a link is followed) or is larger than maxSize. Opened
// non-blocking: a named pipe must not hang the caller.
std::optional<std::string> readSmallFile(const std::filesystem::path &file, std::uintmax_t maxSize);

// Replaces the file's text with rewrite(its old text), the old text being
// empty for a missing file, so that the file is whole or not at all:
// - Savers take turns on the file's folder (a lock on the folder itself,
//   held from the read to the rename), so two saves at once both succeed and
//   the file ends up as one of them left it, with nothing of either lost.
//   A change another program makes meanwhile is read again and kept: rewrite
//   may be called more than once.
// - The new text goes to a temporary file beside the file (beside the final
//   target when the file is a symbolic link, which stays a link) that is
//   then renamed over it with the old owner, group and permission bits.
//   Temporary files that interrupted saves left beside it are removed first.
// - A file with more than one hard link, or one beside which no temporary
//   file can be made (a folder the user may not write, a name with no room
//   for the temporary suffix), is written in place instead, so that every
//   link sees the new text; at every step it reads as the old text or the
//   new one, followed only by blank lines (in UTF-16 for a text that starts
//   with a UTF-16 byte-order mark).
// The file is left alone, and the call fails, when it is not a plain file,
// cannot be read, is larger than maxSize or would become so, its permission
// bits forbid writing (for the superuser too: no write bit at all), or its
// folder is missing; no folder is ever created.
// A failure throws ComposedError("Unable to write to <absolute path>"), as
// FolderBusy when another saver kept the folder past lockWait; what rewrite
// throws passes through with the file untouched.
void rewriteFile(const std::filesystem::path &file, const std::function<std::string(std::string_view)> &rewrite,
                 std::uintmax_t maxSize, std::chrono::milliseconds lockWait);

// Whether name is one of the temporary files rewriteFile makes for a file
// called fileName.
bool isTemporaryName(std::string_view name, std::string_view fileName);

} // namespace ovel::base
