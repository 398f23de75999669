#pragma once

#include <cstdlib>
#include <memory>

// An answer of the X server as libxcb hands it over: one malloc'd block,
// freed when the holder goes.
struct FreeXcbReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;
