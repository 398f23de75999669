#pragma once

#include <filesystem>

// Where the running program's own executable lies. No Qt.
namespace ovel::base {

// The executable as the kernel names it (the target of /proc/self/exe),
// bytes untouched, whatever they are; an empty path when that cannot be read.
// Never throws, except std::bad_alloc.
std::filesystem::path ownExecutable();

} // namespace ovel::base
