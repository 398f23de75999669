#pragma once

#include "base/ComposedMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Adding up the sizes of files, as a file drop does.
namespace ovel::engine {

// The paths of a sum that could not be measured: one line each, in the
// order given, each as openFailure() words it. what() is all of them, one a
// line, as base::joinedLines() joins them.
class FileTotalError : public base::ComposedError
{
public:
    explicit FileTotalError(std::vector<base::ComposedMessage> lines);
    // Each line composed, in English.
    std::vector<std::string> messages() const;
};

// The sum of the files' sizes in bytes. Each path's type is looked up first
// (links followed); only a regular file is then opened read-only (others may
// read and write it meanwhile), its size taken, and closed again. A folder,
// a named pipe, a socket or a device is refused by its type and never
// opened, so that measuring has no side effect and cannot wait. Every path
// is looked at; when any fails, the whole sum is refused with
// FileTotalError. A total beyond 64 bits throws std::overflow_error.
std::int64_t fileSizeTotal(const std::vector<std::string> &paths);

// "Cannot open file "<full path>". <system text>", the system's text without
// trailing blanks, line breaks or full stops; openFailureMessage() composed.
base::ComposedMessage openFailure(std::string_view path, int errorNumber);
std::string openFailureMessage(std::string_view path, int errorNumber);

// The same for a path refused by its type: "Cannot open file "<full
// path>". Is a named pipe" (or a socket, a character device, a block
// device, as the system's "Is a directory" reads). mode is st_mode.
base::ComposedMessage notAFile(std::string_view path, unsigned mode);

} // namespace ovel::engine
