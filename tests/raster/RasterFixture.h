// A rasterizer drawing into a small 8-bit canvas with a palette, the identity light table
// of Reset(8) (so a solid pixel shows the light level of its colour word) and the whole
// canvas as viewport; helpers to build vertices and read pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineRef.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVPalette.h"
#include "TAVStdCanvas.h"

namespace rastertest {

struct RasterFixture {
    static constexpr int kW = 32, kH = 24;
    tavtest::Ref<TAVStdCanvas> canvas{TAVStdCanvas::Create()};
    tavtest::Ref<TAVFXRaster8S> raster{TAVFXRaster8S::Create()};

    RasterFixture(int w = kW, int h = kH) {
        canvas->Reset(w, h, 8);
        TAVPalette* pal = TAVPalette::Create();
        canvas->SetPal(pal);
        pal->Release();
        Fill(0);
        raster->SetRastTarget(canvas.get());
        raster->Reset(8);
        raster->SetViewport(0, 0, w, h, 0, 65535);
        raster->BeginRast();
    }

    void Fill(uint8_t value) {
        for (int y = 0; y < canvas->height; ++y)
            for (int x = 0; x < canvas->width; ++x)
                *Pixel(x, y) = value;
    }
    uint8_t* Pixel(int x, int y) { return static_cast<uint8_t*>(canvas->LockData(x, y)); }
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> p;
        for (int y = 0; y < canvas->height; ++y)
            for (int x = 0; x < canvas->width; ++x)
                p.push_back(*Pixel(x, y));
        return p;
    }
    int Count(uint8_t value) {
        int n = 0;
        for (uint8_t p : Pixels())
            n += p == value;
        return n;
    }

    // Draws a list of screen vertices.
    int DrawTL(std::vector<TAVFXTLVERTEX> v, std::vector<WORD> idx) {
        return raster->DrawIndexedVertexes(TAVFXVT_TLVERTEX, v.data(), int(v.size()), idx.data(),
                                           int(idx.size()), 0);
    }
};

// A screen vertex with the light level `level` (and palette index 1).
inline TAVFXTLVERTEX TL(int x, int y, int level = 200, int z = 1000) {
    TAVFXTLVERTEX v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = 65536;
    v.color = uint32_t(level) << 8 | 1;
    return v;
}

} // namespace rastertest
