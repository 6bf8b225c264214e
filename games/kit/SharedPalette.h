// Named entries of the shared palette STD.PAL (content/sources/make_sources.py): the
// sixteen named colours, then a 6 x 6 x 6 colour cube, then 24 greys. Games draw with
// these indices directly, so their colours survive the palette fades unchanged.
#pragma once

#include <cstdint>

namespace tavkit::pal {

constexpr uint32_t BLACK = 0;
constexpr uint32_t NAVY = 1;
constexpr uint32_t BAR = 2;
constexpr uint32_t WHITE = 3;
constexpr uint32_t LIGHT = 4;
constexpr uint32_t GREY = 5;
constexpr uint32_t RED = 6;
constexpr uint32_t YELLOW = 7;
constexpr uint32_t ORANGE = 8;
constexpr uint32_t CYAN = 9;
constexpr uint32_t GREEN = 10;
constexpr uint32_t DARK_GREEN = 11;
constexpr uint32_t BLUE = 12;
constexpr uint32_t MAGENTA = 13;
constexpr uint32_t DIM = 14;
constexpr uint32_t LINE = 15;

// The colour cube entry with levels r, g, b in 0..5 (0, 51, 102, 153, 204, 255).
constexpr uint32_t Cube(int r, int g, int b)
{
    return uint32_t(16 + r * 36 + g * 6 + b);
}

}  // namespace tavkit::pal
