// Run-length sprite drawing, side by side with Allegro 4's RLE sprites on 8-bit memory
// bitmaps: the same 64 x 64 sprite (about 40% transparent, index 0), the same 208 x 280
// target and the same 256 x 256 table, drawn whole, clipped on each edge in turn, blended
// and remapped; and one glyph of a 96-glyph font sheet drawn as a window of the sheet,
// against the same glyph made into a sprite of its own. After the runs a summary gives each engine draw's speed relative to
// Allegro's together with the speed-up it is expected to reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PeerRun.h"
#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "rle_allegro_peer.h"

namespace {

constexpr int kSpriteSide = 64;
constexpr int kTargetW = 208, kTargetH = 280;

// A round sprite with two holes and a slit: rows hold one to three runs, as game sprites do.
std::vector<uint8_t> SpritePixels()
{
    std::vector<uint8_t> px(kSpriteSide * kSpriteSide, 0);
    auto inside = [](int x, int y, int cx, int cy, int r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x) {
            bool opaque = inside(x, y, 32, 32, 30) && !inside(x, y, 22, 24, 6) &&
                          !inside(x, y, 42, 24, 6) && !(y >= 44 && y <= 46 && x >= 20 && x <= 44);
            if (opaque) px[y * kSpriteSide + x] = uint8_t(1 + (x * 7 + y * 13) % 255);
        }
    return px;
}

// Everything both sides draw with, built once.
struct Scene {
    std::vector<uint8_t> pixels = SpritePixels();
    std::vector<uint8_t> table = std::vector<uint8_t>(256 * 256);
    int opaque = 0;

    TAVRowImage* target = nullptr;
    TAVRLEImage* sprite = nullptr;
    TAVBlendTable8* blend = nullptr;
    allegropeer::Target* peerTarget = nullptr;
    allegropeer::Sprite* peerSprite = nullptr;

    Scene()
    {
        for (uint8_t p : pixels) opaque += p != 0;
        for (int i = 0; i < 256 * 256; ++i) table[size_t(i)] = uint8_t((i >> 8) / 2 + (i & 0xFF) / 2);

        target = TAVRowImage::Create();
        target->Reset(kTargetW, kTargetH, 8);
        target->FillRect(0, 0, kTargetW - 1, kTargetH - 1, 17);
        TAVRowImage* src = TAVRowImage::Create();
        src->Reset(kSpriteSide, kSpriteSide, 8);
        for (int y = 0; y < kSpriteSide; ++y)
            for (int x = 0; x < kSpriteSide; ++x)
                *static_cast<uint8_t*>(src->LockData(x, y)) = pixels[size_t(y * kSpriteSide + x)];
        sprite = TAVRLEImage::Create();
        sprite->AssignFrom(src, 8, 0x000000);  // grey level 0: index 0 is transparent
        src->Release();
        blend = TAVBlendTable8::Create();
        blend->SetTableSize(256);
        std::copy(table.begin(), table.end(), blend->table);

        if (!allegropeer::Start()) {
            std::fprintf(stderr, "rlebench: Allegro could not be started\n");
            return;
        }
        peerTarget = allegropeer::MakeTarget(kTargetW, kTargetH, 17);
        peerSprite = allegropeer::MakeSprite(pixels.data(), kSpriteSide, kSpriteSide);
        allegropeer::SetColorMap(table.data());
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

enum class Mode { Copy, Blend, Remap };

struct Placement {
    const char* name;
    int x, y;
};

// Whole sprite well inside the target, then half of it past each edge in turn.
const Placement kWhole = {"whole", 72, 100};
const Placement kEdges[] = {{"clip_left", -32, 100},
                            {"clip_right", kTargetW - 32, 100},
                            {"clip_top", 72, -32},
                            {"clip_bottom", 72, kTargetH - 32}};

void EngineDraw(benchmark::State& state, Mode mode, Placement at)
{
    Scene& s = TheScene();
    const uint32_t bltMode = mode == Mode::Copy ? TAVBLT_COPY : mode == Mode::Blend ? TAVBLT_BLEND : TAVBLT_REMAP;
    for (auto _ : state) {
        s.sprite->BltTo(s.target, at.x, at.y, bltMode, s.blend);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s.opaque);
}

void PeerDraw(benchmark::State& state, Mode mode, Placement at)
{
    Scene& s = TheScene();
    if (!s.peerSprite || !s.peerTarget) {
        state.SkipWithError("Allegro is not available");
        return;
    }
    for (auto _ : state) {
        if (mode == Mode::Copy) allegropeer::Draw(s.peerTarget, s.peerSprite, at.x, at.y);
        if (mode == Mode::Blend) allegropeer::DrawTrans(s.peerTarget, s.peerSprite, at.x, at.y);
        // Row 0 of the map, as the engine's remap reads it.
        if (mode == Mode::Remap) allegropeer::DrawLit(s.peerTarget, s.peerSprite, at.x, at.y, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s.opaque);
}

// A bitmap font sheet: 96 glyphs of 12 x 16 side by side in one RLE image, drawn glyph by
// glyph as windows of it. Each glyph is a few irregular strokes, so its rows hold one to
// three runs and the gaps between glyphs are transparent.
constexpr int kGlyphW = 12, kGlyphH = 16, kGlyphs = 96;
constexpr int kSheetW = kGlyphW * kGlyphs;

std::vector<uint8_t> SheetPixels()
{
    std::vector<uint8_t> px(size_t(kSheetW) * kGlyphH, 0);
    for (int g = 0; g < kGlyphs; ++g)
        for (int y = 1; y < kGlyphH - 1; ++y)
            for (int x = 1; x < kGlyphW - 1; ++x) {
                const int stem = 2 + (g * 5 + y / 4) % 6;
                const bool opaque = x == stem || x == stem + 1 || (y == 3 + g % 9 && x < 10) ||
                                    (x + y + g) % 11 == 0;
                if (opaque) px[size_t(y) * kSheetW + size_t(g * kGlyphW + x)] = uint8_t(1 + (g + x * y) % 200);
            }
    return px;
}

struct FontScene {
    std::vector<uint8_t> pixels = SheetPixels();
    TAVRLEImage* sheet = nullptr;
    allegropeer::Sprite* peerGlyphs[kGlyphs] = {};

    FontScene()
    {
        TAVRowImage* src = TAVRowImage::Create();
        src->Reset(kSheetW, kGlyphH, 8);
        for (int y = 0; y < kGlyphH; ++y)
            for (int x = 0; x < kSheetW; ++x)
                *static_cast<uint8_t*>(src->LockData(x, y)) = pixels[size_t(y) * kSheetW + size_t(x)];
        sheet = TAVRLEImage::Create();
        sheet->AssignFrom(src, 8, 0x000000);
        src->Release();
        if (!TheScene().peerTarget) return;  // Allegro could not be started
        std::vector<uint8_t> glyph(size_t(kGlyphW) * kGlyphH);
        for (int g = 0; g < kGlyphs; ++g) {
            for (int y = 0; y < kGlyphH; ++y)
                std::copy_n(pixels.begin() + ptrdiff_t(y * kSheetW + g * kGlyphW), kGlyphW,
                            glyph.begin() + ptrdiff_t(y * kGlyphW));
            peerGlyphs[g] = allegropeer::MakeSprite(glyph.data(), kGlyphW, kGlyphH);
        }
    }
};

FontScene& TheFont()
{
    static FontScene font;
    return font;
}

constexpr int kGlyphX = 100, kGlyphY = 120;

void EngineGlyph(benchmark::State& state, Mode mode, int glyph)
{
    Scene& s = TheScene();
    FontScene& f = TheFont();
    const uint32_t bltMode = mode == Mode::Copy ? TAVBLT_COPY : TAVBLT_REMAP;
    for (auto _ : state) {
        f.sheet->BltTo(s.target, kGlyphX, kGlyphY, kGlyphW, kGlyphH, glyph * kGlyphW, 0, bltMode, s.blend);
        benchmark::ClobberMemory();
    }
}

void PeerGlyph(benchmark::State& state, Mode mode, int glyph)
{
    Scene& s = TheScene();
    FontScene& f = TheFont();
    if (!s.peerTarget || !f.peerGlyphs[glyph]) {
        state.SkipWithError("Allegro is not available");
        return;
    }
    for (auto _ : state) {
        if (mode == Mode::Copy) allegropeer::Draw(s.peerTarget, f.peerGlyphs[glyph], kGlyphX, kGlyphY);
        if (mode == Mode::Remap) allegropeer::DrawLit(s.peerTarget, f.peerGlyphs[glyph], kGlyphX, kGlyphY, 0);
        benchmark::ClobberMemory();
    }
}

// One comparison: the two benchmarks and the speed-up the engine draw is meant to reach.
struct Comparison {
    std::string name;
    double goal;
};

std::vector<Comparison> Register()
{
    std::vector<Comparison> list;
    auto add = [&](const std::string& name, Mode mode, Placement at, double goal) {
        benchmark::RegisterBenchmark(("RLE/" + name + "/engine").c_str(), EngineDraw, mode, at);
        benchmark::RegisterBenchmark(("RLE/" + name + "/allegro").c_str(), PeerDraw, mode, at);
        list.push_back({name, goal});
    };
    add("copy_whole", Mode::Copy, kWhole, 1.2);
    for (const Placement& edge : kEdges) add(std::string("copy_") + edge.name, Mode::Copy, edge, 1.5);
    add("blend_whole", Mode::Blend, kWhole, 1.5);
    add("remap_whole", Mode::Remap, kWhole, 1.5);
    // A window of the sheet costs about what the glyph alone does, wherever it sits; the
    // walk may still step over up to 31 columns of runs before the window, which weighs
    // most on the short runs of a remap.
    auto addGlyph = [&](const std::string& name, Mode mode, int glyph, double goal) {
        benchmark::RegisterBenchmark(("RLE/" + name + "/engine").c_str(), EngineGlyph, mode, glyph);
        benchmark::RegisterBenchmark(("RLE/" + name + "/allegro").c_str(), PeerGlyph, mode, glyph);
        list.push_back({name, goal});
    };
    addGlyph("glyph_first_copy", Mode::Copy, 0, 1.0);
    addGlyph("glyph_last_copy", Mode::Copy, kGlyphs - 1, 1.0);
    addGlyph("glyph_last_remap", Mode::Remap, kGlyphs - 1, 0.8);
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;

    const std::vector<Comparison> comparisons = Register();
    std::printf("sprite %dx%d, %.1f%% transparent\n", kSpriteSide, kSpriteSide,
                100.0 - 100.0 * TheScene().opaque / (kSpriteSide * kSpriteSide));

    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-18s %10s %8s\n", "draw", "speed-up", "goal");
    for (const Comparison& c : comparisons) {
        const double engine = reporter.Median("RLE/" + c.name + "/engine");
        const double peer = reporter.Median("RLE/" + c.name + "/allegro");
        if (engine <= 0 || peer <= 0) continue;
        const double speedUp = peer / engine;
        std::printf("%-18s %9.2fx %7.1fx  %s\n", c.name.c_str(), speedUp, c.goal,
                    speedUp >= c.goal ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
