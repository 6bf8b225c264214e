// Integer geometry records passed between the canvas, controls and menus.
#pragma once

#include <cstdint>

struct TAVPoint {
    int32_t x;
    int32_t y;
};

// Right and bottom are inclusive coordinates.
struct TAVRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
