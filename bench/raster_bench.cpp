// The rasterizer's triangle fillers side by side with Allegro 4's software 3D triangles:
// the same 1000 screen-space triangles on a 208 x 280 8-bit target with a 64 x 64 texture,
// each filler against the Allegro polygon type that does the same work, plain and
// z-buffered. The engine draws them as one DrawIndexedVertexes list of screen vertices
// (so its screen stage is timed too), Allegro with one triangle3d call per triangle.
// A z-buffered frame starts with a cleared z-buffer on both sides: a z base step for the
// engine, clear_zbuffer for Allegro. After the runs a summary gives each filler's speed
// relative to Allegro's together with the speed-up it is expected to reach. The engine
// runs once per span kernel the processor has (named by its level; TAV_SIMD caps which
// are run), the fastest first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Fillers.h"
#include "PeerRun.h"
#include "TAVBlendTable8.h"
#include "TAVFXMath.h"
#include "TAVFXRaster8S.h"
#include "TAVFxTexture.h"
#include "TAVPalette.h"
#include "TAVStdCanvas.h"
#include "platform/SimdKernels.h"
#include "raster_allegro_peer.h"

namespace {

constexpr int kW = 208, kH = 280, kTriangles = 1000, kSide = 64;
constexpr float kNear = 1.0f, kFar = 100.0f;

struct Scene {
    std::vector<TAVFXTLVERTEX> vertices;
    std::vector<WORD> indices;
    std::vector<rasterpeer::Vertex> peerVertices;
    std::vector<uint8_t> texels = std::vector<uint8_t>(kSide * kSide);
    std::vector<uint8_t> map = std::vector<uint8_t>(256 * 256);

    TAVStdCanvas* canvas = nullptr;
    TAVFXRaster8S* raster = nullptr;
    TAVFxTexture* texture = nullptr;
    rasterpeer::Target* peerTarget = nullptr;
    rasterpeer::Triangles* peerTriangles = nullptr;

    Scene() {
        std::mt19937 rng(2024);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        for (auto& t : texels)
            t = rng() % 8 == 0 ? 0 : uint8_t(1 + rng() % 255);
        for (auto& m : map)
            m = uint8_t(rng());

        // Triangles of up to 48 pixels a side anywhere on the target; view z 2 ... 12.
        const float q = kFar / (kFar - kNear);
        for (int t = 0; t < kTriangles; ++t) {
            const float cx = uniform(24, kW - 25), cy = uniform(24, kH - 25);
            const int color = int(rng() % 256);
            for (int k = 0; k < 3; ++k) {
                const int x = int(cx + uniform(-24, 24)), y = int(cy + uniform(-24, 24));
                const float z = uniform(2, 12), u = uniform(0, 128), v = uniform(0, 128);
                const int level = int(rng() % 256);
                TAVFXTLVERTEX e{};
                e.x = x;
                e.y = y;
                e.z = int32_t(65536.0f * (1.0f - q * (1.0f - kNear / z)));
                e.rhw = int32_t(65536.0f / z);
                e.color = uint32_t(level) << 8 | uint32_t(color);
                e.u = int32_t(u * 1024 / kSide);
                e.v = int32_t(v * 1024 / kSide);
                vertices.push_back(e);
                indices.push_back(WORD(indices.size()));
                // Allegro's flat colour is the first vertex's c; Gouraud colours and lit
                // levels are per vertex.
                peerVertices.push_back({float(x), float(y), z, u, v, k == 0 ? color : level});
            }
        }

        canvas = TAVStdCanvas::Create();
        canvas->Reset(kW, kH, 8);
        TAVPalette* pal = TAVPalette::Create();
        canvas->SetPal(pal);
        pal->Release();
        raster = TAVFXRaster8S::Create();
        raster->SetRastTarget(canvas);
        TAVBlendTable8* light = TAVBlendTable8::Create();
        light->SetTableSize(256);
        // The engine's light table is indexed colour * 256 + level, Allegro's map level * 256 +
        // colour.
        for (int c = 0; c < 256; ++c)
            for (int l = 0; l < 256; ++l)
                light->table[c * 256 + l] = map[size_t(l * 256 + c)];
        raster->SetLightPal(light);
        light->Release();
        raster->SetViewport(0, 0, kW, kH, 0, 65535);
        raster->CreateZBuffer(0);
        TAVFXMATRIX p = tavProjectMatrix(102944, 65536, int(kNear * 65536), int(kFar * 65536));
        raster->SetMatrix(2, p);
        texture = TAVFxTexture::Create();
        texture->Reset(kSide, kSide, 8);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                *static_cast<uint8_t*>(texture->LockData(x, y)) = texels[size_t(y * kSide + x)];
        raster->BeginRast();

        if (!rasterpeer::Start()) {
            std::fprintf(stderr, "rasterbench: Allegro could not be started\n");
            return;
        }
        peerTarget = rasterpeer::MakeTarget(kW, kH, texels.data(), kSide, map.data());
        peerTriangles = rasterpeer::MakeTriangles(peerVertices.data(), kTriangles);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// One filler's states and its Allegro counterpart.
struct Pair {
    const char* name;
    DWORD shade, perspective, key;
    bool textured;
    rasterpeer::Type peer;
    double goal;
};

void EngineDraw(benchmark::State& state, Pair p, bool zbuf, tavplat::SimdLevel level) {
    // The rasterizer takes its fillers from the variant the cap selects at each draw.
    tavplat::SetSimdCap(level);
    Scene& s = TheScene();
    TAVFXRaster8S* r = s.raster;
    r->SetTexture(p.textured ? s.texture : nullptr);
    r->SetRasterState(TAVFXRS_SHADEMODE, p.shade);
    r->SetRasterState(TAVFXRS_PERSPECTIVE, p.perspective);
    r->SetRasterState(TAVFXRS_COLORKEYENABLE, p.key);
    r->SetRasterState(TAVFXRS_COLORKEY, 0);
    r->SetRasterState(TAVFXRS_ZENABLE, zbuf ? 1 : 0);
    for (auto _ : state) {
        if (zbuf) r->Clear(0, 0, TAVFXRaster8S::CLEAR_ZBUFFER);
        r->DrawIndexedVertexes(TAVFXVT_TLVERTEX, s.vertices.data(), int(s.vertices.size()),
                               s.indices.data(), int(s.indices.size()), 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}

void PeerDraw(benchmark::State& state, Pair p, bool zbuf) {
    Scene& s = TheScene();
    if (!s.peerTarget || !s.peerTriangles) {
        state.SkipWithError("Allegro is not available");
        return;
    }
    for (auto _ : state) {
        rasterpeer::Draw(s.peerTarget, s.peerTriangles, p.peer, zbuf);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}

struct Comparison {
    std::string name, engine;
    double goal;
};

// The span kernels to run, highest first, up to the cap TAV_SIMD sets.
std::vector<const tavraster::TriangleFillerVariant*> KernelsToRun() {
    const auto& family = tavraster::TriangleFillerFamily();
    std::vector<const tavraster::TriangleFillerVariant*> kernels;
    for (int l = int(tavplat::SimdCapFromEnvironment()); l >= 0; --l) {
        const auto* variant = &family.Best(tavplat::SimdLevel(l));
        if (kernels.empty() || kernels.back() != variant) kernels.push_back(variant);
    }
    return kernels;
}

std::vector<Comparison> Register() {
    using rasterpeer::Type;
    // The solid flat fill is bound by memory writes on both sides: it is only meant to
    // keep up.
    const Pair pairs[] = {
        {"FSC", 1, 0, 0, false, Type::Flat, 1.0},    {"GSC", 2, 0, 0, false, Type::Gcol, 1.5},
        {"FST", 1, 0, 0, true, Type::Atex, 1.5},     {"FPT", 1, 1, 0, true, Type::Ptex, 1.5},
        {"FSK", 1, 0, 1, true, Type::AtexMask, 1.5}, {"GST", 2, 0, 0, true, Type::AtexLit, 1.5},
    };
    std::vector<Comparison> list;
    for (bool zbuf : {false, true})
        for (const Pair& p : pairs) {
            const std::string name = std::string(p.name) + (zbuf ? "ZWR" : "");
            for (const auto* kernel : KernelsToRun()) {
                const std::string engine = kernel->name;
                benchmark::RegisterBenchmark(("Raster/" + name + "/" + engine).c_str(), EngineDraw,
                                             p, zbuf, kernel->level);
                list.push_back({name, engine, zbuf ? 1.5 : p.goal});
            }
            benchmark::RegisterBenchmark(("Raster/" + name + "/allegro").c_str(), PeerDraw, p,
                                         zbuf);
        }
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;
    const std::vector<Comparison> comparisons = Register();
    TheScene();

    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-10s %-9s %14s %14s %9s %6s\n", "filler", "kernel", "engine tri/s",
                "allegro tri/s", "speed-up", "goal");
    for (const Comparison& c : comparisons) {
        const double engine = reporter.Median("Raster/" + c.name + "/" + c.engine);
        const double peer = reporter.Median("Raster/" + c.name + "/allegro");
        if (engine <= 0 || peer <= 0) continue;
        const double speedUp = peer / engine;
        // Median CPU times are in nanoseconds per frame of kTriangles triangles.
        std::printf("%-10s %-9s %14.0f %14.0f %8.2fx %5.1fx  %s\n", c.name.c_str(),
                    c.engine.c_str(), kTriangles / engine * 1e9, kTriangles / peer * 1e9, speedUp,
                    c.goal, speedUp >= c.goal ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
