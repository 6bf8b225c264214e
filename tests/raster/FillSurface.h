// A target, z-buffer, texture and tables for the filler tests, all in plain vectors, and
// the FillContext over them. The clip rectangle lies inside the target with a border all
// round, and the z-buffer covers exactly the clip rectangle (as a viewport-sized
// z-buffer does), so a filler that strays outside it either changes a border pixel or
// leaves the z vector, which the sanitizer build reports.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "DepthToW.h"
#include "FillContext.h"

namespace rastertest {

struct FillSurface {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> zcells;
    std::vector<uint8_t> texture;
    std::vector<uint8_t> light;
    std::vector<uint8_t> effect;
    std::vector<int32_t> depthToW;
    tavraster::FillContext c;

    // A width x height target clipped to [x0, x1] x [y0, y1], a 2^order-texel texture.
    FillSurface(int w, int h, int x0, int y0, int x1, int y1, int order = 4)
        : width(w), height(h), pixels(size_t(w * h)), zcells(size_t((x1 - x0 + 1) * (y1 - y0 + 1))),
          texture(size_t(1) << (2 * order)), light(65536), effect(256),
          depthToW(tavraster::kDepthToWSize) {
        c.pixels = pixels.data();
        c.pitch = w;
        c.zcells = zcells.data();
        c.zpitch = x1 - x0 + 1;
        c.zx = -x0;
        c.zy = -y0;
        c.x0 = x0;
        c.y0 = y0;
        c.x1 = x1;
        c.y1 = y1;
        c.zbase = 1000000;
        c.light = light.data();
        c.effect = effect.data();
        c.texels = texture.data();
        c.uShift = uint32_t(26 - order);
        c.vShift = uint32_t(26 - 2 * order);
        c.uMask = (1u << order) - 1;
        c.vMask = (1u << (2 * order)) - (1u << order);
        tavraster::BuildDepthToW(depthToW.data(), 1.0f, 64.0f);
        c.depthToW = depthToW.data();
    }

    // Random pixels and z cells near the z base.
    void Randomise(std::mt19937& rng) {
        for (auto& p : pixels)
            p = uint8_t(rng());
        for (auto& z : zcells)
            z = c.zbase + rng() % 65536;
    }

    // Random tables, and a texture in which about one texel in eight is 0 (the colour key
    // of the keyed fillers).
    void RandomiseTables(std::mt19937& rng) {
        for (auto& t : texture)
            t = rng() % 8 == 0 ? 0 : uint8_t(rng());
        for (auto& l : light)
            l = uint8_t(rng());
        for (auto& e : effect)
            e = uint8_t(rng());
        c.colorKey = 0;
    }

    // A copy with its own pixels and z cells that reads the tables and texture of o, which
    // must outlive it.
    FillSurface(const FillSurface& o)
        : width(o.width), height(o.height), pixels(o.pixels), zcells(o.zcells), c(o.c) {
        c.pixels = pixels.data();
        c.zcells = zcells.data();
    }
    FillSurface& operator=(const FillSurface&) = delete;

    uint8_t At(int x, int y) const { return pixels[size_t(y * width + x)]; }
    uint32_t ZAt(int x, int y) const { return zcells[size_t((y + c.zy) * c.zpitch + (x + c.zx))]; }
};

} // namespace rastertest
