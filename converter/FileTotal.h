#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Adding up the sizes of files, as a file drop does.
namespace ovel::engine {

// The paths of a sum that could not be measured: one message each, in the
// order given, each as openFailureMessage() words it. what() is all of
// them, one a line, every line but the last already ending in a full stop,
// so that a box that adds the last one shows them alike.
class FileTotalError : public std::runtime_error
{
public:
    explicit FileTotalError(std::vector<std::string> messages);
    const std::vector<std::string> &messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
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
// trailing blanks, line breaks or full stops.
std::string openFailureMessage(std::string_view path, int errorNumber);

// The same for a path refused by its type: "Cannot open file "<full
// path>". Is a named pipe" (or a socket, a character device, a block
// device, as the system's "Is a directory" reads). mode is st_mode.
std::string notAFileMessage(std::string_view path, unsigned mode);

} // namespace ovel::engine
