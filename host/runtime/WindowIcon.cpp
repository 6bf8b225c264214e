#include "WindowIcon.h"

#include <cstddef>

namespace {

constexpr uint32_t OPAQUE = 0xFF000000;

void Fill(std::vector<uint32_t>& icon, int x, int y, int w, int h, uint32_t rgb)
{
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) icon[std::size_t(row * WINDOW_ICON_SIZE + col)] = OPAQUE | rgb;
}

}  // namespace

std::vector<uint32_t> DrawWindowIcon()
{
    // Transparent around a light body with rounded corners, a screen glowing from blue to
    // cyan, the direction pad, the A, B and C buttons and start: the splash's handheld.
    std::vector<uint32_t> icon(std::size_t(WINDOW_ICON_SIZE * WINDOW_ICON_SIZE), 0);
    Fill(icon, 7, 1, 18, 30, 0xC8C8D2);
    Fill(icon, 6, 2, 20, 28, 0xC8C8D2);
    for (int y = 0; y < 14; ++y) Fill(icon, 9, 4 + y, 14, 1, uint32_t(40 + 6 * y) << 16 | uint32_t(120 + 6 * y) << 8 | 200);
    Fill(icon, 9, 22, 6, 2, 0x3C3C50);  // direction pad
    Fill(icon, 11, 20, 2, 6, 0x3C3C50);
    Fill(icon, 18, 20, 2, 2, 0xDC3C3C);  // A, B, C
    Fill(icon, 21, 22, 2, 2, 0xDC3C3C);
    Fill(icon, 18, 24, 2, 2, 0xDC3C3C);
    Fill(icon, 14, 27, 4, 1, 0x3C3C50);  // start
    return icon;
}
