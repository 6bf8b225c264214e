// The rasterizer object: states, Reset, the z base sequence, matrices and the projection
// set-up, screen positions, z-buffers, the scratch pools and the system object's slots.
#include <gtest/gtest.h>

#include <cmath>

#include "RasterFixture.h"
#include "TAVBlendTable8.h"

using namespace rastertest;

namespace {

TEST(RasterStateTest, StatesStartAtTheirDefaultsAndUnknownIdsAreIgnored) {
    tavtest::Ref<TAVFXRaster8S> r(TAVFXRaster8S::Create());
    const struct {
        DWORD id, value;
    } defaults[] = {{TAVFXRS_PERSPECTIVE, 0},    {TAVFXRS_SHADEMODE, 1}, {TAVFXRS_COLORKEY, 0},
                    {TAVFXRS_COLORKEYENABLE, 0}, {TAVFXRS_LIGHTING, 0},  {TAVFXRS_AMBIENT, 32768},
                    {TAVFXRS_UNLITCOLOR, 65535}, {TAVFXRS_ENVMAP, 0},    {TAVFXRS_CULLMODE, 1},
                    {TAVFXRS_ZENABLE, 0},        {TAVFXRS_SORT, 0},      {TAVFXRS_ZWRITE, 1},
                    {TAVFXRS_ZREAD, 1},          {TAVFXRS_W2ZTABLE, 1},  {TAVFXRS_ZBASE, 32768}};
    for (const auto& d : defaults) {
        DWORD v = 12345;
        r->GetRasterState(d.id, &v);
        EXPECT_EQ(v, d.value) << d.id;
        r->SetRasterState(d.id, d.value + 7);
        r->GetRasterState(d.id, &v);
        EXPECT_EQ(v, d.value + 7) << d.id;
    }
    r->SetRasterState(99, 5);
    DWORD v = 777;
    r->GetRasterState(99, &v);
    EXPECT_EQ(v, 777u);
}

TEST(RasterStateTest, ResetAcceptsEightBitsOnceWithAPalettedTarget) {
    tavtest::Ref<TAVFXRaster8S> r(TAVFXRaster8S::Create());
    EXPECT_EQ(r->Reset(16), 0);
    EXPECT_EQ(r->Reset(8), 1);
    ASSERT_NE(r->lightPal, nullptr);
    EXPECT_EQ(r->lightPal->numRows, 256);
    EXPECT_EQ(r->lightPal->table[7 * 256 + 99], 99);
    EXPECT_EQ(r->Reset(8), 0); // a light table is set already

    tavtest::Ref<TAVFXRaster8S> noPalette(TAVFXRaster8S::Create());
    tavtest::Ref<TAVStdCanvas> c(TAVStdCanvas::Create());
    c->Reset(8, 8, 8);
    noPalette->SetRastTarget(c.get());
    EXPECT_EQ(noPalette->Reset(8), 0);
    c->Reset(8, 8, 32);
    EXPECT_EQ(noPalette->Reset(8), 0);
}

TEST(RasterStateTest, ZBaseRisesEachClearAndRestartsPastTheLimit) {
    RasterFixture f;
    ASSERT_EQ(f.raster->CreateZBuffer(0), 1);
    auto base = [&] {
        DWORD v = 0;
        f.raster->GetRasterState(TAVFXRS_ZBASE, &v);
        return v;
    };
    f.raster->Clear(0, 0, 2);
    EXPECT_EQ(base(), 32768u + 65536);
    f.raster->Clear(0, 0, 2);
    EXPECT_EQ(base(), 32768u + 2 * 65536);

    // At the limit itself the base still rises; past it the z-buffer's viewport cells are
    // zeroed and the base restarts at 32768 before the increment.
    auto* cell = static_cast<uint32_t*>(f.raster->LockZData(3, 4));
    auto* outside = static_cast<uint32_t*>(f.raster->LockZData(20, 4));
    f.raster->SetViewport(0, 0, 10, 10, 0, 65535);
    f.raster->SetRasterState(TAVFXRS_ZBASE, 655360000);
    *cell = 123;
    *outside = 456;
    f.raster->Clear(0, 0, 2);
    EXPECT_EQ(base(), 655360000u + 65536);
    EXPECT_EQ(*cell, 123u);
    f.raster->Clear(0, 0, 2);
    EXPECT_EQ(base(), 32768u + 65536);
    EXPECT_EQ(*cell, 0u);
    EXPECT_EQ(*outside, 456u);
}

TEST(RasterStateTest, ClearFillsTheViewportOnTheTarget) {
    RasterFixture f;
    f.raster->SetViewport(28, -3, 10, 6, 0, 65535); // reaches past the right and top
    f.raster->Clear(9, 0, 1);
    for (int y = 0; y < RasterFixture::kH; ++y)
        for (int x = 0; x < RasterFixture::kW; ++x)
            EXPECT_EQ(*f.Pixel(x, y), (x >= 28 && y <= 2) ? 9 : 0) << x << "," << y;
}

TEST(RasterStateTest, ProjectionGivesPlanesFrustumEdgesAndScreenPositions) {
    RasterFixture f(101, 61);
    f.raster->SetViewport(0, 0, 101, 61, 0, 65535);
    // 90 degrees (projection [0] = 1.0), near 1, far 100.
    TAVFXMATRIX p = tavProjectMatrix(102944, 65536, 65536, 100 * 65536);
    f.raster->SetMatrix(2, p);
    EXPECT_NEAR(f.raster->zNear, 65536, 2);
    // The far plane comes from q / (q - 1) of a 16.16 q near 1, good to a few tenths of a
    // percent.
    EXPECT_NEAR(f.raster->zFar, 100 * 65536, 100 * 65536 / 200);
    const double q = p[0] / 65536.0;
    EXPECT_NEAR(f.raster->edgeSin0, std::sqrt(q * q / (1 + q * q)) * 65536, 2);
    EXPECT_NEAR(f.raster->edgeCos0, std::sqrt(1 / (1 + q * q)) * 65536, 2);
    EXPECT_EQ(f.raster->depthToW[4095], f.raster->zNear);

    // A point on the axis lands in the viewport's centre (W = 100, H = 60).
    TAVFXVECTOR in{0, 0, 10 * 65536}, out{};
    EXPECT_GT(f.raster->GetScrPos(in, out), 0);
    EXPECT_EQ(out.x, 50 << 16);
    EXPECT_EQ(out.y, 30 << 16);
    EXPECT_GT(out.z, 0);
    EXPECT_LT(out.z, 65536);
    // One unit right at depth 10 is a tenth of the half-width right (y runs down).
    in = {65536, 65536, 10 * 65536};
    f.raster->GetScrPos(in, out);
    EXPECT_NEAR(out.x / 65536.0, 55.0, 0.1);
    EXPECT_NEAR(out.y / 65536.0, 27.0, 0.1);
    // Behind the eye: 0 and out untouched.
    in = {0, 0, -65536};
    out = {1, 2, 3};
    EXPECT_EQ(f.raster->GetScrPos(in, out), 0);
    EXPECT_EQ(out.x, 1);

    // The view position is the point times world x view.
    TAVFXMATRIX world = tavTranslateMatrix(65536, 0, 0), view = tavTranslateMatrix(0, 0, 65536);
    f.raster->SetMatrix(0, world);
    f.raster->SetMatrix(1, view);
    in = {0, 0, 0};
    f.raster->GetViewPos(in, out);
    EXPECT_EQ(out.x, 65536);
    EXPECT_EQ(out.z, 65536);
    TAVFXMATRIX got{};
    EXPECT_EQ(f.raster->GetMatrix(2, &got), 1);
    EXPECT_EQ(got[0], p[0]);
    EXPECT_EQ(f.raster->GetMatrix(3, &got), 0);
}

TEST(RasterStateTest, ZBuffersComeFromTheCanvasOrAreMadeToSize) {
    RasterFixture f;
    EXPECT_EQ(f.raster->GetZBufferImage(), nullptr);
    f.raster->SetViewport(4, 5, 10, 6, 0, 65535);
    ASSERT_EQ(f.raster->CreateZBuffer(1), 1);
    TAVRowImage* z = f.raster->GetZBufferImage();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->width, 10);
    EXPECT_EQ(z->height, 6);
    EXPECT_EQ(f.raster->GetZPitch(), z->pitch);
    // Target pixel (4, 5) is the z-buffer's first cell.
    EXPECT_EQ(f.raster->LockZData(4, 5), z->pixels);
    EXPECT_EQ(*static_cast<uint32_t*>(f.raster->LockZData(13, 10)), 0u);

    // A canvas with sub-image 1 hands it over as the z-buffer at offset (0, 0).
    TAVImage* sub = f.canvas->CreateSubImage(1);
    f.raster->SetRastTarget(f.canvas.get());
    EXPECT_EQ(f.raster->GetZBufferImage(), sub);
    EXPECT_EQ(f.raster->LockZData(0, 0), static_cast<TAVRowImage*>(sub)->pixels);
    f.raster->SetRastTarget(nullptr);
    EXPECT_EQ(f.raster->GetZBufferImage(), nullptr);
}

TEST(RasterStateTest, ScratchPoolsHandOutFreeBuffersUntilNoneIsLeft) {
    tavtest::Ref<TAVFXRaster8S> r(TAVFXRaster8S::Create());
    int slots[TAVFXRaster8S::VERTEX_POOL_SLOTS];
    for (int i = 0; i < TAVFXRaster8S::VERTEX_POOL_SLOTS; ++i) {
        EXPECT_EQ(r->GetRastTmpVMem(&slots[i]), r->vertexPool[i]);
        EXPECT_EQ(slots[i], i);
    }
    int none = 0;
    EXPECT_EQ(r->GetRastTmpVMem(&none), nullptr);
    EXPECT_EQ(none, -1);
    r->FreeRastTmpVMem(2);
    EXPECT_EQ(r->GetRastTmpVMem(&none), r->vertexPool[2]);
    int islot = -1;
    EXPECT_EQ(r->GetRastTmpIMem(&islot), r->indexPool[0]);
    r->FreeRastTmpIMem(islot);
    r->FreeRastTmpIMem(99); // ignored
}

} // namespace
