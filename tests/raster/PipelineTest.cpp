// DrawIndexedVertexes end to end: vertex types, culling in both spaces, dropping and
// clipping, depth sorting, lists longer than the scratch pools, bad indices, lighting,
// lines, and the clip rectangle of the z forms.
#include <gtest/gtest.h>

#include <random>

#include "RasterFixture.h"
#include "VertexLighting.h"

using namespace rastertest;

namespace {

// Camera at the origin looking along +z, 90 degrees, near 1, far 100.
void Camera(RasterFixture& f) {
    TAVFXMATRIX id = tavIdentityMatrix();
    TAVFXMATRIX p = tavProjectMatrix(102944, 65536, 65536, 100 * 65536);
    f.raster->SetMatrix(0, id);
    f.raster->SetMatrix(1, id);
    f.raster->SetMatrix(2, p);
}

TAVFXVERTEX Model(double x, double y, double z) {
    TAVFXVERTEX v{};
    v.x = int32_t(x * 65536);
    v.y = int32_t(y * 65536);
    v.z = int32_t(z * 65536);
    v.nz = -65536;
    return v;
}

int DrawModel(RasterFixture& f, std::vector<TAVFXVERTEX> v, std::vector<WORD> idx) {
    return f.raster->DrawIndexedVertexes(TAVFXVT_VERTEX, v.data(), int(v.size()), idx.data(),
                                         int(idx.size()), 0);
}

TEST(PipelineTest, OnlyTheThreeVertexTypesAreDrawn) {
    RasterFixture f;
    std::vector<TAVFXTLVERTEX> v = {TL(1, 1), TL(9, 1), TL(1, 9)};
    std::vector<WORD> idx = {0, 1, 2};
    EXPECT_EQ(f.raster->DrawIndexedVertexes(3, v.data(), 3, idx.data(), 3, 0), 0);
    EXPECT_EQ(f.Count(200), 0);
    EXPECT_EQ(f.DrawTL(v, idx), 1);
    EXPECT_GT(f.Count(200), 0);
}

TEST(PipelineTest, CullModesDropOneWindingInEachSpace) {
    // On screen (y down) A = (0,0), (10,0), (0,10) has a positive cross product; B runs the
    // other way. In view space (y up) the same triangles mirror, so both stages agree.
    struct Case {
        DWORD mode;
        bool drawsA, drawsB;
    };
    for (const Case& k :
         {Case{1, true, true}, Case{2, true, false}, Case{3, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(k.mode);
        RasterFixture f;
        f.raster->SetRasterState(TAVFXRS_CULLMODE, k.mode);
        f.DrawTL({TL(2, 2, 10), TL(12, 2, 10), TL(2, 12, 10)}, {0, 1, 2});
        f.DrawTL({TL(16, 2, 20), TL(16, 12, 20), TL(26, 2, 20)}, {0, 1, 2});
        EXPECT_EQ(f.Count(10) > 0, k.drawsA);
        EXPECT_EQ(f.Count(20) > 0, k.drawsB);

        // The same shapes in front of the camera: screen x follows view x, screen y runs
        // against view y.
        RasterFixture g;
        Camera(g);
        g.raster->SetRasterState(TAVFXRS_CULLMODE, k.mode);
        g.raster->SetRasterState(TAVFXRS_UNLITCOLOR, 10 << 8);
        DrawModel(g, {Model(-1, 1, 4), Model(0, 1, 4), Model(-1, 0, 4)}, {0, 1, 2});
        EXPECT_EQ(g.Count(10) > 0, k.drawsA);
        g.raster->SetRasterState(TAVFXRS_UNLITCOLOR, 20 << 8);
        DrawModel(g, {Model(0.5, 1, 4), Model(0.5, 0, 4), Model(1.5, 1, 4)}, {0, 1, 2});
        EXPECT_EQ(g.Count(20) > 0, k.drawsB);
    }
}

TEST(PipelineTest, TrianglesSharingAnOutsideFlagAreDroppedAndDepthNeverClips) {
    struct Case {
        const char* what;
        std::vector<TAVFXTLVERTEX> v;
        bool draws;
    };
    const Case cases[] = {
        {"all left", {TL(-9, 1), TL(-1, 5), TL(-5, 9)}, false},
        {"all below", {TL(1, 30), TL(9, 25), TL(5, 40)}, false},
        {"all nearer than the range",
         {TL(1, 1, 200, 70000), TL(9, 1, 200, 70000), TL(1, 9, 200, 70000)},
         false},
        {"all behind the range", {TL(1, 1, 200, -5), TL(9, 1, 200, -5), TL(1, 9, 200, -5)}, false},
        {"one beyond the range", {TL(1, 1, 200, 70000), TL(9, 1), TL(1, 9)}, true},
        // Left and right of the viewport but not on one side: clipped, not dropped.
        {"across", {TL(-20, 2), TL(60, 2), TL(-20, 12)}, true},
    };
    for (const Case& k : cases) {
        RasterFixture f;
        f.DrawTL(k.v, {0, 1, 2});
        EXPECT_EQ(f.Count(200) > 0, k.draws) << k.what;
    }
}

TEST(PipelineTest, ScreenClippingFillsExactlyTheViewport) {
    RasterFixture f;
    f.raster->SetViewport(5, 4, 16, 12, 0, 65535);
    f.DrawTL({TL(-100, -100), TL(300, -100), TL(-100, 300)}, {0, 1, 2});
    for (int y = 0; y < RasterFixture::kH; ++y)
        for (int x = 0; x < RasterFixture::kW; ++x)
            EXPECT_EQ(*f.Pixel(x, y), (x >= 5 && x <= 20 && y >= 4 && y <= 15) ? 200 : 0)
                << x << "," << y;
}

TEST(PipelineTest, ViewClippingKeepsWhatLiesInsideTheFrustum) {
    // A huge triangle around the view axis, crossing the near plane: what remains covers
    // the whole viewport.
    RasterFixture f;
    Camera(f);
    f.raster->SetRasterState(TAVFXRS_UNLITCOLOR, 0x9900);
    DrawModel(f, {Model(-500, -500, 0.2), Model(500, -500, 50), Model(0, 800, 50)}, {0, 1, 2});
    EXPECT_EQ(f.Count(0x99), RasterFixture::kW * RasterFixture::kH);

    // Behind the near plane or beyond the far one: nothing.
    RasterFixture g;
    Camera(g);
    DrawModel(g, {Model(-1, -1, 0.5), Model(1, -1, 0.5), Model(0, 1, 0.5)}, {0, 1, 2});
    DrawModel(g, {Model(-1, -1, 150), Model(1, -1, 150), Model(0, 1, 150)}, {0, 1, 2});
    DrawModel(g, {Model(-50, -1, 2), Model(-40, -1, 2), Model(-45, 1, 2)}, {0, 1, 2});
    EXPECT_EQ(g.Count(255), 0);
}

TEST(PipelineTest, SortingDrawsTheSmallerDepthSumFirst) {
    // Two overlapping triangles; the second submitted has the smaller depth sum (farther).
    struct Case {
        DWORD sort;
        int front; // level on top where they overlap
    };
    for (const Case& k : {Case{0, 60}, Case{1, 50}}) {
        RasterFixture f;
        f.raster->SetRasterState(TAVFXRS_SORT, k.sort);
        f.DrawTL({TL(2, 2, 50, 900), TL(20, 2, 50, 900), TL(2, 20, 50, 900), TL(4, 4, 60, 100),
                  TL(22, 4, 60, 100), TL(4, 22, 60, 100)},
                 {0, 1, 2, 3, 4, 5});
        EXPECT_EQ(*f.Pixel(8, 8), k.front) << k.sort;
    }
}

// Random screen triangles, many crossing the viewport's sides.
void RandomScreenList(std::mt19937& rng, int vertices, int triangles, std::vector<TAVFXTLVERTEX>& v,
                      std::vector<WORD>& idx) {
    v.clear();
    idx.clear();
    for (int i = 0; i < vertices; ++i)
        v.push_back(
            TL(int(rng() % 60) - 14, int(rng() % 50) - 13, int(rng() % 256), int(rng() % 65536)));
    for (int i = 0; i < 3 * triangles; ++i)
        idx.push_back(WORD(rng() % uint32_t(vertices)));
}

TEST(PipelineTest, ListsLongerThanThePoolsDrawAsTheirTrianglesOneByOne) {
    std::mt19937 rng(11);
    for (int vertices : {40, 700, 3000}) {
        SCOPED_TRACE(vertices);
        std::vector<TAVFXTLVERTEX> v;
        std::vector<WORD> idx;
        RandomScreenList(rng, vertices, 1500, v, idx);
        RasterFixture whole, single;
        whole.raster->SetViewport(2, 3, 25, 18, 0, 65535);
        single.raster->SetViewport(2, 3, 25, 18, 0, 65535);
        whole.DrawTL(v, idx);
        for (size_t t = 0; t < idx.size(); t += 3)
            single.DrawTL(v, {idx[t], idx[t + 1], idx[t + 2]});
        EXPECT_EQ(whole.Pixels(), single.Pixels());
    }

    // Model vertices likewise.
    RasterFixture whole, single;
    Camera(whole);
    Camera(single);
    std::vector<TAVFXVERTEX> mv;
    std::vector<WORD> midx;
    for (int i = 0; i < 900; ++i) {
        TAVFXVERTEX m = Model(double(rng() % 2000) / 100 - 10, double(rng() % 2000) / 100 - 10,
                              double(rng() % 3000) / 100 - 2);
        mv.push_back(m);
    }
    for (int i = 0; i < 3 * 1200; ++i)
        midx.push_back(WORD(rng() % mv.size()));
    for (auto* f : {&whole, &single})
        f->raster->SetRasterState(TAVFXRS_UNLITCOLOR, 0x4000);
    DrawModel(whole, mv, midx);
    for (size_t t = 0; t < midx.size(); t += 3)
        DrawModel(single, mv, {midx[t], midx[t + 1], midx[t + 2]});
    EXPECT_EQ(whole.Pixels(), single.Pixels());
    EXPECT_GT(whole.Count(0x40), 100);
}

TEST(PipelineTest, TrianglesNamingVerticesPastTheArrayAreDropped) {
    RasterFixture f, g;
    const std::vector<TAVFXTLVERTEX> v = {TL(1, 1), TL(9, 1), TL(1, 9), TL(20, 5, 90)};
    f.DrawTL(v, {0, 1, 2, 0, 1, 4, 3, 3, 60000, 3, 1, 2});
    g.DrawTL(v, {0, 1, 2, 3, 1, 2});
    EXPECT_EQ(f.Pixels(), g.Pixels());
    // Fewer than three indices draw nothing; a trailing partial triangle is ignored.
    RasterFixture h;
    h.DrawTL(v, {0, 1});
    EXPECT_EQ(h.Count(200), 0);
    h.DrawTL(v, {0, 1, 2, 3});
    EXPECT_GT(h.Count(200), 0);
}

TEST(PipelineTest, UnlitAndLitVerticesCarryTheirLevelToThePixels) {
    RasterFixture f;
    Camera(f);
    const std::vector<TAVFXVERTEX> tri = {Model(-1, 1, 4), Model(1, 1, 4), Model(-1, -1, 4)};
    f.raster->SetRasterState(TAVFXRS_UNLITCOLOR, 0x8005);
    DrawModel(f, tri, {0, 1, 2});
    EXPECT_GT(f.Count(0x80), 0);

    // A directional light shining along +z onto normals facing the camera, at half
    // intensity and no ambient: level 0x80 (identity light table: the pixel is the level).
    f.Fill(0);
    f.raster->SetRasterState(TAVFXRS_LIGHTING, 1);
    f.raster->SetRasterState(TAVFXRS_AMBIENT, 0);
    TAVSOFTLIGHT sun{TAVFXLIGHT_DIRECTIONAL, 0, 0, 65536, 0, 0, 0, 0, 32768};
    f.raster->SetLight(0, &sun);
    DrawModel(f, tri, {0, 1, 2});
    EXPECT_GT(f.Count(0x80), 0);
    EXPECT_EQ(f.Count(0x80) + f.Count(0), RasterFixture::kW * RasterFixture::kH);
    f.raster->SetLight(0, nullptr);
    f.Fill(0);
    DrawModel(f, tri, {0, 1, 2});
    EXPECT_EQ(f.Count(0), RasterFixture::kW * RasterFixture::kH); // level 0 everywhere
}

TEST(LightingTest, LightsAddToTheAmbientLevel) {
    using tavraster::PipeVertex;
    const TAVFXMATRIX view = tavIdentityMatrix();
    struct Case {
        const char* what;
        TAVSOFTLIGHT light;
        int32_t ambient;
        uint32_t color;
    };
    // The vertex sits at (0, 0, 4) with its normal facing -z.
    const Case cases[] = {
        {"ambient only", {}, 0x3456, 0x34FF},
        {"negative ambient", {}, -5000, 0x00FF},
        {"directional, facing",
         {TAVFXLIGHT_DIRECTIONAL, 0, 0, 65536, 0, 0, 0, 0, 0x4000},
         0x1000,
         0x50FF},
        {"directional, from behind",
         {TAVFXLIGHT_DIRECTIONAL, 0, 0, -65536, 0, 0, 0, 0, 0x4000},
         0x1000,
         0x10FF},
        {"saturating", {TAVFXLIGHT_DIRECTIONAL, 0, 0, 65536, 0, 0, 0, 0, 0x40000}, 0x1000, 0xFFFF},
        {"point light on the vertex",
         {TAVFXLIGHT_POINT, 0, 0, 0, 0, 0, 4 << 16, 2 << 16, 0x8000},
         0,
         0x80FF},
        // Squared distance 1 of range^2 4: three quarters of the intensity.
        {"point light, halfway",
         {TAVFXLIGHT_POINT, 0, 0, 0, 0, 65536, 4 << 16, 2 << 16, 0x8000},
         0,
         0x60FF},
        {"point light, out of range",
         {TAVFXLIGHT_POINT, 0, 0, 0, 0, 3 << 16, 4 << 16, 2 << 16, 0x8000},
         0,
         0x00FF},
        {"unknown type", {2, 0, 0, 65536, 0, 0, 0, 0, 0x4000}, 0x1000, 0x10FF},
    };
    for (const Case& k : cases) {
        PipeVertex v{0, 0, 4 << 16, 0, 0, uint32_t(-65536), 0, 0};
        tavraster::LightVertices(&v, 1, k.ambient, &k.light, 1, view);
        EXPECT_EQ(v.w4, k.color) << k.what;
        EXPECT_EQ(v.w5, 0u) << k.what;
    }
}

TEST(LightingTest, EnvironmentMappingTakesUAndVFromTheNormal) {
    using tavraster::PipeVertex;
    PipeVertex v[3] = {{0, 0, 0, 0, 0, uint32_t(-65536), 7, 7},
                       {0, 0, 0, 65536, 0, 0, 7, 7},
                       {0, 0, 0, 0, uint32_t(-65536), 0, 7, 7}};
    tavraster::EnvironmentMap(v, 3);
    EXPECT_EQ(v[0].u, 512);
    EXPECT_EQ(v[0].v, 512);
    EXPECT_EQ(v[1].u, 1024);
    EXPECT_EQ(v[1].v, 512);
    EXPECT_EQ(v[2].u, 512);
    EXPECT_EQ(v[2].v, 1024);
}

TEST(PipelineTest, LinesAreClippedToTheViewport) {
    RasterFixture f;
    f.raster->SetViewport(2, 1, 28, 20, 0, 65535);
    TAVFXVECTOR a{-10, 5, 100}, b{100, 5, 100};
    EXPECT_EQ(f.raster->RastLine(&a, &b, 0x37), 1);
    for (int y = 0; y < RasterFixture::kH; ++y)
        for (int x = 0; x < RasterFixture::kW; ++x)
            EXPECT_EQ(*f.Pixel(x, y), (y == 5 && x >= 2 && x <= 29) ? 0x37 : 0) << x << "," << y;
    // The depth states do not apply to lines.
    f.raster->CreateZBuffer(0);
    f.raster->SetRasterState(TAVFXRS_ZENABLE, 1);
    TAVFXVECTOR c{3, 9, 0}, d{3, 9, 0};
    f.raster->RastLine(&c, &d, 0x38);
    EXPECT_EQ(*f.Pixel(3, 9), 0x38);
}

TEST(PipelineTest, ZFormsStayOnTheZBuffer) {
    // A viewport-sized z-buffer, then a larger viewport: the z forms draw only where there
    // are z cells, the plain forms everywhere in the viewport.
    RasterFixture f;
    f.raster->SetViewport(4, 3, 10, 8, 0, 65535);
    ASSERT_EQ(f.raster->CreateZBuffer(1), 1);
    f.raster->SetViewport(0, 0, RasterFixture::kW, RasterFixture::kH, 0, 65535);
    f.raster->SetRasterState(TAVFXRS_ZENABLE, 1);
    f.DrawTL({TL(-50, -50), TL(200, -50), TL(-50, 200)}, {0, 1, 2});
    EXPECT_EQ(f.Count(200), 10 * 8);
    EXPECT_EQ(*f.Pixel(4, 3), 200);
    EXPECT_EQ(*f.Pixel(13, 10), 200);
    f.raster->SetRasterState(TAVFXRS_ZENABLE, 0);
    f.DrawTL({TL(-50, -50, 90), TL(200, -50, 90), TL(-50, 200, 90)}, {0, 1, 2});
    EXPECT_EQ(f.Count(90), RasterFixture::kW * RasterFixture::kH);

    // A viewport reaching past the target draws only on the target.
    RasterFixture g;
    g.raster->SetViewport(-5, -5, 100, 100, 0, 65535);
    g.DrawTL({TL(-50, -50), TL(200, -50), TL(-50, 200)}, {0, 1, 2});
    EXPECT_EQ(g.Count(200), RasterFixture::kW * RasterFixture::kH);
}

} // namespace
