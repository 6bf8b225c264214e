// Pixel format numbers and the conversions between RGB colour words and native pixel
// values shared by the palette, the raw and run-length images and the canvas.
//
// An RGB colour word holds red in bits 16-23, green in 8-15 and blue in 0-7; bits 24-31
// are ignored by every colour computation.
#pragma once

#include "TAVTypes.h"

enum {
    TAVFMT_INDEX8 = 8,   // palette index, 1 byte per pixel
    TAVFMT_RGB444 = 12,  // 16-bit word 0x0RGB
    TAVFMT_RGB555 = 15,  // 16-bit word, red bits 10-14, green 5-9, blue 0-4
    TAVFMT_RGB565 = 16,  // 16-bit word, red bits 11-15, green 5-10, blue 0-4
    TAVFMT_RGB32 = 32,   // the RGB colour word itself
};

constexpr int tavRed(uint32_t rgb) { return int((rgb >> 16) & 0xFF); }
constexpr int tavGreen(uint32_t rgb) { return int((rgb >> 8) & 0xFF); }
constexpr int tavBlue(uint32_t rgb) { return int(rgb & 0xFF); }
constexpr uint32_t tavRgb(int r, int g, int b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Bytes per pixel of a format: 1, 2 or 4, and 0 for an unsupported format.
constexpr int tavBytesPerPixel(int format)
{
    switch (format) {
    case TAVFMT_INDEX8: return 1;
    case TAVFMT_RGB444:
    case TAVFMT_RGB555:
    case TAVFMT_RGB565: return 2;
    case TAVFMT_RGB32: return 4;
    default: return 0;
    }
}

// True for the three 16-bit word formats.
constexpr bool tavIsWordFormat(int format)
{
    return format == TAVFMT_RGB444 || format == TAVFMT_RGB555 || format == TAVFMT_RGB565;
}

// The 16-bit word of a colour in format 12, 15 or 16 (the upper bits of each channel are
// kept); 0 for any other format.
constexpr uint16_t tavRgbToWord(uint32_t rgb, int format)
{
    int r = tavRed(rgb), g = tavGreen(rgb), b = tavBlue(rgb);
    switch (format) {
    case TAVFMT_RGB444: return uint16_t((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    case TAVFMT_RGB555: return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case TAVFMT_RGB565: return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    default: return 0;
    }
}

// The colour word of a 16-bit pixel in format 12, 15 or 16: the channel bits are placed at
// the top of each channel byte (low bits zero, not replicated) and bits 24-31 are set.
// 0 for any other format.
constexpr uint32_t tavWordToRgb(uint16_t v, int format)
{
    switch (format) {
    case TAVFMT_RGB444:
        return 0xFF000000u | uint32_t((v >> 8) & 0xF) << 20 | uint32_t((v >> 4) & 0xF) << 12 |
               uint32_t(v & 0xF) << 4;
    case TAVFMT_RGB555:
        return 0xFF000000u | uint32_t((v >> 10) & 0x1F) << 19 | uint32_t((v >> 5) & 0x1F) << 11 |
               uint32_t(v & 0x1F) << 3;
    case TAVFMT_RGB565:
        return 0xFF000000u | uint32_t((v >> 11) & 0x1F) << 19 | uint32_t((v >> 5) & 0x3F) << 10 |
               uint32_t(v & 0x1F) << 3;
    default: return 0;
    }
}

// Grey level of a colour for 8-bit images without a palette: (B + 2G + R) / 4.
constexpr int tavGreyLevel(uint32_t rgb)
{
    return (tavBlue(rgb) + 2 * tavGreen(rgb) + tavRed(rgb)) >> 2;
}

// The colour word of grey level v as an 8-bit image without a palette shows it.
constexpr uint32_t tavGreyToRgb(int v)
{
    return 0xFF000000u | uint32_t(v & 0xFF) * 0x010101u;
}
