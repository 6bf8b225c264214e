// Polygon clipping against view and screen planes with vertices worked out from the
// clipping rule, the triangle sort's passes, and the depth-to-w table and its lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DepthToW.h"
#include "PolygonClip.h"
#include "RasterPipeline.h"
#include "SpanDivide.h"

using namespace tavraster;

namespace {

ClipVertex Vertex(int64_t x, int64_t y, int32_t z, int32_t u, uint32_t color, int source) {
    ClipVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.u = u;
    v.color = color;
    v.source = source;
    return v;
}

struct Expected {
    int64_t x, y;
    int32_t z, u;
    uint32_t color;
    int source;
};

void ExpectPolygon(const ClipVertex* poly, int n, const std::vector<Expected>& want) {
    ASSERT_EQ(n, int(want.size()));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(poly[i].x, want[size_t(i)].x);
        EXPECT_EQ(poly[i].y, want[size_t(i)].y);
        EXPECT_EQ(poly[i].z, want[size_t(i)].z);
        EXPECT_EQ(poly[i].u, want[size_t(i)].u);
        EXPECT_EQ(poly[i].color, want[size_t(i)].color);
        EXPECT_EQ(poly[i].source, want[size_t(i)].source);
    }
}

TEST(ClipTest, NearPlaneCutsATriangleIntoAQuadrilateral) {
    // zNear = 1.0; v0 lies in front of it. Edge v0 -> v1: d = -0.5 and 1.0, so
    // t = (1.0 << 16) / 1.5 = 43690 and the new vertex has z = zNear, u = 1024 +
    // (0 - 1024) * t = 342 and level 200 + (0 - 200) * t = 66 with v1's palette index.
    // Edge v2 -> v0: t = (0.5 << 16) / 1.5 = 21845, x = 65536 * t = 21845, u = 682.
    ClipVertex poly[kMaxPolygon] = {Vertex(0, 0, 32768, 0, 0x0001, 0),
                                    Vertex(0, 0, 131072, 1024, 0xC802, 1),
                                    Vertex(65536, 0, 131072, 2048, 0x6403, 2)};
    const ViewPlanes planes{65536, 100 * 65536, 46340, 46340, 46340, 46340};
    const int n = ClipView(poly, 3, CLIP_NEAR, planes);
    ExpectPolygon(poly, n,
                  {{0, 0, 65536, 342, 0x4202, -1},
                   {0, 0, 131072, 1024, 0xC802, 1},
                   {65536, 0, 131072, 2048, 0x6403, 2},
                   {21845, 0, 65536, 682, 0x2101, -1}});
}

TEST(ClipTest, ScreenSidesSetTheClippedCoordinateToTheBound) {
    // Right side x <= 9: edge (0,0) -> (20,0) leaves at x = 9, edge (20,0) -> (0,20)
    // comes back at t = (9 << 16) / 20 = 29491, y = 20 - 20 * t = 720900 / 65536.
    ClipVertex poly[kMaxPolygon] = {Vertex(0, 0, 0, 0, 0, 0), Vertex(20 << 16, 0, 0, 0, 0, 1),
                                    Vertex(0, 20 << 16, 0, 0, 0, 2)};
    const int n = ClipScreen(poly, 3, CLIP_RIGHT, ScreenPlanes{0, 0, 9, 30});
    ExpectPolygon(poly, n,
                  {{9 << 16, 0, 0, 0, 0, -1},
                   {9 << 16, 720900, 0, 0, 0, -1},
                   {0, 20 << 16, 0, 0, 0, 2},
                   {0, 0, 0, 0, 0, 0}});

    // Against all four sides of a box inside the triangle, the box's corners remain.
    ClipVertex big[kMaxPolygon] = {Vertex(-(50 << 16), -(50 << 16), 0, 0, 0, 0),
                                   Vertex(200 << 16, -(50 << 16), 0, 0, 0, 1),
                                   Vertex(-(50 << 16), 200 << 16, 0, 0, 0, 2)};
    const int m = ClipScreen(big, 3, CLIP_LEFT | CLIP_RIGHT | CLIP_TOP | CLIP_BOTTOM,
                             ScreenPlanes{2, 3, 12, 13});
    ASSERT_EQ(m, 4);
    for (int i = 0; i < m; ++i) {
        EXPECT_TRUE(big[i].x == (2 << 16) || big[i].x == (12 << 16)) << big[i].x;
        EXPECT_TRUE(big[i].y == (3 << 16) || big[i].y == (13 << 16)) << big[i].y;
    }
}

TEST(ClipTest, VerticesFarOutInterpolateExactly) {
    // Edge (0,0) -> (20, 2^48) leaves x <= 9 at t = (11 << 16) * 65536 / (20 << 16) =
    // 36044; y = 2^48 - (2^48 * 36044 >> 16), a product past 2^63.
    const int64_t far = int64_t(1) << 48;
    ClipVertex poly[kMaxPolygon] = {Vertex(0, 0, 0, 0, 0, 0), Vertex(20 << 16, far, 0, 0, 0, 1),
                                    Vertex(0, 20 << 16, 0, 0, 0, 2)};
    const int n = ClipScreen(poly, 3, CLIP_RIGHT, ScreenPlanes{0, 0, 9, 30});
    ASSERT_GE(n, 1);
    EXPECT_EQ(poly[0].x, 9 << 16);
    EXPECT_EQ(poly[0].y, far - (int64_t(36044) << 32));

    // Edge (0,0) -> (2^48, 0) with u 0 -> 65536: the distances reach 2^48, and
    // t = (2^48 - (9 << 16)) * 65536 / 2^48 = 65535, so u = 65536 - 65535.
    ClipVertex wide[kMaxPolygon] = {Vertex(0, 0, 0, 0, 0, 0), Vertex(far, 0, 0, 65536, 0, 1),
                                    Vertex(0, 20 << 16, 0, 0, 0, 2)};
    ASSERT_GE(ClipScreen(wide, 3, CLIP_RIGHT, ScreenPlanes{0, 0, 9, 30}), 1);
    EXPECT_EQ(wide[0].x, 9 << 16);
    EXPECT_EQ(wide[0].u, 1);
}

TEST(ClipTest, WhollyOutsideLeavesNothing) {
    ClipVertex poly[kMaxPolygon] = {Vertex(0, 0, 0, 0, 0, 0), Vertex(5 << 16, 0, 0, 0, 0, 1),
                                    Vertex(0, 5 << 16, 0, 0, 0, 2)};
    EXPECT_LT(ClipScreen(poly, 3, CLIP_LEFT, ScreenPlanes{10, 0, 20, 20}), 3);
}

TEST(SortTest, PassesWithShrinkingGapsOrderAsFarAsTheyReach) {
    struct Case {
        std::vector<int64_t> keys;
        std::vector<uint16_t> order;
    };
    const Case cases[] = {
        {{9, 3}, {1, 0}},
        {{3, 9}, {0, 1}},
        {{7, 7}, {0, 1}}, // equal keys keep their order
        // Gap 2 swaps (0,2), (1,3), (2,4); gap 1 swaps (0,1), (1,2): not fully sorted.
        {{5, 4, 3, 2, 1}, {3, 4, 2, 1, 0}},
        {{1, 2, 3, 4}, {0, 1, 2, 3}},
        {{}, {}},
    };
    for (const Case& k : cases) {
        std::vector<uint16_t> order(k.keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = uint16_t(i);
        SortTriangles(order.data(), int(order.size()), k.keys.data());
        EXPECT_EQ(order, k.order);
    }
}

TEST(DepthToWTest, EntriesFollowTheFormulaAndLookupsInterpolate) {
    std::vector<int32_t> t(kDepthToWSize);
    BuildDepthToW(t.data(), 1.0f, 100.0f);
    const float q = 100.0f / 99.0f;
    for (int i : {1, 2, 1000, 4095, 4096}) {
        const float want = q * 1.0f / (q - (1.0f - float(i) / 4096.0f)) * 65536.0f;
        EXPECT_EQ(t[size_t(i - 1)], int32_t(want)) << i;
    }
    EXPECT_EQ(t[4096], t[4095]);
    EXPECT_EQ(t[4095], 65536); // depth 65536 is the near plane, w = zNear

    EXPECT_EQ(LookupW(t.data(), 0), t[0]);
    EXPECT_EQ(LookupW(t.data(), 32), t[2]);
    EXPECT_EQ(LookupW(t.data(), 36), int32_t(t[2] + ((int64_t(t[3]) - t[2]) * 4 >> 4)));
    // Depths outside 0 ... 65534 read the ends of the table.
    EXPECT_EQ(LookupW(t.data(), -5), t[0]);
    EXPECT_EQ(LookupW(t.data(), 1 << 30), LookupW(t.data(), 65534));
}

TEST(SpanDivideTest, QuotientsAreTruncatedTowardZeroExactly) {
    // Exact multiples (the product must not fall short of them), one either side, and
    // the ends of the ranges the fillers divide.
    std::vector<int64_t> numerators = {0,
                                       1,
                                       -1,
                                       65535,
                                       -65536,
                                       (int64_t(1) << 32) - 1,
                                       -(int64_t(1) << 32) + 1,
                                       (int64_t(1) << 48) - 1,
                                       -(int64_t(1) << 48) + 1};
    // 49, 98 and 103 are divisors whose rounded reciprocal times a multiple falls short.
    for (int64_t n : {1, 2, 3, 7, 49, 98, 103, 255, 256, 1000, 4095, 16383, 16384, 16385, 70000}) {
        for (int64_t q :
             {int64_t(1), int64_t(3), int64_t(12345), int64_t(1) << 20, (int64_t(1) << 33) / n})
            for (int64_t e : {-1, 0, 1}) {
                numerators.push_back(q * n + e);
                numerators.push_back(-(q * n + e));
            }
        for (int64_t a : numerators)
            EXPECT_EQ(DivideBySpan(a, n), a / n) << a << " / " << n;
    }
}

} // namespace
