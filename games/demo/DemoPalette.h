// The palette entries the demo draws with. The palette itself is STD.PAL of the system
// package, made from content/sources/palette.png, whose generator lists the same entries.
#pragma once

#include <cstdint>

namespace starcatch {

enum PaletteIndex : uint32_t {
    PAL_BLACK = 0,
    PAL_NAVY = 1,       // play field
    PAL_HUD = 2,        // title bar
    PAL_WHITE = 3,
    PAL_LIGHT_GREY = 4,
    PAL_GREY = 5,
    PAL_RED = 6,
    PAL_YELLOW = 7,
    PAL_STAR_DIM = 14,
    PAL_HUD_LINE = 15,
};

}  // namespace starcatch
