#include "Splash.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

uint16_t Rgb565(int r, int g, int b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void FillRect(uint16_t* pixels, int pitch, int x, int y, int w, int h, uint16_t c)
{
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) pixels[row * pitch + col] = c;
}

}  // namespace

void DrawSplash(uint16_t* pixels, int pitch)
{
    // A night-blue gradient with a stylised handheld in the middle: a body, a screen
    // glowing in the system's colours, and the eight buttons.
    for (int y = 0; y < kHeight; ++y) {
        uint16_t c = Rgb565(8 + y / 16, 12 + y / 8, 48 + y / 3);
        for (int x = 0; x < kWidth; ++x) pixels[y * pitch + x] = c;
    }
    const uint16_t body = Rgb565(200, 200, 210), shade = Rgb565(120, 120, 140);
    FillRect(pixels, pitch, 60, 70, 120, 180, shade);
    FillRect(pixels, pitch, 56, 66, 120, 180, body);
    for (int y = 0; y < 90; ++y) {
        uint16_t glow = Rgb565(40 + y, 120 + y, 200);
        FillRect(pixels, pitch, 72, 80 + y, 88, 1, glow);
    }
    const uint16_t button = Rgb565(220, 60, 60), pad = Rgb565(60, 60, 80);
    FillRect(pixels, pitch, 78, 200, 24, 8, pad);   // direction pad
    FillRect(pixels, pitch, 86, 192, 8, 24, pad);
    FillRect(pixels, pitch, 124, 194, 10, 10, button);  // A, B, C
    FillRect(pixels, pitch, 138, 202, 10, 10, button);
    FillRect(pixels, pitch, 124, 210, 10, 10, button);
    FillRect(pixels, pitch, 106, 232, 20, 5, pad);      // start
}
