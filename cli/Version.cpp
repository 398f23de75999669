#include "Command.h"

namespace ovel::cli {

// Set by the build from the project's version.
std::string versionText()
{
    return OVEL_VERSION;
}

} // namespace ovel::cli
