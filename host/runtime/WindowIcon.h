// The window's icon: the handheld of the splash screen, drawn by code so that the program
// needs no picture file.
#pragma once

#include <cstdint>
#include <vector>

constexpr int WINDOW_ICON_SIZE = 32;

// WINDOW_ICON_SIZE x WINDOW_ICON_SIZE pixels, row by row, each alpha << 24 | RGB.
std::vector<uint32_t> DrawWindowIcon();
