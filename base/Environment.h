#pragma once

#include <string_view>

// The process's environment, read as bytes. No Qt.
namespace ovel::base {

// The value of the environment variable name: empty when it is unset (or set
// to nothing). The view stays valid until the environment changes. Never
// throws.
std::string_view environmentValue(const char *name);

} // namespace ovel::base
