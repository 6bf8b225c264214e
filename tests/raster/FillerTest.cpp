// Every filler of the three tables against the plain reference filler on random
// primitives: same target pixels and z cells, for every member, with random pixels,
// z cells, tables and textures. Lines are also drawn with ends far outside the clip
// rectangle, where they must draw exactly the part of the whole line inside it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "FillSurface.h"
#include "Fillers.h"
#include "ReferenceFillers.h"

using namespace rastertest;
using tavraster::kLineFillers;
using tavraster::kRectFillers;
using tavraster::kTriangleFillers;

namespace {

constexpr int kW = 40, kH = 36, kX0 = 3, kY0 = 2, kX1 = 34, kY1 = 31;

TAVFXTLVERTEX RandomVertex(std::mt19937& rng, int x0, int y0, int x1, int y1) {
    auto in = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
    TAVFXTLVERTEX v{};
    v.x = in(x0, x1);
    v.y = in(y0, y1);
    // Mostly proper depths, sometimes beyond either end (they are clamped).
    v.z = rng() % 16 == 0 ? in(-70000, 140000) : in(0, 65535);
    v.rhw = in(1024, 4 * 65536);
    v.color = rng();
    // Texture coordinates within a few repeats either side of 0, sometimes anywhere (u
    // and v then wrap within a span).
    const bool far = rng() % 16 == 0;
    v.u = far ? int32_t(rng()) : in(-3000, 3000);
    v.v = far ? int32_t(rng()) : in(-3000, 3000);
    return v;
}

// Three random vertices; one triangle in four is small, one in eight has all three on
// one row and one in eight two on one row.
void RandomTriangle(std::mt19937& rng, TAVFXTLVERTEX t[3]) {
    const int kind = int(rng() % 8);
    if (kind < 2) {
        const int cx = kX0 + int(rng() % (kX1 - kX0 - 3)), cy = kY0 + int(rng() % (kY1 - kY0 - 3));
        for (int i = 0; i < 3; ++i)
            t[i] = RandomVertex(rng, cx, cy, cx + 3, cy + 3);
    } else {
        for (int i = 0; i < 3; ++i)
            t[i] = RandomVertex(rng, kX0, kY0, kX1, kY1);
    }
    if (kind == 2) t[1].y = t[2].y = t[0].y;
    if (kind == 3) t[1].y = t[0].y;
    if (kind == 4) t[2].y = t[1].y;
}

std::string Describe(const TAVFXTLVERTEX t[], int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(t[i].x) + "," + std::to_string(t[i].y) + " z" +
             std::to_string(t[i].z) + " r" + std::to_string(t[i].rhw) + " c" +
             std::to_string(t[i].color) + " uv" + std::to_string(t[i].u) + "," +
             std::to_string(t[i].v) + ") ";
    return s;
}

void ExpectSame(const FillSurface& got, const FillSurface& want, const std::string& what) {
    ASSERT_EQ(got.pixels, want.pixels) << what;
    ASSERT_EQ(got.zcells, want.zcells) << what;
}

TEST(FillerTest, EveryTriangleFillerDrawsWhatTheReferenceDraws) {
    std::mt19937 rng(1234);
    FillSurface base(kW, kH, kX0, kY0, kX1, kY1);
    base.RandomiseTables(rng);
    // Every variant of the span kernels this processor runs.
    for (const auto* variant : tavraster::TriangleFillerFamily().Runnable())
        for (const auto& entry : *variant->kernels) {
            SCOPED_TRACE(std::string(variant->name) + " " + entry.name);
            const TriangleOptions o = TriangleOptionsOf(entry.name);
            for (int round = 0; round < 150; ++round) {
                base.Randomise(rng);
                TAVFXTLVERTEX t[3];
                RandomTriangle(rng, t);
                if (round % 8 == 0) {
                    // A triangle of one depth over cells half of which hold exactly that
                    // depth: a stored value equal to the pixel's passes the test.
                    t[1].z = t[2].z = t[0].z = int32_t(rng() % 65536);
                    for (auto& z : base.zcells)
                        if (rng() % 2) z = base.c.zbase + uint32_t(t[0].z);
                }
                FillSurface got(base), want(base);
                EXPECT_EQ(entry.fill(got.c, &t[0], &t[1], &t[2]), 1);
                ReferenceTriangle(want.c, o, t[0], t[1], t[2]);
                ExpectSame(got, want, Describe(t, 3));
            }
        }
}

// A depth-to-w table from planes far apart steps by little between entries; one written
// by a module may jump anywhere. The perspective fillers must correct exactly as the
// reference does either way, so here every 32nd entry is a random value.
TEST(FillerTest, PerspectiveFillersMatchTheReferenceOverAJumpingDepthToWTable) {
    std::mt19937 rng(77);
    FillSurface base(kW, kH, kX0, kY0, kX1, kY1);
    base.RandomiseTables(rng);
    for (size_t i = 0; i < base.depthToW.size(); i += 32)
        base.depthToW[i] = int32_t(rng());
    for (const auto* variant : tavraster::TriangleFillerFamily().Runnable())
        for (const auto& entry : *variant->kernels) {
            const TriangleOptions o = TriangleOptionsOf(entry.name);
            if (o.mapping == 0 || o.texels == 0) continue;
            SCOPED_TRACE(std::string(variant->name) + " " + entry.name);
            for (int round = 0; round < 60; ++round) {
                base.Randomise(rng);
                TAVFXTLVERTEX t[3];
                RandomTriangle(rng, t);
                FillSurface got(base), want(base);
                EXPECT_EQ(entry.fill(got.c, &t[0], &t[1], &t[2]), 1);
                ReferenceTriangle(want.c, o, t[0], t[1], t[2]);
                ExpectSame(got, want, Describe(t, 3));
            }
        }
}

TEST(FillerTest, EveryRectFillerDrawsWhatTheReferenceDraws) {
    std::mt19937 rng(99);
    FillSurface base(kW, kH, kX0, kY0, kX1, kY1);
    base.RandomiseTables(rng);
    for (size_t i = 0; i < kRectFillers.size(); ++i) {
        const auto& entry = kRectFillers[i];
        SCOPED_TRACE(entry.name);
        const std::string name = entry.name;
        const bool keyed = name.find("Key") != std::string::npos;
        const bool fx = name.find("Fx") != std::string::npos;
        for (int round = 0; round < 150; ++round) {
            base.Randomise(rng);
            tavraster::RectPrimitive r;
            // Rectangles inside, across every side, and wholly outside.
            r.left = -12 + int(rng() % (kW + 12));
            r.top = -12 + int(rng() % (kH + 12));
            r.width = int(rng() % 30);
            r.height = int(rng() % 30);
            r.u0 = int(rng() % 4096) - 2048;
            r.v0 = int(rng() % 4096) - 2048;
            r.u1 = int(rng() % 4096) - 2048;
            r.v1 = int(rng() % 4096) - 2048;
            r.depth = int(rng() % 70000) - 2000;
            FillSurface got(base), want(base);
            EXPECT_EQ(entry.fill(got.c, r), 1);
            ReferenceRect(want.c, keyed, fx, DepthOfName(entry.name), r);
            ExpectSame(got, want,
                       "rect " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                           std::to_string(r.width) + "x" + std::to_string(r.height));
        }
    }
}

TEST(FillerTest, EveryLineFillerDrawsWhatTheReferenceDraws) {
    std::mt19937 rng(7);
    FillSurface base(kW, kH, kX0, kY0, kX1, kY1);
    base.RandomiseTables(rng);
    for (const auto& entry : kLineFillers) {
        SCOPED_TRACE(entry.name);
        for (int round = 0; round < 300; ++round) {
            base.Randomise(rng);
            TAVFXTLVERTEX e[2] = {RandomVertex(rng, kX0, kY0, kX1, kY1),
                                  RandomVertex(rng, kX0, kY0, kX1, kY1)};
            if (round % 5 == 0) e[1] = e[0]; // a single point
            FillSurface got(base), want(base);
            EXPECT_EQ(entry.fill(got.c, &e[0], &e[1]), 1);
            ReferenceLine(want.c, DepthOfName(entry.name), e[0], e[1]);
            ExpectSame(got, want, Describe(e, 2));
        }
    }
}

// A line with ends outside the clip rectangle draws the pixels of the whole line that
// lie inside it: the reference draws the whole line on a big target holding a copy of the
// small one, and inside the small target's clip rectangle the two must agree while
// nothing outside it changes.
TEST(FillerTest, LinesWithEndsOutsideDrawTheirPartInside) {
    constexpr int kBig = 160, kOff = 60; // small pixel (x, y) is big pixel (x + kOff, y + kOff)
    std::mt19937 rng(5);
    FillSurface small(kW, kH, kX0, kY0, kX1, kY1);
    FillSurface big(kBig, kBig, 0, 0, kBig - 1, kBig - 1);
    for (const auto& entry : kLineFillers) {
        SCOPED_TRACE(entry.name);
        for (int round = 0; round < 100; ++round) {
            small.Randomise(rng);
            big.Randomise(rng);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    big.pixels[size_t((y + kOff) * kBig + x + kOff)] = small.At(x, y);
                    if (x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1)
                        big.zcells[size_t((y + kOff) * kBig + x + kOff)] = small.ZAt(x, y);
                }
            TAVFXTLVERTEX e[2];
            for (auto& v : e)
                v = RandomVertex(rng, -kOff, -kOff, kBig - kOff - 1, kBig - kOff - 1);
            const FillSurface before(small);
            entry.fill(small.c, &e[0], &e[1]);
            TAVFXTLVERTEX shifted[2] = {e[0], e[1]};
            for (auto& v : shifted) {
                v.x += kOff;
                v.y += kOff;
            }
            ReferenceLine(big.c, DepthOfName(entry.name), shifted[0], shifted[1]);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool inside = x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1;
                    const uint8_t want = inside ? big.At(x + kOff, y + kOff) : before.At(x, y);
                    ASSERT_EQ(small.At(x, y), want) << Describe(e, 2) << " at " << x << "," << y;
                    if (inside) {
                        ASSERT_EQ(small.ZAt(x, y), big.ZAt(x + kOff, y + kOff));
                    }
                }
        }
    }
}

} // namespace
