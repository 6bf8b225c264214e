// The pixel loop of the triangle fillers in blocks of eight pixels.
//
// Spans are short (eight pixels on average in a scene of small triangles), and a loop of
// one iteration per pixel mispredicts its exit on nearly every span (about a sixth of a
// textured span's time). The block painter runs one iteration per eight pixels, so every
// span of up to eight pixels takes the same path. It pays for the z-buffered forms, whose
// scalar loop merges every pixel and z cell on its own; for the others the lanes past the
// span cost more than the mispredictions, and they keep the scalar loop. Within a block,
// the lanes' texture coordinates, texel indices, light levels, depths and depth tests are
// computed together in vector registers, the table lookups lane by lane; the block is
// merged into the target with one 8-byte store (and into the z-buffer with two 16-byte
// stores) under a mask of the lanes that are drawn. Lanes past the span are never drawn:
// they rewrite the target's own bytes and cells, so a block may reach past the span only
// where the clip rectangle goes on, and the pixels of a last block that would leave it go
// through the scalar loop.
//
// Every value is a 32-bit pattern added modulo 2^32, so lane i's value v + i * s is the
// value after i single steps: the blocks paint exactly what the scalar loop paints.
//
// The vector part uses SSE2, which every x86-64 processor has; elsewhere every span goes
// through the scalar loop.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FillContext.h"
#include "SpanPaint.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavraster::detail {

constexpr int32_t kBlock = 8;

#if defined(__SSE2__)

// Lanes 0-3 and 4-7 of one carried value.
struct LanePair {
    __m128i lo, hi, step; // step: eight single steps

    LanePair(uint32_t at, uint32_t d)
        : lo(_mm_setr_epi32(int(at), int(at + d), int(at + 2 * d), int(at + 3 * d))),
          hi(_mm_add_epi32(lo, _mm_set1_epi32(int(4 * d)))), step(_mm_set1_epi32(int(8 * d))) {}
    void Step() {
        lo = _mm_add_epi32(lo, step);
        hi = _mm_add_epi32(hi, step);
    }
};

// The byte mask of a block's first `lanes` pixels (all eight for lanes >= 8), from a table
// rather than a condition, which the compiler makes a branch that mispredicts whenever the
// last block of a span follows a full one.
inline uint64_t LaneMask(int32_t lanes) {
    static constexpr uint64_t kMasks[kBlock + 1] = {
        0,           0xFF,         0xFFFF,         0xFFFFFF,
        0xFFFFFFFF,  0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF,
        ~uint64_t(0)};
    return kMasks[std::min(lanes, kBlock)];
}

inline uint64_t Low64(__m128i x) {
    return uint64_t(_mm_cvtsi128_si64(x));
}

// Paints the first `blocks` blocks of the n-pixel span at px (none may leave the clip
// rectangle) with values starting at v and stepping by s.
template <class Form>
[[gnu::always_inline]] inline void PaintBlocks(const FillContext& c, const TriangleColors& k,
                                               uint8_t* px, uint32_t* zc, int32_t n, int32_t blocks,
                                               const Carried& v, const Carried& s) {
    const uint8_t* const texels = c.texels;
    const uint8_t* const light = LightOf<Form>(c, k);
    const __m128i uShift = _mm_cvtsi32_si128(int(c.uShift)),
                  vShift = _mm_cvtsi32_si128(int(c.vShift));
    const __m128i uMask = _mm_set1_epi32(int(c.uMask)), vMask = _mm_set1_epi32(int(c.vMask));
    const __m128i zbase = _mm_set1_epi32(int(c.zbase));
    const __m128i sign = _mm_set1_epi32(int(0x80000000u));
    // Texels are bytes: a key above 255 matches none.
    const __m128i key = _mm_set1_epi8(char(c.colorKey));
    const uint64_t keyMatters = c.colorKey <= 0xFF ? ~uint64_t(0) : 0;
    const uint64_t solid = k.color * 0x0101010101010101u;

    LanePair u(v.u, s.u), w(v.v, s.v), level(v.level, s.level), z(v.z, s.z);
    for (int32_t b = 0; b < blocks; ++b) {
        uint64_t mask = LaneMask(n - b * kBlock);

        alignas(16) uint32_t index[kBlock], lev[kBlock];
        if constexpr (Form::kTextured) {
            auto at = [&](__m128i uu, __m128i ww) {
                return _mm_add_epi32(_mm_and_si128(_mm_srl_epi32(uu, uShift), uMask),
                                     _mm_and_si128(_mm_srl_epi32(ww, vShift), vMask));
            };
            _mm_store_si128(reinterpret_cast<__m128i*>(index), at(u.lo, w.lo));
            _mm_store_si128(reinterpret_cast<__m128i*>(index + 4), at(u.hi, w.hi));
        }
        if constexpr (Form::kGouraud) {
            // Levels inside the span lie between its ends, 0 ... 255; lanes past it run on
            // beyond, and the mask keeps their lookups inside the light row.
            const __m128i levels = _mm_set1_epi32(0xFF);
            _mm_store_si128(reinterpret_cast<__m128i*>(lev),
                            _mm_and_si128(_mm_srli_epi32(level.lo, 16), levels));
            _mm_store_si128(reinterpret_cast<__m128i*>(lev + 4),
                            _mm_and_si128(_mm_srli_epi32(level.hi, 16), levels));
        }

        uint64_t word = solid, texelWord = 0;
        if constexpr (Form::kTextured || Form::kGouraud) {
            word = 0;
#pragma GCC unroll 8
            for (int32_t i = 0; i < kBlock; ++i) {
                uint32_t out;
                if constexpr (Form::kTextured) {
                    const uint32_t t = texels[index[i]];
                    if constexpr (Form::kKeyed) texelWord |= uint64_t(t) << (8 * i);
                    if constexpr (Form::kGouraud)
                        out = light[(t << 8) + lev[i]];
                    else
                        out = light[t << 8];
                } else {
                    out = light[lev[i]];
                }
                word |= uint64_t(out) << (8 * i);
            }
        }
        if constexpr (Form::kKeyed)
            mask &=
                ~(Low64(_mm_cmpeq_epi8(_mm_cvtsi64_si128(int64_t(texelWord)), key)) & keyMatters);

        __m128i depthLo{}, depthHi{}, cellLo{}, cellHi{};
        if constexpr (Form::kUsed) {
            depthLo = _mm_add_epi32(zbase, _mm_srli_epi32(z.lo, Form::kDepthShift));
            depthHi = _mm_add_epi32(zbase, _mm_srli_epi32(z.hi, Form::kDepthShift));
            cellLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zc));
            cellHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zc + 4));
        }
        if constexpr (Form::kTests) {
            // A cell above the depth fails (unsigned, so both are compared with the sign
            // bit flipped).
            const __m128i failLo =
                _mm_cmpgt_epi32(_mm_xor_si128(cellLo, sign), _mm_xor_si128(depthLo, sign));
            const __m128i failHi =
                _mm_cmpgt_epi32(_mm_xor_si128(cellHi, sign), _mm_xor_si128(depthHi, sign));
            const __m128i fail =
                _mm_packs_epi16(_mm_packs_epi32(failLo, failHi), _mm_setzero_si128());
            mask &= ~Low64(fail);
        }

        uint64_t old;
        std::memcpy(&old, px, 8);
        old = (old & ~mask) | (word & mask);
        std::memcpy(px, &old, 8);

        if constexpr (Form::kStores) {
            const __m128i bytes = _mm_cvtsi64_si128(int64_t(mask));
            const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
            const __m128i drawLo = _mm_unpacklo_epi16(words, words);
            const __m128i drawHi = _mm_unpackhi_epi16(words, words);
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(zc),
                _mm_or_si128(_mm_and_si128(drawLo, depthLo), _mm_andnot_si128(drawLo, cellLo)));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(zc + 4),
                _mm_or_si128(_mm_and_si128(drawHi, depthHi), _mm_andnot_si128(drawHi, cellHi)));
        }

        px += kBlock;
        if constexpr (Form::kUsed) zc += kBlock;
        if constexpr (Form::kTextured) {
            u.Step();
            w.Step();
        }
        if constexpr (Form::kGouraud) level.Step();
        if constexpr (Form::kUsed) z.Step();
    }
}

#endif

// Paints the n-pixel span at px (and its z cells from zc) with values starting at v and
// stepping by s; u and v are here the 16.16 texture coordinates themselves. room >= n is
// how many pixels from px lie inside the clip rectangle.
template <class Form>
[[gnu::always_inline]] inline void PaintSpan(const FillContext& c, const TriangleColors& k,
                                             uint8_t* px, uint32_t* zc, int32_t n, int32_t room,
                                             Carried v, const Carried& s) {
    int32_t done = 0;
#if defined(__SSE2__)
    // Blocks pay where the scalar loop reads and merges z cells; without a z-buffer the
    // scalar loop is as fast.
    if constexpr (Form::kUsed) {
        const int32_t blocks = std::min((n + kBlock - 1) / kBlock, room / kBlock);
        PaintBlocks<Form>(c, k, px, zc, n, blocks, v, s);
        done = std::min(n, blocks * kBlock);
        if (done == n) return;
        Advance<Form>(v, s, uint32_t(done));
    }
#else
    (void)room;
#endif
    PaintRun<Form, true>(c, k, px + done, Form::kUsed ? zc + done : zc, n - done, v, s);
}

} // namespace tavraster::detail

namespace tavraster {

// The span kernel of processors without a faster one: the scalar loop, with the SSE2
// blocks for the z-buffered forms. Spans are worked out a row ahead of their painting
// (TriangleWalker.h), except the plain solid ones, which are memset calls.
struct PortableSpans {
    template <class Form> static constexpr bool BatchesRows() { return false; }
    template <class Form> static constexpr bool PrepareAhead() {
        return Form::kTextured || Form::kGouraud || Form::kUsed;
    }
    template <class Form>
    [[gnu::always_inline]] static void Paint(const FillContext& c, const TriangleColors& k,
                                             uint8_t* px, uint32_t* zc, int32_t n, int32_t room,
                                             const Carried& v, const Carried& s) {
        detail::PaintSpan<Form>(c, k, px, zc, n, room, v, s);
    }
};

} // namespace tavraster
