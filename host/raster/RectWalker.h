// The walker of the textured-rectangle fillers: an upright rectangle of texels at one
// depth, clipped here to the clip rectangle (its last column and row included).
//
// Texture coordinates run from (u0, v0) at the rectangle's left and top edges to (u1, v1)
// at its right and bottom edges, stepping (u1 - u0) << 16 / width per column and likewise
// per row. A side cut by the clip rectangle moves its coordinate by the cut pixel count
// times the step, and the step is then recomputed from the cut ends. Both coordinates wrap
// over the texture (u as well as v, so no texel outside the texture is ever read).
// The plain forms write the texel, the Fx forms its entry of the effect row, and the Key
// forms leave pixels whose texel equals the colour key alone.
#pragma once

#include <algorithm>
#include <cstdint>

#include "FillContext.h"
#include "FillerForms.h"

namespace tavraster {

struct RectPrimitive {
    int32_t left = 0, top = 0, width = 0, height = 0; // pixels
    int32_t u0 = 0, v0 = 0, u1 = 0, v1 = 0;           // 1024 spans the texture once
    int32_t depth = 0;                                // 0 ... 65535
};

template <bool Keyed, bool Fx, Depth D> struct RectForm : DepthRule<D> {
    static constexpr bool kKeyed = Keyed;
    static constexpr bool kFx = Fx;
};

namespace detail {

// One axis of the rectangle after clipping: first pixel, pixel count, coordinate at the
// first pixel and its step, all 16.16 coordinates as 32-bit patterns.
struct RectAxis {
    int64_t first = 0, count = 0;
    uint32_t at = 0, step = 0;
};

inline RectAxis ClipRectAxis(int64_t first, int64_t count, int32_t c0, int32_t c1, int32_t lo,
                             int32_t hi) {
    RectAxis a{first, count, uint32_t(c0) << 16,
               uint32_t((int64_t(c1) - c0) * 65536 / std::max<int64_t>(count, 1))};
    const int64_t cutLow = std::max<int64_t>(0, lo - first);
    const int64_t cutHigh = std::max<int64_t>(0, first + count - 1 - hi);
    if (cutLow == 0 && cutHigh == 0) return a;
    a.first += cutLow;
    a.count -= cutLow + cutHigh;
    if (a.count <= 0) return a;
    const uint32_t start = a.at + uint32_t(cutLow) * a.step;
    const uint32_t end = (uint32_t(c1) << 16) - uint32_t(cutHigh) * a.step;
    a.at = start;
    a.step = uint32_t(int32_t(end - start) / a.count);
    return a;
}

} // namespace detail

template <class Form> int FillRect(const FillContext& c, const RectPrimitive& r) {
    using detail::ClipRectAxis;
    if (r.width <= 0 || r.height <= 0) return 1;
    const detail::RectAxis x = ClipRectAxis(r.left, r.width, r.u0, r.u1, c.x0, c.x1);
    const detail::RectAxis y = ClipRectAxis(r.top, r.height, r.v0, r.v1, c.y0, c.y1);
    if (x.count <= 0 || y.count <= 0) return 1;

    const uint32_t z = c.zbase + uint32_t(std::clamp(r.depth, 0, 65535));
    uint32_t v = y.at;
    for (int64_t j = 0; j < y.count; ++j, v += y.step) {
        const int32_t row = int32_t(y.first + j);
        const uint8_t* texRow = c.texels + ((v >> c.vShift) & c.vMask);
        uint8_t* px = c.Row(row) + x.first;
        uint32_t* zc = Form::kUsed ? c.ZCell(int32_t(x.first), row) : nullptr;
        uint32_t u = x.at;
        for (int64_t i = 0; i < x.count; ++i, u += x.step) {
            if constexpr (Form::kUsed)
                if (!Form::Passes(zc + i, z)) continue;
            const uint8_t t = texRow[(u >> c.uShift) & c.uMask];
            if constexpr (Form::kKeyed)
                if (t == c.colorKey) continue;
            px[i] = Form::kFx ? c.effect[t] : t;
            if constexpr (Form::kUsed) Form::Store(zc + i, z);
        }
    }
    return 1;
}

} // namespace tavraster
