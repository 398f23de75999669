#pragma once

#include <array>
#include <cstdint>

// One size of the program's icon: size x size premultiplied ARGB pixels,
// row by row, rendered at build time from the program's SVG drawing.
struct IconPixels {
    int size;
    const std::uint32_t *pixels;
};

// Every size the window shows, smallest first (generated).
extern const std::array<IconPixels, OVEL_WINDOW_ICON_COUNT> ProgramIconPixels;
