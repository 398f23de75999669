/*
 * Raises the process's soft descriptor limit to a needed count, with one read and at most one
 * write of RLIMIT_NOFILE.
 */
#include "base/OpenFilesLimit.h"

#include <sys/resource.h>

namespace ovel::base {

std::optional<std::uint64_t> ensureOpenFiles(std::uint64_t needed)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return std::nullopt;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
        return std::uint64_t(limit.rlim_cur);
    // Kept because limit is overwritten next, while a failed setrlimit leaves the old value in
    // force.
    const rlim_t current = limit.rlim_cur;
    limit.rlim_cur = rlim_t(needed);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::uint64_t(current);
    return std::nullopt;
}

} // namespace ovel::base
