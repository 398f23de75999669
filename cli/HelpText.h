#pragma once

#include <string>

namespace ovel::cli {

// `ovel --help`'s text: every form of the command, with examples.
std::string helpText();

} // namespace ovel::cli
