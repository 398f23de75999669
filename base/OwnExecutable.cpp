/*
 * Reads the kernel's link through the error_code overload, so a failure raises no
 * filesystem_error.
 */
#include "base/OwnExecutable.h"

#include <system_error>

namespace ovel::base {

std::filesystem::path ownExecutable()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

} // namespace ovel::base
