/*
 * Turns getenv's null for an unset variable into an empty view, since string_view cannot take
 * null.
 */
#include "base/Environment.h"

#include <cstdlib>

namespace ovel::base {

std::string_view environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace ovel::base
