// Fixtures for the palette, blend table and raw image tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "TAVImage.h"
#include "TAVPalette.h"
#include "TAVRef.h"

namespace imgtest {


// A palette holding exactly `colors`.
inline TAVPalette* MakePalette(const std::vector<uint32_t>& colors)
{
    TAVPalette* pal = TAVPalette::Create();
    pal->Realloc(int(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i) pal->colors[i] = colors[i];
    return pal;
}

// 256 random colours; `distinct` of them drawn at random and the rest copies of earlier
// entries, so that ties between equal entries are exercised.
inline std::vector<uint32_t> RandomColors(unsigned seed, int distinct = 256)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> colors;
    for (int i = 0; i < 256; ++i)
        colors.push_back(i < distinct ? rng() & 0xFFFFFF : colors[rng() % size_t(distinct)]);
    return colors;
}

// An image of the given format whose pixel (x, y) holds native value f(x, y).
template <typename F>
TAVRowImage* MakeImage(int w, int h, int format, F f)
{
    TAVRowImage* img = TAVRowImage::Create();
    img->Reset(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            void* at = img->LockData(x, y);
            uint32_t v = f(x, y);
            switch (img->bytesPerPixel) {
            case 1: *static_cast<uint8_t*>(at) = uint8_t(v); break;
            case 2: *static_cast<uint16_t*>(at) = uint16_t(v); break;
            case 4: *static_cast<uint32_t*>(at) = v; break;
            }
        }
    return img;
}

// Native value of pixel (x, y).
inline uint32_t At(TAVRowImage* img, int x, int y)
{
    const void* p = img->LockData(x, y);
    switch (img->bytesPerPixel) {
    case 1: return *static_cast<const uint8_t*>(p);
    case 2: return *static_cast<const uint16_t*>(p);
    default: return *static_cast<const uint32_t*>(p);
    }
}

// All pixels row by row as native values.
inline std::vector<uint32_t> Pixels(TAVRowImage* img)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) out.push_back(At(img, x, y));
    return out;
}

}  // namespace imgtest
