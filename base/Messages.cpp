/*
 * Ends a message according to its last byte, compared unsigned so that non-ASCII counts as high.
 */
#include "base/Messages.h"

namespace ovel::base {

std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace ovel::base
