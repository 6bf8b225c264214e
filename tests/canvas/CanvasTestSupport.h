// Fixtures for the canvas tests: a screen device over plain memory with any description
// (guard bytes all round, so a write outside the screen shows), counted references,
// palettes and canvases filled with known indices.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "TAVPalette.h"
#include "TAVRef.h"
#include "TAVScrDevice.h"
#include "TAVStdCanvas.h"

namespace canvastest {


constexpr uint8_t kGuard = 0xA5;

// A screen of width x height pixels of `bits` bits laid out by the two pitches, in a
// buffer with guard bytes around every addressable pixel.
class MemoryScreen : public TAVScrDevice {
public:
    MemoryScreen(int width, int height, int bits, int xPitch, int yPitch, int valid = 1)
    {
        caps_ = TAVSCREENCAPS{};
        caps_.width = width;
        caps_.height = height;
        caps_.bitsPerPixel = bits;
        caps_.bytesPerPixel = (bits + 7) / 8;
        caps_.valid = valid;
        caps_.xPitch = xPitch;
        caps_.yPitch = yPitch;
        // The lowest and highest byte offsets of any pixel from pixel (0, 0).
        int64_t lo = 0, hi = 0;
        for (int64_t cx : {int64_t(0), int64_t(width - 1)})
            for (int64_t cy : {int64_t(0), int64_t(height - 1)}) {
                lo = std::min(lo, cx * xPitch + cy * yPitch);
                hi = std::max(hi, cx * xPitch + cy * yPitch);
            }
        origin_ = kMargin - lo;
        memory_.assign(size_t(hi - lo + caps_.bytesPerPixel + 2 * kMargin), kGuard);
    }

    uint32_t LockAddress(void** address) override
    {
        ++locks;
        *address = giveNull ? nullptr : memory_.data() + origin_;
        return 0;
    }
    uint32_t ReleaseAddress(void*) override
    {
        ++releases;
        return 0;
    }
    uint32_t GetScreenCaps(TAVSCREENCAPS* caps) override
    {
        *caps = caps_;
        return 0;
    }

    // Offset in Bytes() of pixel (x, y).
    int64_t Offset(int x, int y) const
    {
        return origin_ + int64_t(x) * caps_.xPitch + int64_t(y) * caps_.yPitch;
    }
    uint32_t Pixel(int x, int y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, memory_.data() + Offset(x, y), size_t(caps_.bytesPerPixel));
        return v;
    }
    void SetPixel(std::vector<uint8_t>& bytes, int x, int y, uint32_t v) const
    {
        std::memcpy(bytes.data() + Offset(x, y), &v, size_t(caps_.bytesPerPixel));
    }
    const std::vector<uint8_t>& Bytes() const { return memory_; }
    const TAVSCREENCAPS& Caps() const { return caps_; }
    void Fill(uint8_t v) { std::fill(memory_.begin(), memory_.end(), v); }

    int locks = 0;
    int releases = 0;
    bool giveNull = false;

private:
    static constexpr int64_t kMargin = 64;
    TAVSCREENCAPS caps_;
    std::vector<uint8_t> memory_;
    int64_t origin_ = 0;
};

// A palette holding `n` random colours (seeded), bits 24-31 random too.
inline TAVPalette* RandomPalette(unsigned seed, int n = 256)
{
    std::mt19937 rng(seed);
    TAVPalette* pal = TAVPalette::Create();
    pal->Realloc(n);
    for (int i = 0; i < n; ++i) pal->colors[i] = rng();
    return pal;
}

// A canvas of the given size and format whose pixels are random (seeded).
inline TAVStdCanvas* RandomCanvas(int width, int height, int format, unsigned seed)
{
    TAVStdCanvas* c = TAVStdCanvas::Create();
    c->Reset(width, height, format);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(c->LockData(0, y));
        for (int i = 0; i < width * c->bytesPerPixel; ++i) row[i] = uint8_t(rng());
    }
    return c;
}

// Native canvas pixel (x, y).
inline uint32_t CanvasPixel(TAVRowImage* img, int x, int y)
{
    uint32_t v = 0;
    std::memcpy(&v, img->LockData(x, y), size_t(img->bytesPerPixel));
    return v;
}

}  // namespace canvastest
