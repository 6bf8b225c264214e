// The scalar pixel loop of the triangle fillers: n pixels of one span, one at a time,
// from values that start at the span's left end and step by a constant per pixel. It
// paints every span on processors without the block painter (SpanBlocks.h) and the
// pixels the blocks leave.
#pragma once

#include <cstdint>
#include <cstring>

#include "FillContext.h"

namespace tavraster {

// Values interpolated across a triangle; a form uses only some of them.
struct Carried {
    uint32_t level = 0;    // light level << 16 (Gouraud)
    uint32_t u = 0, v = 0; // u, v << 16 (affine) or (u·r, v·r) << 16 (perspective)
    uint32_t z = 0;        // depth << 16, or depth << 6 in the perspective forms
};

// What is constant over one triangle.
struct TriangleColors {
    uint8_t color = 0;               // flat solid colour
    const uint8_t* row = nullptr;    // light row of the solid colour (Gouraud)
    const uint8_t* column = nullptr; // light column of the flat level (flat textured)
};

namespace detail {

// value += n * step for every value the form carries.
template <class Form> inline void Advance(Carried& c, const Carried& step, uint32_t n = 1) {
    if constexpr (Form::kGouraud) c.level += n * step.level;
    if constexpr (Form::kTextured) {
        c.u += n * step.u;
        c.v += n * step.v;
    }
    if constexpr (Form::kCarriesDepth) c.z += n * step.z;
}

// The light table a form's pixels are looked up in, indexed as its pixel loop does: the
// solid colour's row (Gouraud solid, by level), the whole table (Gouraud textured, by
// texel * 256 + level) or the flat level's column (flat textured, by texel * 256).
template <class Form> inline const uint8_t* LightOf(const FillContext& c, const TriangleColors& k) {
    if constexpr (Form::kGouraud && !Form::kTextured) return k.row;
    if constexpr (Form::kGouraud) return c.light;
    return k.column;
}

// Paints n pixels from px (and their z cells from zc) with values starting at v and
// stepping by s; u and v are here the 16.16 texture coordinates themselves. Everything
// the loop reads is copied to locals first: the pixel stores may alias any byte, so
// fields read through the context would be reloaded for every pixel.
//
// The texel index takes bits [26 - n, 26) of u as the column and of v as the row. With v
// carried as v * 2^n in 64 bits (exact in its low 32 + n bits, whatever wraps above),
// both are found with the one shift 26 - n: (u >> s) & uMask and (v' >> s) & vMask. The
// two fields lie side by side, so the index is ((u & uMask << s) | (v' & vMask << s)) >> s,
// one operation fewer per pixel.
//
// Keyed and depth-tested pixels are written without a branch (the old pixel and cell
// where the test fails): keys are scattered over the texture and overlapping triangles
// pass and fail the depth test in no order a branch could predict.
//
// With kOddFirst, Gouraud solid spans without a z-buffer take one branch for their n % 4
// pixels before the groups of four, rather than the branches on n % 4 of the loop the
// compiler unrolls, which are mostly mispredicted (n % 4 varies from row to row): pixels
// 0, (n % 4) / 2 and n % 4 - 1, each painted from its own values, are all of them (where
// there are fewer than three, some are painted again with the same value), and the rest
// is a multiple of four. That measured an eighth faster for them; textured spans, whose pixels
// cost more, measured no faster and keep the plain loop.
template <class Form, bool kOddFirst = false>
inline void PaintRun(const FillContext& c, const TriangleColors& k, uint8_t* px, uint32_t* zc,
                     int32_t n, Carried v, const Carried& s) {
    if constexpr (kOddFirst && Form::kGouraud && !Form::kTextured && !Form::kUsed) {
        if (n <= 0) return;
        const int32_t odd = n & 3;
        if (odd != 0) {
            auto one = [&](int32_t i) {
                Carried at = v;
                Advance<Form>(at, s, uint32_t(i));
                PaintRun<Form>(c, k, px + i, zc, 1, at, s);
            };
            one(0);
            one(odd >> 1);
            one(odd - 1);
            if (odd == n) return;
            Advance<Form>(v, s, uint32_t(odd));
        }
        PaintRun<Form>(c, k, px + odd, zc, n - odd, v, s);
    } else if constexpr (!Form::kGouraud && !Form::kTextured && !Form::kUsed) {
        std::memset(px, k.color, size_t(n));
    } else {
        const uint8_t* const texels = c.texels;
        const uint32_t shift = c.uShift, rowScale = c.uShift - c.vShift;
        const uint64_t colBits = uint64_t(c.uMask) << shift, rowBits = uint64_t(c.vMask) << shift;
        const uint32_t key = c.colorKey, zbase = c.zbase;
        const uint8_t* const light = LightOf<Form>(c, k);
        const uint8_t color = k.color;
        uint32_t level = v.level, z = v.z;
        uint64_t u = v.u, w = uint64_t(v.v) << rowScale;
        const uint32_t dl = s.level, dz = s.z;
        const uint64_t du = s.u, dw = uint64_t(s.v) << rowScale;
        // Four pixels per iteration: the loop's own count, compare and jump are a fair
        // part of a textured pixel's few instructions.
#pragma GCC unroll 4
        for (int32_t i = 0; i < n; ++i) {
            uint32_t depth = 0;
            bool draw = true;
            if constexpr (Form::kUsed) {
                depth = zbase + (z >> Form::kDepthShift);
                draw = Form::Passes(zc + i, depth);
            }
            uint8_t out;
            if constexpr (Form::kTextured) {
                const uint32_t t = texels[((u & colBits) | (w & rowBits)) >> shift];
                if constexpr (Form::kKeyed) draw = draw & (t != key);
                if constexpr (Form::kGouraud)
                    out = light[(t << 8) + (level >> 16)];
                else
                    out = light[t << 8];
            } else if constexpr (Form::kGouraud) {
                out = light[level >> 16];
            } else {
                out = color;
            }
            if constexpr (Form::kKeyed || Form::kTests) {
                // Masks rather than conditions: the compiler turns a conditional
                // store back into a branch.
                const uint32_t keep = uint32_t(draw) - 1;
                px[i] = uint8_t((out & ~keep) | (px[i] & keep));
                if constexpr (Form::kStores) zc[i] = (depth & ~keep) | (zc[i] & keep);
            } else if (draw) {
                px[i] = out;
                if constexpr (Form::kUsed) Form::Store(zc + i, depth);
            }
            if constexpr (Form::kGouraud) level += dl;
            if constexpr (Form::kTextured) {
                u += du;
                w += dw;
            }
            if constexpr (Form::kCarriesDepth) z += dz;
        }
    }
}

} // namespace detail

} // namespace tavraster
