#pragma once

#include <string>

// Messages to the person using the program, in the error box and from
// `ovel`, follow one rule for their last character. No Qt.
namespace ovel::base {

// The message (UTF-8) with a full stop added unless its last byte already
// sorts at or before "." (so "!", ")", "," and "." stay as they are), or the
// message is empty. A last non-ASCII character always gets one. Never
// throws, except std::bad_alloc.
std::string withFullStop(std::string message);

} // namespace ovel::base
