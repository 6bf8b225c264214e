// Drives the rasterizer with arbitrary input, on the span kernel of a chosen level: a
// random state set (shading, mapping, key, lighting with arbitrary lights, environment
// mapping, culling, z states, sorting, z base), viewport, z-buffer (none, the canvas's,
// viewport- or target-sized), texture (any order, or one the fillers cannot use), light
// and effect tables (full or short), world, view and projection matrices, and then
// DrawIndexedVertexes of arbitrary vertices and indices of each vertex type, lines and
// textured rectangles on a small canvas.
//
// Beyond sanitizer reports (the canvas, z-buffer, texture, tables and the caller's
// arrays are heap blocks of their exact size) it checks that nothing is written outside
// the viewport's part of the canvas (row padding included) and that no scratch buffer is
// written past its end: every other pool buffer is taken first and filled with a pattern
// that must survive, so that each buffer the rasterizer gets is followed by one of them.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TAVBlendTable8.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVFxTexture.h"
#include "TAVPalette.h"
#include "TAVRef.h"
#include "TAVStdCanvas.h"
#include "platform/SimdKernels.h"

namespace {

constexpr int kW = 22, kH = 17; // 22 pixels in rows of 24 bytes
constexpr uint8_t kPattern = 0x5A;

TAVFXMATRIX MatrixFrom(FuzzedDataProvider& in, int choice) {
    switch (choice) {
    case 0:
        return tavIdentityMatrix();
    case 1:
        return tavProjectMatrix(102944, 65536, 65536, 100 * 65536);
    case 2:
        return tavProjectMatrix(in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                                in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>());
    case 3: {
        TAVFXMATRIX m = tavTranslateMatrix(0, 0, in.ConsumeIntegralInRange(-20, 20) * 65536);
        tavRotYR(in.ConsumeIntegral<int16_t>(), m);
        return m;
    }
    default: {
        TAVFXMATRIX m{};
        for (int& v : m.m)
            v = in.ConsumeIntegral<int32_t>();
        return m;
    }
    }
}

// Takes the pool buffers of the given slots and fills them with the pattern.
void Reserve(TAVFXRaster8S* r, bool vertex, const std::vector<int>& slots) {
    for (int s : slots) {
        if (vertex) {
            r->vertexPoolInUse[s] = 1;
            std::memset(r->vertexPool[s], kPattern, TAVFXRaster8S::VERTEX_POOL_BYTES);
        } else {
            r->indexPoolInUse[s] = 1;
            std::memset(r->indexPool[s], kPattern, TAVFXRaster8S::INDEX_POOL_BYTES);
        }
    }
}

void CheckAndRelease(TAVFXRaster8S* r, bool vertex, const std::vector<int>& slots) {
    for (int s : slots) {
        const uint8_t* b = vertex ? r->vertexPool[s] : r->indexPool[s];
        const int n = vertex ? TAVFXRaster8S::VERTEX_POOL_BYTES : TAVFXRaster8S::INDEX_POOL_BYTES;
        for (int i = 0; i < n; ++i)
            if (b[i] != kPattern) abort();
        (vertex ? r->vertexPoolInUse[s] : r->indexPoolInUse[s]) = 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The span kernels of every level this processor runs take turns.
    tavplat::SetSimdCap(
        tavplat::SimdLevel(in.ConsumeIntegralInRange(0, tavplat::SIMD_LEVEL_COUNT - 1)));
    TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
    canvas.get()->Reset(kW, kH, 8);
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    canvas.get()->SetPal(pal.get());
    TAVRef<TAVFXRaster8S> raster(TAVFXRaster8S::Create());
    TAVFXRaster8S* r = raster.get();

    const int zMode = in.ConsumeIntegralInRange(0, 3);
    if (zMode == 1) canvas.get()->CreateSubImage(1);
    r->SetRastTarget(canvas.get());
    const int lightMode = in.ConsumeIntegralInRange(0, 2);
    if (lightMode == 0) {
        r->Reset(8);
    } else {
        TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
        t.get()->SetTableSize(lightMode == 1 ? 256 : 10);
        std::memset(t.get()->table, 7, size_t(t.get()->numRows) * 256);
        r->SetLightPal(t.get());
    }
    if (in.ConsumeBool()) {
        TAVRef<TAVBlendTable8> fx(TAVBlendTable8::Create());
        fx.get()->SetTableSize(in.ConsumeIntegralInRange(0, 2));
        if (fx.get()->table) std::memset(fx.get()->table, 9, size_t(fx.get()->numRows) * 256);
        r->SetFxPal(fx.get());
    }

    const int vx = in.ConsumeIntegralInRange(-8, 30), vy = in.ConsumeIntegralInRange(-8, 30);
    const int vw = in.ConsumeIntegralInRange(-2, 40), vh = in.ConsumeIntegralInRange(-2, 40);
    r->SetViewport(vx, vy, vw, vh, in.ConsumeIntegralInRange(-100, 70000),
                   in.ConsumeIntegralInRange(-100, 70000));
    if (zMode >= 2) r->CreateZBuffer(zMode == 2);
    // The viewport may move after a viewport-sized z-buffer was made.
    if (in.ConsumeBool())
        r->SetViewport(in.ConsumeIntegralInRange(-8, 30), in.ConsumeIntegralInRange(-8, 30),
                       in.ConsumeIntegralInRange(-2, 40), in.ConsumeIntegralInRange(-2, 40), 0,
                       65535);

    const int texMode = in.ConsumeIntegralInRange(0, 3);
    TAVRef<TAVFxTexture> tex(texMode ? TAVFxTexture::Create() : nullptr);
    if (tex.get()) {
        const int side =
            texMode == 3 ? in.ConsumeIntegralInRange(1, 20) : 1 << in.ConsumeIntegralInRange(0, 6);
        tex.get()->Reset(side, texMode == 3 ? in.ConsumeIntegralInRange(1, 20) : side,
                     texMode == 2 ? 32 : 8);
        if (tex.get()->pixels)
            std::memset(tex.get()->pixels, 3, size_t(tex.get()->pitch) * size_t(tex.get()->height));
        r->SetTexture(tex.get());
    }

    const DWORD states[] = {TAVFXRS_PERSPECTIVE,    TAVFXRS_SHADEMODE, TAVFXRS_COLORKEY,
                            TAVFXRS_COLORKEYENABLE, TAVFXRS_LIGHTING,  TAVFXRS_AMBIENT,
                            TAVFXRS_UNLITCOLOR,     TAVFXRS_ENVMAP,    TAVFXRS_CULLMODE,
                            TAVFXRS_ZENABLE,        TAVFXRS_SORT,      TAVFXRS_ZWRITE,
                            TAVFXRS_ZREAD,          TAVFXRS_W2ZTABLE,  TAVFXRS_ZBASE};
    for (DWORD id : states)
        if (in.ConsumeBool())
            r->SetRasterState(id, in.ConsumeBool() ? in.ConsumeIntegralInRange<DWORD>(0, 4)
                                                   : in.ConsumeIntegral<DWORD>());
    for (int slot = 0; slot < 8; ++slot)
        if (in.ConsumeBool()) {
            TAVSOFTLIGHT l;
            l.type = in.ConsumeBool() ? 1 : 3;
            for (int32_t* w : {&l.dx, &l.dy, &l.dz, &l.px, &l.py, &l.pz, &l.range, &l.intensity})
                *w = in.ConsumeIntegral<int32_t>();
            r->SetLight(slot, &l);
        }
    for (DWORD which = 0; which < 3; ++which) {
        TAVFXMATRIX m = MatrixFrom(in, in.ConsumeIntegralInRange(0, 4));
        r->SetMatrix(which, m);
    }

    const DWORD type = in.ConsumeIntegralInRange<DWORD>(0, 3);
    const int count = in.ConsumeIntegralInRange(0, 1200);
    const int indexCount = in.ConsumeIntegralInRange(0, 3000);
    const int lines = in.ConsumeIntegralInRange(0, 3);
    const int rects = in.ConsumeIntegralInRange(0, 3);
    const bool screenish = in.ConsumeBool(); // screen vertices mostly near the canvas
    std::vector<int32_t> vertices(size_t(count) * 8);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const size_t word = i % 8;
        if (screenish && type == TAVFXVT_TLVERTEX && word < 2)
            vertices[i] = in.ConsumeIntegralInRange(-30, 60);
        else if (screenish && word < 3)
            vertices[i] = in.ConsumeIntegralInRange(-5 << 16, 5 << 16);
        else
            vertices[i] = in.ConsumeIntegral<int32_t>();
    }
    std::vector<WORD> indices(static_cast<size_t>(indexCount));
    for (WORD& i : indices)
        i = in.ConsumeBool() ? in.ConsumeIntegralInRange<WORD>(0, WORD(std::max(count - 1, 0)))
                             : in.ConsumeIntegral<WORD>();

    // Outside the viewport's part of the canvas nothing may change.
    std::vector<uint8_t> before(canvas.get()->pixels, canvas.get()->pixels + size_t(canvas.get()->pitch) * kH);
    const int64_t x0 = std::max(r->vpX0, 0), y0 = std::max(r->vpY0, 0);
    const int64_t x1 = std::min(r->vpX1, kW - 1), y1 = std::min(r->vpY1, kH - 1);

    // Every buffer the rasterizer gets is followed by a reserved one: it gets vertex
    // buffers 0, 2, 4 (the last followed by index buffer 0) and index buffers 1, 3, 5, 7.
    const std::vector<int> vertexGuards = {1, 3}, indexGuards = {0, 2, 4, 6, 8};
    Reserve(r, true, vertexGuards);
    Reserve(r, false, indexGuards);
    r->DrawIndexedVertexes(type, vertices.data(), count, indices.data(), indexCount, 0);
    CheckAndRelease(r, true, vertexGuards);
    CheckAndRelease(r, false, indexGuards);

    for (int i = 0; i < lines; ++i) {
        TAVFXVECTOR a{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                      in.ConsumeIntegral<int32_t>()};
        TAVFXVECTOR b{in.ConsumeIntegralInRange(-40, 60), in.ConsumeIntegralInRange(-40, 60),
                      in.ConsumeIntegral<int32_t>()};
        r->RastLine(&a, &b, in.ConsumeIntegral<int>());
    }
    for (int i = 0; i < rects; ++i) {
        TAVFXVECTOR p{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                      in.ConsumeIntegral<int32_t>()};
        int a[6];
        for (int& v : a)
            v = in.ConsumeIntegral<int32_t>();
        const DWORD fx = in.ConsumeIntegralInRange<DWORD>(0, 2);
        if (in.ConsumeBool())
            r->BurstRectTex(p, a[0], a[1], a[2], a[3], a[4], a[5], fx);
        else
            r->BurstRectTexScr(p, a[0] % 64, a[1] % 64, a[2], a[3], a[4], a[5], fx);
    }

    for (int64_t y = 0; y < kH; ++y)
        for (int64_t x = 0; x < canvas.get()->pitch; ++x) {
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (!inside && canvas.get()->pixels[y * canvas.get()->pitch + x] !=
                               before[size_t(y * canvas.get()->pitch + x)])
                abort();
        }
    return 0;
}
