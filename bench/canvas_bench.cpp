// The canvas's copies to the screen, with each variant of the lookup kernels this
// processor runs (named by their level; TAV_SIMD caps which are run). Mode 1, the copy
// every portrait game makes each frame (the 208 x 280 canvas to (16, 25) of the 240 x 320
// 16-bit screen), side by side with SDL2 converting the same 8-bit palettised picture
// into an RGB565 surface (SDL_BlitSurface) and with memcpy of the same 280 destination
// rows; the 32-bit copies (modes 2, 11, 12) against memcpy of their own output rows; and
// every other copy routine, on the same number of pixels, against mode 1. A summary of
// the ratios and goals follows the runs.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PeerRun.h"
#include "PaletteLookup.h"
#include "TAVPalette.h"
#include "TAVScrAreaDevice.h"
#include "TAVScrDevice.h"
#include "TAVStdCanvas.h"

namespace {

constexpr int kW = 208, kH = 280, kLeft = 16, kTop = 25;

// A 240 x 320 screen in memory with any depth and pitches.
class MemoryScreen : public TAVScrDevice {
public:
    MemoryScreen(int bits, int xPitch, int yPitch)
    {
        caps_ = TAVSCREENCAPS{};
        caps_.width = 240;
        caps_.height = 320;
        caps_.bitsPerPixel = bits;
        caps_.bytesPerPixel = bits / 8;
        caps_.valid = 1;
        caps_.xPitch = xPitch;
        caps_.yPitch = yPitch;
        const int64_t lo = std::min<int64_t>({0, 239LL * xPitch, 319LL * yPitch, 239LL * xPitch + 319LL * yPitch});
        const int64_t hi = std::max<int64_t>({0, 239LL * xPitch, 319LL * yPitch, 239LL * xPitch + 319LL * yPitch});
        memory_.assign(size_t(hi - lo + 64), 0);
        origin_ = -lo;
    }
    uint32_t LockAddress(void** address) override
    {
        *address = memory_.data() + origin_;
        return 0;
    }
    uint32_t ReleaseAddress(void*) override { return 0; }
    uint32_t GetScreenCaps(TAVSCREENCAPS* caps) override
    {
        *caps = caps_;
        return 0;
    }
    uint8_t* Base() { return memory_.data() + origin_; }

private:
    TAVSCREENCAPS caps_;
    std::vector<uint8_t> memory_;
    int64_t origin_ = 0;
};

struct Setup {
    const char* name;
    int mode;
    int bits, xPitch, yPitch;
    bool landscape;  // a 280 x 208 canvas into the 208 x 280 area at (16, 25)
    int format;
    int rotate;
};

const Setup kSetups[] = {
    {"mode1", 1, 16, 2, 480, false, 8, 0},       {"mode2", 2, 32, 4, 960, false, 8, 0},
    {"mode3", 3, 8, 1, 240, false, 8, 0},        {"mode4", 4, 16, -640, 2, false, 8, 0},
    {"mode10", 10, 32, 4, 960, false, 32, 0},    {"mode11", 11, 32, 4, 960, true, 8, 0},
    {"mode12", 12, 32, 4, 960, true, 8, 1},      {"mode13", 13, 16, 2, 480, true, 8, 0},
    {"mode14", 14, 16, 2, 480, true, 8, 1},
};

// The picture every benchmark copies: random indices (no two neighbours alike more
// often than chance, the hardest case for table lookups).
const std::vector<uint8_t>& Picture()
{
    static const std::vector<uint8_t> picture = [] {
        std::vector<uint8_t> p(size_t(kW) * kH * 4);
        std::mt19937 rng(7);
        for (auto& b : p) b = uint8_t(rng());
        return p;
    }();
    return picture;
}

TAVPalette* MakePalette()
{
    TAVPalette* pal = TAVPalette::Create();
    pal->Realloc(256);
    std::mt19937 rng(3);
    for (int i = 0; i < 256; ++i) pal->colors[i] = rng() & 0xFFFFFF;
    return pal;
}

// A canvas bound to its screen, ready to copy.
struct Bound {
    explicit Bound(const Setup& s) : screen(s.bits, s.xPitch, s.yPitch), area(&screen, kLeft, kTop, kW, kH)
    {
        canvas = TAVStdCanvas::Create();
        const int w = s.landscape ? kH : kW, h = s.landscape ? kW : kH;
        canvas->Reset(w, h, s.format);
        const uint8_t* src = Picture().data();
        for (int y = 0; y < h; ++y) {
            const int n = w * canvas->bytesPerPixel;
            std::memcpy(canvas->LockData(0, y), src + size_t(y) * size_t(n), size_t(n));
        }
        TAVPalette* pal = MakePalette();
        canvas->SetPal(pal);
        pal->Release();
        canvas->SetRotateMode(s.rotate);
        canvas->SetScrDevice(s.landscape ? static_cast<TAVScrDevice*>(&area) : &screen);
        landscape = s.landscape;
    }
    ~Bound() { canvas->Release(); }
    void Copy()
    {
        if (landscape)
            canvas->CopyToScr(0, 0, kH, kW, 0, 0);
        else
            canvas->CopyToScr(kLeft, kTop, kW, kH, 0, 0);
    }
    MemoryScreen screen;
    TAVScrAreaDevice area;
    TAVStdCanvas* canvas;
    bool landscape;
};

void CopyBench(benchmark::State& state, const Setup& s, tavplat::SimdLevel level)
{
    tavplat::SetSimdCap(level);
    Bound b(s);
    if (b.canvas->copyMode != s.mode) {
        state.SkipWithError("the canvas chose another copy routine");
        return;
    }
    for (auto _ : state) {
        b.Copy();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_SdlBlit(benchmark::State& state)
{
    MemoryScreen screen(16, 2, 480);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(screen.Base(), 240, 320, 16, 480,
                                                          SDL_PIXELFORMAT_RGB565);
    if (!src || !dst) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, Picture().data() + y * kW, kW);
    TAVPalette* pal = MakePalette();
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = {Uint8(pal->colors[i] >> 16), Uint8(pal->colors[i] >> 8), Uint8(pal->colors[i]), 255};
    pal->Release();
    SDL_SetPaletteColors(src->format->palette, colors, 0, 256);
    for (auto _ : state) {
        SDL_Rect to{kLeft, kTop, kW, kH};
        SDL_BlitSurface(src, nullptr, dst, &to);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// The same 280 rows of 208 pixels of `bytes` bytes (416 or 832), copied as they are
// into a 240 x 320 screen of that depth.
void BM_Memcpy(benchmark::State& state, int bytes)
{
    MemoryScreen screen(8 * bytes, bytes, 240 * bytes);
    const std::vector<uint8_t> rows(Picture().begin(), Picture().begin() + kW * kH * bytes);
    const int pitch = 240 * bytes, row = kW * bytes;
    uint8_t* dst = screen.Base() + kTop * pitch + kLeft * bytes;
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) std::memcpy(dst + y * pitch, rows.data() + y * row, size_t(row));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void PrintRatio(const std::string& what, double ratio, const char* goalText, bool met)
{
    std::printf("%-44s %8.2f   %-8s %s\n", what.c_str(), ratio, goalText, met ? "met" : "NOT MET");
}

// The levels whose lookup variants differ, highest first, up to the cap TAV_SIMD sets.
std::vector<tavplat::SimdLevel> LevelsToRun()
{
    const auto& family = tavcanvas::LookupFamily();
    std::vector<tavplat::SimdLevel> levels;
    const tavcanvas::LookupVariant* above = nullptr;
    for (int l = int(tavplat::SimdCapFromEnvironment()); l >= 0; --l) {
        const auto level = tavplat::SimdLevel(l);
        if (&family.Best(level) == above) continue;
        above = &family.Best(level);
        levels.push_back(level);
    }
    return levels;
}

bool UsesLookup(const Setup& s)
{
    return s.mode != 3 && s.mode != 10;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;

    const std::vector<tavplat::SimdLevel> levels = LevelsToRun();
    auto name = [](const Setup& s, tavplat::SimdLevel level) {
        return std::string("Copy/") + s.name + "/" + tavplat::SimdLevelName(level);
    };
    for (const Setup& s : kSetups) {
        if (!UsesLookup(s)) {
            // No lookup: the same copy at every level.
            benchmark::RegisterBenchmark((std::string("Copy/") + s.name).c_str(), CopyBench, s,
                                         levels.front());
            continue;
        }
        for (tavplat::SimdLevel level : levels)
            benchmark::RegisterBenchmark(name(s, level).c_str(), CopyBench, s, level);
    }
    benchmark::RegisterBenchmark("Peer/SDL_BlitSurface", BM_SdlBlit);
    benchmark::RegisterBenchmark("Peer/memcpy", BM_Memcpy, 2);
    benchmark::RegisterBenchmark("Peer/memcpy32", BM_Memcpy, 4);

    std::printf("lookup variants:");
    for (tavplat::SimdLevel level : levels)
        std::printf(" %s (%s)", tavplat::SimdLevelName(level),
                    tavcanvas::LookupFamily().Best(level).name);
    std::printf("\n");
    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tavplat::SetSimdCap(tavplat::SimdCapFromEnvironment());

    const double sdl = reporter.Median("Peer/SDL_BlitSurface");
    const double mem = reporter.Median("Peer/memcpy");
    const double mem32 = reporter.Median("Peer/memcpy32");
    std::printf("\n%-44s %8s   %-8s\n", "comparison", "ratio", "goal");
    for (tavplat::SimdLevel level : levels) {
        const std::string tag = std::string(" (") + tavplat::SimdLevelName(level) + ")";
        const bool portable = level == tavplat::SimdLevel::Portable;
        const double mode1 = reporter.Median(name(kSetups[0], level));
        if (mode1 <= 0) continue;
        if (sdl > 0) {
            const double goal = portable ? 1.5 : 2.0;
            PrintRatio("mode 1 speed-up over SDL" + tag, sdl / mode1, portable ? ">= 1.5" : ">= 2",
                       sdl / mode1 >= goal);
        }
        if (mem > 0)
            PrintRatio("mode 1 time / memcpy time" + tag, mode1 / mem, "<= 2", mode1 / mem <= 2);
        for (const Setup& s : kSetups) {
            const double t = reporter.Median(UsesLookup(s) ? name(s, level) : std::string("Copy/") + s.name);
            if (s.mode == 1 || t <= 0) continue;
            if ((s.mode == 2 || s.mode == 11 || s.mode == 12) && mem32 > 0)
                PrintRatio(std::string(s.name) + " time / memcpy of its bytes" + tag, t / mem32, "<= 2",
                           t / mem32 <= 2);
            PrintRatio(std::string(s.name) + " time / mode 1 time" + tag, t / mode1, "<= 2", t / mode1 <= 2);
        }
    }
    benchmark::Shutdown();
    return 0;
}
