// What a filler reads from the rasterizer: the target, the z-buffer, the tables, the
// texture and the rectangle its pixels must stay in. The rasterizer fills one of these
// per draw call from the objects it holds, after checking that every pointer here
// covers what the fillers may address:
//   - every pixel (x, y) of the clip rectangle is a pixel of the target and, when a
//     z-buffer is present, has a z cell;
//   - the light table has 256 rows of 256 levels, the effect row 256 entries;
//   - the texture holds 2^n x 2^n texels of one byte with rows 2^n bytes apart, where
//     uMask, vMask and the shifts are those of a 2^n-texel side;
//   - the depth-to-w table has kDepthToWSize entries.
// Fillers whose inputs are missing are never called.
#pragma once

#include <cstdint>

namespace tavraster {

// Entries of the depth-to-w table: one per 16 depth steps and one that repeats the last.
constexpr int kDepthToWSize = 4096 + 1;

struct FillContext {
    uint8_t* pixels = nullptr; // target pixel (0, 0)
    int64_t pitch = 0;         // bytes from one target row to the next

    uint32_t* zcells = nullptr; // first cell of the z-buffer
    int64_t zpitch = 0;         // cells from one z-buffer row to the next
    int32_t zx = 0, zy = 0;     // z-buffer cell of target pixel (x, y) is (x + zx, y + zy)

    uint32_t zbase = 0;
    uint32_t colorKey = 0;

    const uint8_t* light = nullptr;  // entry colour * 256 + level
    const uint8_t* effect = nullptr; // row 0 of the effect table
    const uint8_t* texels = nullptr;
    uint32_t uShift = 26, vShift = 26, uMask = 0, vMask = 0;
    const int32_t* depthToW = nullptr;

    // Inclusive clip rectangle in target pixels.
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    uint8_t* Row(int32_t y) const { return pixels + int64_t(y) * pitch; }
    uint32_t* ZCell(int32_t x, int32_t y) const {
        return zcells + int64_t(y + zy) * zpitch + (x + zx);
    }
    uint8_t Texel(uint32_t u, uint32_t v) const {
        return texels[((u >> uShift) & uMask) + ((v >> vShift) & vMask)];
    }
};

} // namespace tavraster
