// The span kernel of processors with AVX-512 (F, BW) and BMI2.
//
// Texel index: u and v ride in one 64-bit register, v in the high half, so one addition
// steps both and one bit extract (pext) gathers the column bits of u and the row bits of
// v into the texel index. That is exact while u does not wrap within the span: only bits
// below 26 of u reach the index, so u is first moved by whole repeats (multiples of 2^26)
// to where the span's u values stay inside 0 ... 2^32 - 1, which fails only for spans
// that cross about 64 repeats; those take the scalar loop of every processor.
//
// Spans that only write pixels are painted by that loop straight into the target. Spans
// with a colour key or a z-buffer are painted in two steps, up to 64 pixels at a time:
// the pixel values (and texels) into a buffer, one scalar loop; then 16 pixels a step, a
// mask of the pixels that are drawn (inside the span, texel not the key, depth test
// passed) is formed in vector registers and the pixels and z cells are stored under it.
// Masked loads and stores never touch the lanes past the span, so spans need no room
// beyond their end and the merge has no branch per pixel.
//
// Only these functions use the instructions (per-function target attributes); the filler
// family (Fillers.h) runs them only on processors that have them.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "FillContext.h"
#include "SpanPaint.h"

#define TAV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#define TAV_AVX512_FLAT __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2"), flatten))

namespace tavraster {

struct Avx512Spans {
    // A pixel costs so little here that spans go one by one, except the perspective
    // spans, whose corrections at both ends then overlap the painting of the row above.
    template <class Form> static constexpr bool PrepareAhead() {
        return Form::kMapping == Mapping::Perspective;
    }

    // u and v of one span packed for the bit extract.
    struct PackedUV {
        uint64_t uv, step, fields;
    };

    // Packs n pixels' worth of u and v starting at (u, v) and stepping by (du, dv); false
    // when u would wrap within them even after the move by whole repeats.
    TAV_AVX512 static bool Pack(const FillContext& c, uint32_t u, uint32_t v, uint32_t du,
                                uint32_t dv, int32_t n, PackedUV& p) {
        const int64_t step = int32_t(du);
        constexpr uint64_t kRepeat = uint64_t(1) << 26, kWrap = uint64_t(1) << 32;
        uint64_t from = u & (kRepeat - 1);
        if (step < 0) from += kWrap - kRepeat;
        const int64_t last = int64_t(from) + step * (n - 1);
        if (last < 0 || last >= int64_t(kWrap)) return false;
        p.uv = (uint64_t(v) << 32) + from;
        p.step = (uint64_t(dv) << 32) + uint64_t(step);
        p.fields = uint64_t(c.uMask) << c.uShift | (uint64_t(c.vMask) << c.vShift) << 32;
        return true;
    }

    // The value of n pixels: into out (and their texels into texels, for keyed forms), or
    // straight into the target when Direct.
    template <class Form, bool Direct>
    TAV_AVX512 static void Values(const FillContext& c, const TriangleColors& k, uint8_t* out,
                                  uint8_t* texels, int32_t n, PackedUV p, uint32_t level,
                                  uint32_t dl) {
        const uint8_t* const tex = c.texels;
        const uint8_t* const light = Form::kGouraud && !Form::kTextured ? k.row
                                     : Form::kGouraud                   ? c.light
                                                                        : k.column;
        for (int32_t i = 0; i < n; ++i) {
            uint8_t o;
            if constexpr (Form::kTextured) {
                const uint32_t t = tex[_pext_u64(p.uv, p.fields)];
                p.uv += p.step;
                if constexpr (Form::kKeyed && !Direct) texels[i] = uint8_t(t);
                if constexpr (Form::kGouraud)
                    o = light[(t << 8) + (level >> 16)];
                else
                    o = light[t << 8];
            } else if constexpr (Form::kGouraud) {
                o = light[level >> 16];
            } else {
                o = k.color;
            }
            if constexpr (Form::kGouraud) level += dl;
            out[i] = o;
        }
    }

    // Stores the n <= 64 buffered pixels at px (and their depths at zc) where they are
    // drawn; z is the first pixel's carried depth, dz its step.
    template <class Form>
    TAV_AVX512 static void Merge(const FillContext& c, uint8_t* px, uint32_t* zc, const uint8_t* out, const uint8_t* texels,
                                 int32_t n, uint32_t z, uint32_t dz) {
        const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        __m512i depth = _mm512_add_epi32(_mm512_set1_epi32(int(z)),
                                         _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(dz))));
        const __m512i depthStep = _mm512_set1_epi32(int(16 * dz));
        const __m512i zbase = _mm512_set1_epi32(int(c.zbase));
        // Texels are bytes: a key above 255 matches none.
        const __m128i key = _mm_set1_epi8(char(c.colorKey));
        const __mmask16 keyMatters = c.colorKey <= 0xFF ? 0xFFFF : 0;
        for (int32_t j = 0; j < n; j += 16) {
            const __mmask16 live = __mmask16(_bzhi_u32(0xFFFF, uint32_t(n - j)));
            __mmask16 draw = live;
            if constexpr (Form::kKeyed)
                draw &= ~(_mm_mask_cmpeq_epi8_mask(live, _mm_loadu_si128(
                                                             reinterpret_cast<const __m128i*>(texels + j)),
                                                   key) &
                          keyMatters);
            __m512i d{};
            if constexpr (Form::kUsed)
                d = _mm512_add_epi32(zbase, _mm512_maskz_srli_epi32(0xFFFF, depth, Form::kDepthShift));
            if constexpr (Form::kTests) {
                const __m512i cells = _mm512_maskz_loadu_epi32(live, zc + j);
                draw = _mm512_mask_cmple_epu32_mask(draw, cells, d);
            }
            if constexpr (Form::kStores) _mm512_mask_storeu_epi32(zc + j, draw, d);
            _mm_mask_storeu_epi8(px + j, draw,
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j)));
            depth = _mm512_add_epi32(depth, depthStep);
        }
    }

    template <class Form>
    TAV_AVX512 static void Paint(const FillContext& c, const TriangleColors& k, uint8_t* px,
                                 uint32_t* zc, int32_t n, int32_t /*room*/, Carried v,
                                 const Carried& s) {
        if constexpr (!Form::kTextured && !Form::kGouraud && !Form::kUsed) {
            detail::PaintRun<Form>(c, k, px, zc, n, v, s);
        } else if constexpr (!Form::kKeyed && !Form::kUsed) {
            PackedUV p{};
            if (Form::kTextured && !Pack(c, v.u, v.v, s.u, s.v, n, p))
                return detail::PaintRun<Form>(c, k, px, zc, n, v, s);
            Values<Form, true>(c, k, px, nullptr, n, p, v.level, s.level);
        } else {
            alignas(64) uint8_t out[64], texels[64];
            constexpr int32_t kChunk = 64;
            for (int32_t i = 0; i < n; i += kChunk) {
                const int32_t m = std::min(kChunk, n - i);
                PackedUV p{};
                if (Form::kTextured && !Pack(c, v.u, v.v, s.u, s.v, m, p)) {
                    detail::PaintRun<Form>(c, k, px + i, Form::kUsed ? zc + i : zc, m, v, s);
                } else {
                    Values<Form, false>(c, k, out, texels, m, p, v.level, s.level);
                    Merge<Form>(c, px + i, Form::kUsed ? zc + i : zc, out, texels, m, v.z,
                                s.z);
                }
                detail::Advance<Form>(v, s, uint32_t(kChunk));
            }
        }
    }
};

} // namespace tavraster
