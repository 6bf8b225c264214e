// Pixel maps of small primitives worked out by hand from the set-up rules (edges from
// (x << 16) | 0x8000, steps truncated toward zero, the long edge's side chosen by slope,
// spans from left >> 16 to right >> 16 inclusive, values stepping by (right - left) /
// (width + 1)), the colour key, the four depth forms of every filler, rectangle clipping,
// and the choice of filler from the raster states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FillSurface.h"
#include "Fillers.h"

using namespace rastertest;
using namespace tavraster;

namespace {

template <class Table> const auto& EntryNamed(const Table& table, const std::string& name) {
    for (const auto& e : table)
        if (name == e.name) return e;
    ADD_FAILURE() << "no filler " << name;
    return table[0];
}

TAVFXTLVERTEX At(int x, int y, int u = 0, int v = 0, uint32_t color = 0, int z = 0) {
    TAVFXTLVERTEX p{};
    p.x = x;
    p.y = y;
    p.z = z;
    p.rhw = 65536;
    p.color = color;
    p.u = u;
    p.v = v;
    return p;
}

// The surface as a map: '#' where a pixel differs from the background 0, '.' elsewhere.
std::vector<std::string> Coverage(const FillSurface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string r;
        for (int x = 0; x < s.width; ++x)
            r += s.At(x, y) != 0 ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

struct CoverageCase {
    const char* what;
    TAVFXTLVERTEX a, b, c;
    std::vector<std::string> map;
};

TEST(FillerMapTest, SolidTrianglesCoverTheSpansOfTheirEdgeWalkers) {
    const CoverageCase cases[] = {
        // Horizontal top edge, middle vertex right of the top one: the long edge is left;
        // the short edge from (4, 0) steps -1 per row and the bottom row is drawn.
        {"flat top, long edge left",
         At(0, 0),
         At(4, 0),
         At(0, 4),
         {"#####.", "####..", "###...", "##....", "#.....", "......"}},
        {"flat top, long edge right",
         At(0, 0),
         At(4, 0),
         At(4, 4),
         {"#####.", ".####.", "..###.", "...##.", "....#.", "......"}},
        // Apex on top: both upper edges start at 2.5; the left one loses 0.5 per row and
        // the right one gains 0.5, so the rounding leans right; the lower part is the
        // bottom row alone, from the bottom edge at 0.5 to the long edge at 4.5.
        {"flat bottom",
         At(2, 0),
         At(0, 4),
         At(4, 4),
         {"..#...", "..##..", ".###..", ".####.", "#####.", "......"}},
        // Middle vertex left: long edge from 3.5 stepping 21845/65536 on the right; upper
        // edge from 3.5 stepping -1, lower edge from 0.5 stepping 109226/65536 on the left.
        {"middle vertex left",
         At(3, 0),
         At(0, 3),
         At(5, 6),
         {"...#..", "..##..", ".####.", "#####.", "..###.", "...###", ".....#"}},
        // All three on one row: the lower part's one span runs between the long edge's
        // walker (at the top vertex) and the bottom edge's (at the middle vertex).
        {"one row, bottom vertex between",
         At(1, 2),
         At(6, 2),
         At(3, 2),
         {".......", ".......", ".######", "......."}},
        {"one row, middle vertex left",
         At(3, 2),
         At(1, 2),
         At(6, 2),
         {".......", ".......", ".###...", "......."}},
        {"one pixel", At(2, 1), At(2, 1), At(2, 1), {".....", "..#..", "....."}},
    };
    for (const CoverageCase& k : cases) {
        SCOPED_TRACE(k.what);
        const int w = int(k.map[0].size()), h = int(k.map.size());
        FillSurface s(w, h, 0, 0, w - 1, h - 1);
        std::memset(s.light.data(), 1, s.light.size());
        for (const char* name : {"RastTriangleFSC", "RastTriangleGSC"}) {
            std::fill(s.pixels.begin(), s.pixels.end(), 0);
            EntryNamed(kTriangleFillers, name).fill(s.c, &k.a, &k.b, &k.c);
            EXPECT_EQ(Coverage(s), k.map) << name;
        }
    }
}

// With an identity light table (row c holds 0 ... 255) a pixel shows the light level.
void IdentityLight(FillSurface& s) {
    for (int i = 0; i < 65536; ++i)
        s.light[size_t(i)] = uint8_t(i & 0xFF);
}

TEST(FillerMapTest, GouraudLevelsStepByTheSpanDifferenceOverItsWidth) {
    FillSurface s(6, 1, 0, 0, 5, 0);
    IdentityLight(s);
    // One row: left is the top vertex (level 0), right the middle one (level 100); five
    // pixels step by (100 << 16) / 5.
    const TAVFXTLVERTEX a = At(0, 0, 0, 0, 0x0007), b = At(4, 0, 0, 0, 0x6407), c = At(2, 0);
    EntryNamed(kTriangleFillers, "RastTriangleGSC").fill(s.c, &a, &b, &c);
    EXPECT_EQ(s.pixels, (std::vector<uint8_t>{0, 20, 40, 60, 80, 0}));

    // The flat solid filler lights the top vertex's colour at the mean of the three levels.
    for (int i = 0; i < 65536; ++i)
        s.light[size_t(i)] = uint8_t(i >> 8 == 7 ? i & 0xFF : 0);
    const TAVFXTLVERTEX d = At(0, 0, 0, 0, 0x1E07), e = At(4, 0, 0, 0, 0x2899),
                        f = At(2, 0, 0, 0, 0x3299);
    EntryNamed(kTriangleFillers, "RastTriangleFSC").fill(s.c, &d, &e, &f);
    EXPECT_EQ(s.pixels, (std::vector<uint8_t>{40, 40, 40, 40, 40, 0}));
}

// A 4 x 4 texture whose texel in row r, column c is 10 r + c + 1, and a light table that
// gives every colour at every level itself.
void TexelsAsTheyAre(FillSurface& s) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            s.texture[size_t(4 * r + c)] = uint8_t(10 * r + c + 1);
    for (int i = 0; i < 65536; ++i)
        s.light[size_t(i)] = uint8_t(i >> 8);
}

std::vector<std::vector<int>> Values(const FillSurface& s, int background) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < s.height; ++y) {
        rows.emplace_back();
        for (int x = 0; x < s.width; ++x)
            rows.back().push_back(s.At(x, y) == background ? -1 : s.At(x, y));
    }
    return rows;
}

TEST(FillerMapTest, AffineTexelsFollowTheInterpolatedCoordinates) {
    // u runs 0 ... 1024 along the top edge and v down the left edge. Row 0 steps u by
    // (1024 << 16) / 5, giving columns 0, 0, 1, 2, 3; row 1 starts at v = 256 (texel row 1)
    // and steps u by (768 << 16) / 4; row 4 has v = 1024, which wraps to texel row 0.
    const TAVFXTLVERTEX a = At(0, 0, 0, 0), b = At(4, 0, 1024, 0), c = At(0, 4, 0, 1024);
    const std::vector<std::vector<int>> opaque = {{1, 1, 2, 3, 4, -1},
                                                  {11, 11, 12, 13, -1, -1},
                                                  {21, 21, 22, -1, -1, -1},
                                                  {31, 31, -1, -1, -1, -1},
                                                  {1, -1, -1, -1, -1, -1}};
    FillSurface s(6, 5, 0, 0, 5, 4, 2);
    TexelsAsTheyAre(s);
    EntryNamed(kTriangleFillers, "RastTriangleFST").fill(s.c, &a, &b, &c);
    EXPECT_EQ(Values(s, 0), opaque);

    // With texel 1 as the colour key, the keyed filler leaves those pixels as they were.
    std::vector<std::vector<int>> keyed = opaque;
    for (auto& row : keyed)
        for (int& v : row)
            if (v == 1) v = -1;
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    s.c.colorKey = 1;
    EntryNamed(kTriangleFillers, "RastTriangleFSK").fill(s.c, &a, &b, &c);
    EXPECT_EQ(Values(s, 0), keyed);
}

TEST(FillerMapTest, KeyZeroLeavesEveryPixelUnderATexelOfZero) {
    FillSurface s(12, 10, 0, 0, 11, 9, 2);
    for (size_t i = 0; i < s.texture.size(); ++i)
        s.texture[i] = i % 3 == 0 ? 0 : uint8_t(i);
    for (int i = 0; i < 65536; ++i)
        s.light[size_t(i)] = uint8_t(i >> 8);
    s.c.colorKey = 0;
    const TAVFXTLVERTEX a = At(0, 0, 0, 0, 0, 100), b = At(11, 1, 2048, 300, 0, 100),
                        c = At(2, 9, 200, 1900, 0, 100);
    for (const auto& e : kTriangleFillers) {
        const std::string name = e.name;
        if (name.find('K') == std::string::npos) continue;
        SCOPED_TRACE(name);
        std::fill(s.pixels.begin(), s.pixels.end(), 0xEE);
        std::fill(s.zcells.begin(), s.zcells.end(), 0);
        e.fill(s.c, &a, &b, &c);
        int drawn = 0;
        for (uint8_t p : s.pixels) {
            EXPECT_NE(p, 0) << "a keyed texel was drawn";
            drawn += p != 0xEE;
        }
        EXPECT_GT(drawn, 20);
    }
}

// Every filler of every table at one depth over z cells just below, equal to and just
// above base + depth: ZR draws where the cell is not above and never stores, ZW draws
// everywhere and stores, ZWR draws and stores where the cell is not above, the plain
// forms draw everywhere and store nothing.
TEST(FillerMapTest, DepthFormsTestAndStoreAsNamed) {
    constexpr int kDepth = 1000;
    FillSurface s(9, 9, 0, 0, 8, 8, 2);
    for (size_t i = 0; i < s.texture.size(); ++i)
        s.texture[i] = uint8_t(1 + i);
    std::fill(s.light.begin(), s.light.end(), 7);
    std::fill(s.effect.begin(), s.effect.end(), 7);
    s.c.colorKey = 0;
    const uint32_t z = s.c.zbase + kDepth;
    const uint32_t cells[3] = {z - 1, z, z + 1};
    // Each draw covers the whole surface.
    auto drawAll = [&](const std::string& name) {
        const TAVFXTLVERTEX a = At(0, 0, 0, 0, 0, kDepth), b = At(8, 0, 0, 0, 0, kDepth),
                            c = At(0, 8, 0, 0, 0, kDepth), d = At(8, 8, 0, 0, 0, kDepth);
        for (const auto& e : kTriangleFillers)
            if (name == e.name) {
                e.fill(s.c, &a, &b, &d);
                e.fill(s.c, &a, &c, &d);
            }
        for (const auto& e : kRectFillers)
            if (name == e.name) e.fill(s.c, RectPrimitive{0, 0, 9, 9, 0, 0, 1024, 1024, kDepth});
        for (const auto& e : kLineFillers)
            if (name == e.name)
                for (int y = 0; y < 9; ++y) {
                    TAVFXTLVERTEX l = At(0, y, 0, 0, 7, kDepth), r = At(8, y, 0, 0, 7, kDepth);
                    e.fill(s.c, &l, &r);
                }
    };
    std::vector<std::string> names;
    for (const auto& e : kTriangleFillers)
        names.push_back(e.name);
    for (const auto& e : kRectFillers)
        names.push_back(e.name);
    for (const auto& e : kLineFillers)
        names.push_back(e.name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int form = name.ends_with("ZWR")  ? 3
                         : name.ends_with("ZW") ? 2
                         : name.ends_with("ZR") ? 1
                                                : 0;
        for (uint32_t cell : cells) {
            std::fill(s.pixels.begin(), s.pixels.end(), 0);
            std::fill(s.zcells.begin(), s.zcells.end(), cell);
            drawAll(name);
            const bool passes = cell <= z;
            const bool draws = form == 0 || form == 2 || passes;
            const bool stores = form == 2 || (form == 3 && passes);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    ASSERT_EQ(s.At(x, y) != 0, draws) << "cell " << cell << " at " << x << "," << y;
                    ASSERT_EQ(s.ZAt(x, y), stores ? z : cell)
                        << "cell " << cell << " at " << x << "," << y;
                }
        }
    }
}

TEST(FillerMapTest, RectanglesAreClippedThroughTheLastColumnAndRow) {
    // Clip rectangle columns 2 ... 9 and rows 1 ... 6 of a 12 x 8 target; texel (r, c) of
    // the 4 x 4 texture is 10 r + c + 1.
    FillSurface s(12, 8, 2, 1, 9, 6, 2);
    TexelsAsTheyAre(s);
    // Eight columns from x = 0 with u 0 ... 1024 step 128: the two cut on the left move u
    // to 256, so the columns from x = 2 read texel columns 1, 1, 2, 2, 3, 3; the rectangle
    // reaches x = 7. Rows 4 ... 9 with v 0 ... 1024 over six rows are cut below row 6.
    const RectPrimitive r{0, 4, 8, 6, 0, 0, 1024, 1024, 0};
    EntryNamed(kRectFillers, "BurstRectTex").fill(s.c, r);
    const std::vector<std::vector<int>> want = {
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, 2, 2, 3, 3, 4, 4, -1, -1, -1, -1},
        {-1, -1, 2, 2, 3, 3, 4, 4, -1, -1, -1, -1},
        {-1, -1, 12, 12, 13, 13, 14, 14, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    };
    EXPECT_EQ(Values(s, 0), want);

    // Past the right and bottom edges: columns up to and including 9, rows up to 6.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    EntryNamed(kRectFillers, "BurstRectTex")
        .fill(s.c, RectPrimitive{6, 3, 10, 10, 0, 0, 1024, 1024, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(s.At(x, y) != 0, x >= 6 && x <= 9 && y >= 3 && y <= 6) << x << "," << y;
}

struct ChoiceCase {
    uint32_t shade, perspective, key, zEnable, zRead, zWrite;
    bool textured;
    const char* want; // nullptr: nothing is drawn
};

TEST(FillerMapTest, TheRasterStatesChooseTheFiller) {
    const ChoiceCase cases[] = {
        {1, 0, 0, 0, 1, 1, false, "RastTriangleFSC"},
        {1, 2, 1, 0, 1, 1, false, "RastTriangleFSC"}, // solid fillers ignore mapping and key
        {4, 0, 0, 0, 1, 1, false, "RastTriangleGSC"},
        {0, 1, 0, 0, 1, 1, false, "RastTriangleGSC"}, // any shade mode other than 1 is Gouraud
        {1, 0, 0, 0, 1, 1, true, "RastTriangleFST"},
        {1, 0, 1, 0, 1, 1, true, "RastTriangleFSK"},
        {1, 1, 0, 0, 1, 1, true, "RastTriangleFPT"},
        {1, 1, 5, 0, 1, 1, true, "RastTriangleFPK"},
        {1, 2, 0, 0, 1, 1, true, "RastTriangleFXT"},
        {1, 2, 1, 0, 1, 1, true, "RastTriangleFXK"},
        {1, 3, 0, 0, 1, 1, true, nullptr}, // flat with perspective 3 draws no textured triangle
        {1, 3, 0, 0, 1, 1, false, "RastTriangleFSC"},
        {2, 0, 0, 0, 1, 1, true, "RastTriangleGST"},
        {2, 1, 0, 0, 1, 1, true, "RastTriangleGXT"},
        {2, 3, 1, 0, 1, 1, true, "RastTriangleGXK"}, // Gouraud with 3 behaves as 2
        {2, 3, 0, 0, 1, 1, true, "RastTriangleGXT"},
        {1, 0, 0, 1, 1, 1, false, "RastTriangleFSCZWR"},
        {1, 0, 0, 1, 1, 0, false, "RastTriangleFSCZR"},
        {1, 0, 0, 1, 0, 1, false, "RastTriangleFSCZW"},
        {1, 0, 0, 1, 0, 0, false, "RastTriangleFSC"},
        {1, 0, 0, 0, 0, 1, false, "RastTriangleFSC"}, // z states count only with the z-buffer on
        {2, 2, 1, 1, 1, 1, true, "RastTriangleGXKZWR"},
    };
    for (const ChoiceCase& k : cases) {
        FillerStates s;
        s.shadeMode = k.shade;
        s.perspective = k.perspective;
        s.colorKeyEnable = k.key;
        s.zEnable = k.zEnable;
        s.zRead = k.zRead;
        s.zWrite = k.zWrite;
        const int i = TriangleFillerIndex(s, k.textured);
        if (!k.want) {
            EXPECT_EQ(i, -1);
            continue;
        }
        ASSERT_GE(i, 0) << k.want;
        EXPECT_STREQ(kTriangleFillers[size_t(i)].name, k.want);
    }

    FillerStates s;
    s.colorKeyEnable = 1;
    s.zEnable = 1;
    s.zWrite = 0;
    EXPECT_STREQ(kRectFillers[size_t(RectFillerIndex(s, 1))].name, "BurstRectTexKeyFxZR");
    EXPECT_STREQ(kRectFillers[size_t(RectFillerIndex(s, 2))].name, "BurstRectTexKeyZR");
    s.colorKeyEnable = 0;
    s.zEnable = 0;
    EXPECT_STREQ(kRectFillers[size_t(RectFillerIndex(s, 1))].name, "BurstRectTexFx");
}

} // namespace
