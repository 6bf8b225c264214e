// Textured drawing through the rasterizer: the perspective state 3, textures the
// fillers cannot address, coordinates far past the texture, and the textured rectangles
// (centring, projection scale, key, effect row and clipping through the last column).
#include <gtest/gtest.h>

#include "RasterFixture.h"
#include "TAVBlendTable8.h"
#include "TAVFxTexture.h"

using namespace rastertest;

namespace {

// A 2^order texture whose texel (x, y) is 1 + (x + 3 y) % 200 (never 0).
tavtest::Ref<TAVFxTexture> Texture(int order, int format = 8) {
    TAVFxTexture* t = TAVFxTexture::Create();
    const int side = 1 << order;
    t->Reset(side, side, format);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            *static_cast<uint8_t*>(t->LockData(x, y)) = uint8_t(1 + (x + 3 * y) % 200);
    return tavtest::Ref<TAVFxTexture>(t);
}

// A light table that gives every colour at every level itself, so pixels show texels.
void TexelsAsTheyAre(RasterFixture& f) {
    tavtest::Ref<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->SetTableSize(256);
    for (int i = 0; i < 65536; ++i)
        t->table[i] = uint8_t(i >> 8);
    f.raster->SetLightPal(t.get());
}

// A textured triangle over most of the canvas, u and v running over several repeats.
void DrawTexturedTriangle(RasterFixture& f) {
    TAVFXTLVERTEX a = TL(1, 1, 200, 30000), b = TL(30, 2, 120, 20000), c = TL(3, 22, 60, 10000);
    a.u = 0, a.v = 0;
    b.u = 3000, b.v = -500;
    c.u = -700, c.v = 5000;
    b.rhw = 40000, c.rhw = 90000;
    f.DrawTL({a, b, c}, {0, 1, 2});
}

TEST(TextureDrawTest, PerspectiveThreeDrawsNothingFlatAndActsAsTwoWithGouraud) {
    auto tex = Texture(4);
    RasterFixture flat3, gouraud3, gouraud2;
    for (RasterFixture* f : {&flat3, &gouraud3, &gouraud2})
        f->raster->SetTexture(tex.get());
    flat3.raster->SetRasterState(TAVFXRS_PERSPECTIVE, 3);
    DrawTexturedTriangle(flat3);
    EXPECT_EQ(flat3.Count(0), RasterFixture::kW * RasterFixture::kH);

    gouraud3.raster->SetRasterState(TAVFXRS_SHADEMODE, 2);
    gouraud3.raster->SetRasterState(TAVFXRS_PERSPECTIVE, 3);
    gouraud2.raster->SetRasterState(TAVFXRS_SHADEMODE, 2);
    gouraud2.raster->SetRasterState(TAVFXRS_PERSPECTIVE, 2);
    DrawTexturedTriangle(gouraud3);
    DrawTexturedTriangle(gouraud2);
    EXPECT_EQ(gouraud3.Pixels(), gouraud2.Pixels());
    EXPECT_GT(RasterFixture::kW * RasterFixture::kH - gouraud3.Count(0), 200);

    // Without a texture, flat shading with state 3 still draws solid triangles, lit at
    // the mean level (200 + 120 + 60) / 3.
    flat3.raster->SetTexture(nullptr);
    DrawTexturedTriangle(flat3);
    EXPECT_GT(flat3.Count(126), 0);
}

TEST(TextureDrawTest, TexturesTheFillersCannotAddressAreNotUsed) {
    // An 8-bit texture of 16 x 16 texels draws texels; a 32-bit one is not a texture to
    // the 8-bit fillers, so the triangle is drawn in its solid colour (palette index 1).
    RasterFixture textured, deep;
    auto good = Texture(4);
    auto wide = Texture(4, 32);
    textured.raster->SetTexture(good.get());
    deep.raster->SetTexture(wide.get());
    for (RasterFixture* f : {&textured, &deep}) {
        TexelsAsTheyAre(*f);
        DrawTexturedTriangle(*f);
    }
    const int area = RasterFixture::kW * RasterFixture::kH;
    EXPECT_GT(deep.Count(1), 200);
    EXPECT_EQ(deep.Count(1) + deep.Count(0), area);
    EXPECT_GT(area - textured.Count(0) - textured.Count(1), 100);

    // A texture released by its last other holder stays valid while the rasterizer holds it.
    RasterFixture held;
    TexelsAsTheyAre(held);
    {
        auto t = Texture(3);
        held.raster->SetTexture(t.get());
    }
    DrawTexturedTriangle(held);
    EXPECT_GT(area - held.Count(0) - held.Count(1), 100);
}

TEST(TextureDrawTest, RectanglesAreCentredKeyedRemappedAndClippedThroughTheLastColumn) {
    auto tex = Texture(2); // texel (x, y) = 1 + x + 3 y
    RasterFixture f;
    f.raster->SetTexture(tex.get());
    // 4 x 2 pixels centred on (10, 8): columns 8 ... 11, rows 7 ... 8, u over the whole
    // texture (one texel column per pixel) and v over its first half.
    TAVFXVECTOR at{10, 8, 500};
    EXPECT_EQ(f.raster->BurstRectTexScr(at, 4, 2, 0, 0, 1024, 512, 0), 1);
    for (int y = 0; y < RasterFixture::kH; ++y)
        for (int x = 0; x < RasterFixture::kW; ++x) {
            const bool in = x >= 8 && x <= 11 && y >= 7 && y <= 8;
            EXPECT_EQ(*f.Pixel(x, y), in ? 1 + (x - 8) + 3 * (y - 7) : 0) << x << "," << y;
        }

    // Key: texel 2 is skipped. Fx: each texel through row 0 of the effect table.
    tavtest::Ref<TAVBlendTable8> fx(TAVBlendTable8::Create());
    fx->SetTableSize(1);
    for (int i = 0; i < 256; ++i)
        fx->table[i] = uint8_t(255 - i);
    f.raster->SetFxPal(fx.get());
    f.raster->SetRasterState(TAVFXRS_COLORKEY, 2);
    f.raster->SetRasterState(TAVFXRS_COLORKEYENABLE, 1);
    f.Fill(0);
    f.raster->BurstRectTexScr(at, 4, 2, 0, 0, 1024, 512, 1);
    EXPECT_EQ(*f.Pixel(8, 7), 254);
    EXPECT_EQ(*f.Pixel(9, 7), 0); // texel 2
    EXPECT_EQ(*f.Pixel(10, 7), 252);

    // Past the viewport's right edge: drawn up to and including x1.
    f.raster->SetRasterState(TAVFXRS_COLORKEYENABLE, 0);
    f.raster->SetViewport(0, 0, 20, RasterFixture::kH, 0, 65535);
    f.Fill(0);
    TAVFXVECTOR edge{19, 8, 500};
    f.raster->BurstRectTexScr(edge, 6, 2, 0, 0, 1024, 1024, 0);
    for (int x = 0; x < RasterFixture::kW; ++x)
        EXPECT_EQ(*f.Pixel(x, 8) != 0, x >= 16 && x <= 19) << x;

    // Depth 65535 and beyond draws nothing.
    f.Fill(0);
    TAVFXVECTOR far{10, 8, 65535};
    f.raster->BurstRectTexScr(far, 4, 2, 0, 0, 1024, 1024, 0);
    EXPECT_EQ(f.Count(0), RasterFixture::kW * RasterFixture::kH);
}

TEST(TextureDrawTest, ProjectedRectanglesScaleWithDistance) {
    auto tex = Texture(2);
    RasterFixture f(101, 61);
    f.raster->SetViewport(0, 0, 101, 61, 0, 65535);
    TAVFXMATRIX id = tavIdentityMatrix();
    TAVFXMATRIX p = tavProjectMatrix(102944, 65536, 65536, 100 * 65536);
    f.raster->SetMatrix(0, id);
    f.raster->SetMatrix(1, id);
    f.raster->SetMatrix(2, p);
    f.raster->SetTexture(tex.get());
    // Projection [0] = 1.0 and half the viewport 50 pixels: one unit at depth 2 is 25
    // pixels, at depth 5 ten.
    for (int depth : {2, 5}) {
        f.Fill(0);
        TAVFXVECTOR at{0, 0, depth * 65536};
        f.raster->BurstRectTex(at, 65536, 65536, 0, 0, 1024, 1024, 0);
        const int side = 50 / depth;
        const int drawn = 101 * 61 - f.Count(0);
        EXPECT_NEAR(drawn, side * side, 2 * side + 1) << depth;
        EXPECT_NE(*f.Pixel(50, 30), 0) << depth;
    }
    // Behind the eye: nothing.
    f.Fill(0);
    TAVFXVECTOR behind{0, 0, -65536};
    f.raster->BurstRectTex(behind, 65536, 65536, 0, 0, 1024, 1024, 0);
    EXPECT_EQ(f.Count(0), 101 * 61);
}

} // namespace
