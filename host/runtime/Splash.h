// The host's own start-up picture, shown until the first module presents a frame.
#pragma once

#include <cstdint>

// Draws the splash into a 240 x 320 RGB565 frame buffer (`pitch` pixels per row).
void DrawSplash(uint16_t* pixels, int pitch);
