// Imaging benchmarks, each side by side with its peer in one run:
//   - building a light table and a 50 % blend table for a 256-colour palette, against
//     Allegro 4's create_light_table / create_trans_table without an RGB map (both sides
//     search the palette exactly); goal: at least 4 times faster;
//   - 8-bit Blt, BltK and FillRect of a canvas-sized and a sprite-sized rectangle,
//     against memcpy / memset of the same rows; goal: no more than 1.5 times their time.
//     BltK runs once per variant of the key-merge kernels this processor runs (named by
//     their level; TAV_SIMD caps which are run).
// Each benchmark is repeated with the repetitions interleaved, and after the runs a
// summary prints the ratio of median times next to each goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PeerRun.h"
#include "PixelSpans.h"
#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVPalette.h"
#include "image_allegro_peer.h"

namespace {

// A game-like palette: 16 hues, each a ramp of 16 brightness steps from dark to light.
std::vector<uint32_t> GamePalette()
{
    static const uint32_t hues[16] = {0xFFFFFF, 0xFF2020, 0xFF8020, 0xFFE040, 0x80FF40, 0x20C020,
                                      0x20FFC0, 0x20C0FF, 0x2060FF, 0x8040FF, 0xFF40E0, 0xC08060,
                                      0x806040, 0x60A0A0, 0xA0A060, 0xFFC0A0};
    std::vector<uint32_t> pal;
    for (uint32_t hue : hues)
        for (int step = 0; step < 16; ++step) {
            auto ch = [&](int shift) {
                int c = int((hue >> shift) & 0xFF);
                // Dark half scales the hue down, light half blends it towards white.
                int v = step < 8 ? c * (step + 1) / 8 : c + (255 - c) * (step - 7) / 10;
                return uint32_t(v > 255 ? 255 : v);
            };
            pal.push_back(ch(16) << 16 | ch(8) << 8 | ch(0));
        }
    return pal;
}

struct Scene {
    TAVPalette* pal;
    TAVRowImage* canvas;  // 208 x 280, the game canvas size
    TAVRowImage* source;  // same size, about 40 % key pixels
    std::vector<uint8_t> scratch;
};

Scene& TheScene()
{
    static Scene scene = [] {
        Scene s;
        std::vector<uint32_t> colors = GamePalette();
        s.pal = TAVPalette::Create();
        std::memcpy(s.pal->colors, colors.data(), 1024);
        s.canvas = TAVRowImage::Create();
        s.canvas->Reset(208, 280, 8);
        s.source = TAVRowImage::Create();
        s.source->Reset(208, 280, 8);
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 208; ++x) {
                auto* p = static_cast<uint8_t*>(s.source->LockData(x, y));
                *p = (x * 7 + y * 3) % 10 < 4 ? 0 : uint8_t(1 + (x + y) % 255);
            }
        s.canvas->FillRect(0, 0, 207, 279, 5);
        s.scratch.resize(65536);
        allegrotables::SetPalette(colors.data());
        return s;
    }();
    return scene;
}

void LightEngine(benchmark::State& state)
{
    Scene& s = TheScene();
    TAVBlendTable8* t = TAVBlendTable8::Create();
    for (auto _ : state) {
        t->BuildLightPal(s.pal);
        benchmark::DoNotOptimize(t->table);
    }
    t->Release();
}

void LightAllegro(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        allegrotables::BuildLightTable(s.scratch.data());
        benchmark::DoNotOptimize(s.scratch.data());
    }
}

void BlendEngine(benchmark::State& state)
{
    Scene& s = TheScene();
    TAVBlendTable8* t = TAVBlendTable8::Create();
    for (auto _ : state) {
        t->BuildAphaTable(s.pal, 0.5f, 0.5f);
        benchmark::DoNotOptimize(t->table);
    }
    t->Release();
}

void BlendAllegro(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        allegrotables::BuildTransTable(s.scratch.data());
        benchmark::DoNotOptimize(s.scratch.data());
    }
}

// The 8-bit operations on a w x h rectangle at (x, y), and the same rows through the C
// library's memcpy and memset.
enum class Op { Blt, BltK, Fill };

void RowsEngine(benchmark::State& state, Op op, int w, int h, tavplat::SimdLevel level)
{
    tavplat::SetSimdCap(level);
    Scene& s = TheScene();
    const int x = 3, y = 5;
    for (auto _ : state) {
        switch (op) {
        case Op::Blt: s.canvas->Blt(s.source, x, y, w, h, 0, 0); break;
        case Op::BltK: s.canvas->BltK(s.source, x, y, w, h, 0, 0, 0); break;
        case Op::Fill: s.canvas->FillRect(x, y, x + w - 1, y + h - 1, 9); break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h);
}

void RowsLibc(benchmark::State& state, Op op, int w, int h)
{
    Scene& s = TheScene();
    const int x = 3, y = 5;
    uint8_t* dst = static_cast<uint8_t*>(s.canvas->LockData(x, y));
    const uint8_t* src = static_cast<const uint8_t*>(s.source->LockData(0, 0));
    const int dstPitch = s.canvas->pitch, srcPitch = s.source->pitch;
    for (auto _ : state) {
        for (int j = 0; j < h; ++j) {
            if (op == Op::Fill)
                std::memset(dst + j * dstPitch, 9, size_t(w));
            else
                std::memcpy(dst + j * dstPitch, src + j * srcPitch, size_t(w));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h);
}

struct Comparison {
    std::string name, engine, peer;
    bool speedUp;  // true: goal is peer/engine >= goal; false: engine/peer <= goal
    double goal;
};

std::vector<Comparison> Register()
{
    std::vector<Comparison> list;
    benchmark::RegisterBenchmark("Table/light/engine", LightEngine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table/light/allegro", LightAllegro)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table/blend/engine", BlendEngine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table/blend/allegro", BlendAllegro)->Unit(benchmark::kMillisecond);
    list.push_back({"light table", "Table/light/engine", "Table/light/allegro", true, 4.0});
    list.push_back({"blend table", "Table/blend/engine", "Table/blend/allegro", true, 4.0});

    struct Size {
        const char* name;
        int w, h;
    };
    const Size sizes[] = {{"200x270", 200, 270}, {"64x64", 64, 64}};
    const struct {
        const char* name;
        Op op;
        const char* peer;
    } ops[] = {{"Blt", Op::Blt, "memcpy"}, {"BltK", Op::BltK, "memcpy"}, {"FillRect", Op::Fill, "memset"}};
    // The levels whose key-merge variants differ, highest first, up to TAV_SIMD's cap.
    std::vector<tavplat::SimdLevel> levels;
    const auto& family = tavimage::KeyMergeFamily();
    for (int l = int(tavplat::SimdCapFromEnvironment()); l >= 0; --l) {
        const auto level = tavplat::SimdLevel(l);
        if (levels.empty() || &family.Best(level) != &family.Best(levels.back()))
            levels.push_back(level);
    }
    for (const auto& o : ops)
        for (const Size& sz : sizes) {
            const std::string base = std::string("Rows/") + o.name + "/" + sz.name;
            const std::string peer = base + "/" + o.peer;
            benchmark::RegisterBenchmark(peer.c_str(), RowsLibc, o.op, sz.w, sz.h);
            if (o.op != Op::BltK) {
                const std::string engine = base + "/engine";
                benchmark::RegisterBenchmark(engine.c_str(), RowsEngine, o.op, sz.w, sz.h,
                                             levels.front());
                list.push_back({std::string(o.name) + " " + sz.name + " vs " + o.peer, engine,
                                peer, false, 1.5});
                continue;
            }
            for (tavplat::SimdLevel level : levels) {
                const std::string engine = base + "/" + tavplat::SimdLevelName(level);
                benchmark::RegisterBenchmark(engine.c_str(), RowsEngine, o.op, sz.w, sz.h, level);
                list.push_back({std::string(o.name) + " " + sz.name + " (" +
                                    family.Best(level).name + ") vs " + o.peer,
                                engine, peer, false, 1.5});
            }
        }
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;
    if (!allegrotables::Start()) {
        std::fprintf(stderr, "imgbench: Allegro could not start\n");
        return 1;
    }
    const std::vector<Comparison> comparisons = Register();
    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tavplat::SetSimdCap(tavplat::SimdCapFromEnvironment());

    std::printf("\n%-38s %10s %8s\n", "comparison", "result", "goal");
    for (const Comparison& c : comparisons) {
        const double engine = reporter.Median(c.engine), peer = reporter.Median(c.peer);
        if (engine <= 0 || peer <= 0) continue;
        const double v = c.speedUp ? peer / engine : engine / peer;
        const bool met = c.speedUp ? v >= c.goal : v <= c.goal;
        std::printf("%-38s %8.2fx %6.1fx%c  %s\n", c.name.c_str(), v, c.goal, c.speedUp ? '+' : '-',
                    met ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
