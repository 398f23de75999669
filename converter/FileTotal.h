#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Adding up the sizes of files, as a file drop does.
namespace ovel::engine {

// The sum of the files' sizes in bytes. Each file is opened read-only (others
// may read and write it meanwhile), its size taken, and closed again. The
// first path that cannot be opened, a folder included, stops the sum with
// std::runtime_error carrying openFailureMessage().
std::int64_t fileSizeTotal(const std::vector<std::string> &paths);

// "Cannot open file "<full path>". <system text>", the system's text without
// trailing blanks, line breaks or full stops.
std::string openFailureMessage(std::string_view path, int errorNumber);

} // namespace ovel::engine
