// Text for the host's overlay: a built-in 5 x 7 font of capitals, digits and a few signs
// (the host's messages need no more, and no font file), drawn with a dark shadow one pixel
// down and right so that it reads on any picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Display.h"

namespace overlay_text {

constexpr int GLYPH_HEIGHT = 7;
constexpr int ADVANCE = 6;  // glyph width 5 and one column of space

// Width in pixels of the text, shadow included.
int Width(std::string_view text);

// Draws the text with its top-left corner at (x, y), clipped to the overlay. Lower-case
// letters are drawn as capitals and characters without a glyph as spaces.
void Draw(tavplat::DisplayOverlay& overlay, int x, int y, std::string_view text, uint16_t colour);

// Fills a rectangle of the overlay, clipped to it.
void Fill(tavplat::DisplayOverlay& overlay, int x, int y, int width, int height, uint16_t colour);

}  // namespace overlay_text
