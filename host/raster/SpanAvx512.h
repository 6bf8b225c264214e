// The span kernel of processors with AVX-512 (F, BW) and BMI2.
//
// Texel index: u and v ride in one 64-bit register, v in the high half, so one addition
// steps both and one bit extract (pext) gathers the column bits of u and the row bits of
// v into the texel index. That is exact while u does not wrap within the span: only bits
// below 26 of u reach the index, so u is first moved by whole repeats (multiples of 2^26)
// to where the span's u values stay inside 0 ... 2^32 - 1, which fails only for spans
// that cross about 64 repeats; those take the scalar loop of every processor.
//
// Spans that only write pixels are painted straight into the target, four pixels per
// loop iteration. Spans with a colour key or a z-buffer are painted in two steps, up to
// 64 pixels at a time: the pixel values (and texels) into a buffer, by the same scalar
// loop; then 16 pixels a step, a mask of the pixels that are drawn (inside the span,
// texel not the key, depth test passed) is formed in vector registers and the pixels and
// z cells are stored under it. Masked loads and stores never touch the lanes past the
// span, so spans need no room beyond their end and the merge has no branch per pixel.
//
// Rows: most affine and span-end perspective forms work out the spans of 16 rows at a
// time (PaintRows), lane by lane in vector registers: the rows' edge values, the span
// columns, the perspective corrections at both ends (the depth-to-w lookup and fixed
// multiplies, 16 lanes at a time, both ends of a batch of up to 8 rows together) and the
// steps (the reciprocal products of SpanDivide.h in double precision), each value exactly
// what PrepareSpan (TriangleWalker.h) gives. The set-up of a row then costs a few loads,
// and rows the clip rectangle cuts go back to PrepareSpan.
//
// Only these functions use the instructions (per-function target attributes); the filler
// family (Fillers.h) runs them only on processors that have them.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "FillContext.h"
#include "FillerForms.h"
#include "SpanDivide.h"
#include "SpanPaint.h"

#define TAV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#define TAV_AVX512_FLAT __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2"), flatten))
#define TAV_AVX512_INLINE                                                                          \
    __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2"), always_inline))

namespace tavraster {

struct Avx512Spans {
    // Gouraud solid spans without z-buffer gain nothing here: they take the portable
    // kernel's path (its scalar loop, each span worked out a row ahead), which measured
    // faster than the batches.
    template <class Form>
    static constexpr bool kShadedOnly = !Form::kTextured && Form::kGouraud && !Form::kUsed;

    // Affine lit textured spans that only write pixels go row by row too, each span
    // worked out a row ahead and painted by this kernel's pixel loop: with that loop
    // unrolled, this measured about an eighth faster than the batches.
    template <class Form>
    static constexpr bool kLitRows = (Form::kTextured && Form::kGouraud && !Form::kKeyed &&
                                      !Form::kUsed && Form::kMapping == Mapping::Affine);

    // The other affine and span-end perspective forms work out their spans 16 rows at a
    // time (PaintRows). The rest go row by row: a pixel costs so little here that working
    // out the next span ahead costs more than it saves.
    template <class Form> static constexpr bool BatchesRows() {
        return Form::kMapping != Mapping::Perspective8 && !kShadedOnly<Form> && !kLitRows<Form> &&
               (Form::kTextured || Form::kGouraud || Form::kUsed);
    }
    template <class Form> static constexpr bool PrepareAhead() {
        return kShadedOnly<Form> || kLitRows<Form>;
    }

    // Lane i holds v + i * d (modulo 2^32, as the edges step).
    TAV_AVX512 static __m512i Ramp(uint32_t v, uint32_t d) {
        const __m512i lane =
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return _mm512_add_epi32(_mm512_set1_epi32(int(v)),
                                _mm512_mullo_epi32(lane, _mm512_set1_epi32(int(d))));
    }

    TAV_AVX512 static __m256i Low(__m512i x) { return _mm512_castsi512_si256(x); }
    TAV_AVX512 static __m256i High(__m512i x) { return _mm512_extracti64x4_epi64(x, 1); }
    TAV_AVX512 static __m512i Join(__m256i lo, __m256i hi) {
        return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
    }

    // The reciprocals (SpanDivide.h) of the span widths of lanes 0-7 and 8-15, worked out
    // with the table's own two roundings (a divide, then the raise), so they are its
    // entries: the divider takes them off the load ports, where a gather costs many
    // operations. Widths outside the table give its ends (those lanes are not painted from
    // them).
    struct Reciprocals {
        __m512d lo, hi;
    };
    TAV_AVX512 static Reciprocals ReciprocalsOf(__m512i n) {
        const __m512i i = _mm512_min_epi32(_mm512_max_epi32(n, _mm512_set1_epi32(1)),
                                           _mm512_set1_epi32(kReciprocalCount - 1));
        const __m512d one = _mm512_set1_pd(1.0), raise = _mm512_set1_pd(kReciprocalRaise);
        return {_mm512_mul_pd(_mm512_div_pd(one, _mm512_cvtepi32_pd(Low(i))), raise),
                _mm512_mul_pd(_mm512_div_pd(one, _mm512_cvtepi32_pd(High(i))), raise)};
    }

    // DivideBySpan of signed 32-bit differences: the same product, truncated the same way.
    TAV_AVX512 static __m512i DivideSigned(__m512i a, const Reciprocals& r) {
        const __m256i lo = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtepi32_pd(Low(a)), r.lo));
        const __m256i hi = _mm512_cvttpd_epi32(_mm512_mul_pd(_mm512_cvtepi32_pd(High(a)), r.hi));
        return Join(lo, hi);
    }

    // DivideBySpan of the exact difference b - a of unsigned 32-bit values, as a 32-bit
    // pattern: the quotient truncated in double precision, moved into 0 ... 2^32 - 1.
    TAV_AVX512 static __m256i DivideUnsigned(__m256i a, __m256i b, __m512d r) {
        const __m512d d = _mm512_sub_pd(_mm512_cvtepu32_pd(b), _mm512_cvtepu32_pd(a));
        __m512d q =
            _mm512_roundscale_pd(_mm512_mul_pd(d, r), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __mmask8 negative = _mm512_cmp_pd_mask(q, _mm512_setzero_pd(), _CMP_LT_OQ);
        q = _mm512_mask_add_pd(q, negative, q, _mm512_set1_pd(4294967296.0));
        return _mm512_cvttpd_epu32(q);
    }
    TAV_AVX512 static __m512i DivideUnsigned(__m512i a, __m512i b, const Reciprocals& r) {
        return Join(DivideUnsigned(Low(a), Low(b), r.lo), DivideUnsigned(High(a), High(b), r.hi));
    }

    // tavFixMul of eight lanes a by the 64-bit lanes w.
    TAV_AVX512 static __m256i FixMul(__m256i a, __m512i w) {
        const __m512i p = _mm512_mul_epi32(_mm512_cvtepi32_epi64(a), w);
        const __m512i round = _mm512_and_si512(_mm512_srai_epi64(p, 63), _mm512_set1_epi64(0xFFFF));
        return _mm512_cvtepi64_epi32(_mm512_srai_epi64(_mm512_add_epi64(p, round), 16));
    }

    // The carried products u, v of eight lanes turned into texture coordinates with the w
    // of their carried depth z, as Corrected (TriangleWalker.h) does one span end.
    TAV_AVX512 static void Correct(const int32_t* table, __m256i z, __m256i& u, __m256i& v) {
        const __m256i d = _mm256_min_epi32(_mm256_srli_epi32(z, 6), _mm256_set1_epi32(65534));
        const __m256i i = _mm256_srli_epi32(d, 4);
        // i is at most 4095, so i + 1 is at most the table's last entry: lane j reads
        // entries i and i + 1 as one 64-bit value.
        const __m512i pair = _mm512_i32gather_epi64(i, table, 4);
        const __m512i lo = _mm512_srai_epi64(_mm512_slli_epi64(pair, 32), 32);
        const __m512i hi = _mm512_srai_epi64(pair, 32);
        const __m512i f = _mm512_cvtepi32_epi64(_mm256_and_si256(d, _mm256_set1_epi32(15)));
        const __m512i part = _mm512_srai_epi64(
            _mm512_sub_epi64(_mm512_mul_epi32(hi, f), _mm512_mul_epi32(lo, f)), 4);
        // LookupW's result is a 32-bit value.
        const __m512i w = _mm512_cvtepi32_epi64(_mm512_cvtepi64_epi32(_mm512_add_epi64(lo, part)));
        u = FixMul(u, w);
        v = FixMul(v, w);
    }
    // The same for 16 lanes, eight at a time.
    TAV_AVX512 static void CorrectWide(const int32_t* table, __m512i z, __m512i& u, __m512i& v) {
        __m256i ul = Low(u), vl = Low(v), uh = High(u), vh = High(v);
        Correct(table, Low(z), ul, vl);
        Correct(table, High(z), uh, vh);
        u = Join(ul, uh);
        v = Join(vl, vh);
    }

    // tavFixMul of 16 lanes a by w, given |w| and |w| of the odd lanes moved to the even
    // ones: the magnitudes' 64-bit products (even lanes, then odd), bits 16-47 of each
    // shifted into place and merged, negated where the signs differ. Truncating the
    // magnitude is truncating toward zero, as tavFixMul does.
    TAV_AVX512 static __m512i FixMul(__m512i a, __m512i w, __m512i absW, __m512i absWOdd) {
        const __m512i absA = _mm512_abs_epi32(a);
        const __m512i even = _mm512_mul_epu32(absA, absW);
        const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(absA, 32), absWOdd);
        const __m512i m = _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even, 16),
                                                  _mm512_slli_epi64(odd, 16));
        const __mmask16 negative =
            _mm512_cmplt_epi32_mask(_mm512_xor_si512(a, w), _mm512_setzero_si512());
        return _mm512_mask_sub_epi32(m, negative, _mm512_setzero_si512(), m);
    }

    // Correct for 16 lanes at once in 32-bit lanes, half the work of the 64-bit lanes.
    // The interpolation (hi - lo) * (d & 15) fits 32 bits while neighbouring entries lie
    // less than 2^27 apart, as they do for any sensible pair of planes; lanes that meet a
    // wider step (a table a module wrote, say) send all 16 to the 64-bit lanes of
    // CorrectWide.
    TAV_AVX512 static void Correct(const int32_t* table, __m512i z, __m512i& u, __m512i& v) {
        const __m512i d = _mm512_min_epu32(_mm512_srli_epi32(z, 6), _mm512_set1_epi32(65534));
        const __m512i i = _mm512_srli_epi32(d, 4);
        // i is at most 4095, so i + 1 is at most the table's last entry.
        const __m512i lowPairs = _mm512_i32gather_epi64(Low(i), table, 4);
        const __m512i highPairs = _mm512_i32gather_epi64(High(i), table, 4);
        const __m512i evenLanes = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22,
                                                    24, 26, 28, 30);
        const __m512i lo = _mm512_permutex2var_epi32(lowPairs, evenLanes, highPairs);
        const __m512i hi = _mm512_permutex2var_epi32(
            lowPairs, _mm512_add_epi32(evenLanes, _mm512_set1_epi32(1)), highPairs);
        // Halves cannot overflow; |hi/2 - lo/2| <= 2^26 - 1 bounds |hi - lo| below 2^27.
        const __m512i half = _mm512_sub_epi32(_mm512_srai_epi32(hi, 1), _mm512_srai_epi32(lo, 1));
        const __mmask16 wide = _mm512_cmpgt_epu32_mask(
            _mm512_add_epi32(half, _mm512_set1_epi32((1 << 26) - 1)),
            _mm512_set1_epi32((1 << 27) - 2));
        if (wide != 0) return CorrectWide(table, z, u, v);
        const __m512i f = _mm512_and_si512(d, _mm512_set1_epi32(15));
        const __m512i w = _mm512_add_epi32(
            lo, _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(hi, lo), f), 4));
        const __m512i absW = _mm512_abs_epi32(w);
        const __m512i absWOdd = _mm512_srli_epi64(absW, 32);
        u = FixMul(u, w, absW, absWOdd);
        v = FixMul(v, w, absW, absWOdd);
    }

    // Paints rows from ... to - 1 (to past no row of the clip rectangle) between the edges
    // left and right, and steps both past them. Each batch of 16 rows works out, lane by
    // lane, what PrepareSpan works out for one row: the span's columns, the values at its
    // left end and their steps (perspective spans corrected at both ends). Rows above the
    // clip rectangle and empty spans are skipped; spans the clip rectangle cuts, and spans
    // too wide for the table of reciprocals, go to oneRow(y, left, right) with the edges
    // at their row.
    template <class Form, class Edge, class OneRow>
    TAV_AVX512 static void PaintRows(const FillContext& c, const TriangleColors& k, Edge& left,
                                     Edge& right, int64_t from, int64_t to, OneRow& oneRow) {
        constexpr bool kPerspective = Form::kMapping == Mapping::Perspective;
        const __m512i one = _mm512_set1_epi32(1);
        const uint64_t fields = Fields(c);
        for (int64_t y = from; y < to; y += 16) {
            const uint32_t count = uint32_t(std::min<int64_t>(16, to - y));
            const __m512i xl = _mm512_srai_epi32(Ramp(uint32_t(left.x), uint32_t(left.dx)), 16);
            const __m512i xr = _mm512_srai_epi32(Ramp(uint32_t(right.x), uint32_t(right.dx)), 16);
            const __m512i n = _mm512_add_epi32(_mm512_sub_epi32(xr, xl), one);
            const __m512i rowY = Ramp(uint32_t(y), 1);
            const __mmask16 live = __mmask16(_bzhi_u32(0xFFFF, count)) &
                                   _mm512_cmpgt_epi32_mask(n, _mm512_setzero_si512()) &
                                   _mm512_cmpge_epi32_mask(rowY, _mm512_set1_epi32(c.y0));
            const __mmask16 cut =
                _mm512_mask_cmplt_epi32_mask(live, xl, _mm512_set1_epi32(c.x0)) |
                _mm512_mask_cmpgt_epi32_mask(live, xr, _mm512_set1_epi32(c.x1)) |
                _mm512_mask_cmpge_epi32_mask(live, n, _mm512_set1_epi32(kReciprocalCount));
            const Reciprocals r = ReciprocalsOf(n);

            alignas(64) int32_t columns[16], widths[16];
            alignas(64) uint64_t packed[16], packedStep[16];
            __mmask16 packable = 0;
            alignas(64) uint32_t level[16], u[16], v[16], z[16], dl[16], du[16], dv[16], dz[16];
            _mm512_store_si512(columns, xl);
            _mm512_store_si512(widths, n);
            if constexpr (Form::kGouraud) {
                const __m512i a = Ramp(left.at.level, left.step.level);
                const __m512i b = Ramp(right.at.level, right.step.level);
                _mm512_store_si512(level, a);
                _mm512_store_si512(dl, DivideSigned(_mm512_sub_epi32(b, a), r));
            }
            __m512i za{}, zb{};
            if constexpr (Form::kCarriesDepth) {
                za = Ramp(left.at.z, left.step.z);
                zb = Ramp(right.at.z, right.step.z);
                _mm512_store_si512(z, za);
                if constexpr (Form::kUsed) _mm512_store_si512(dz, DivideUnsigned(za, zb, r));
            }
            if constexpr (Form::kTextured) {
                __m512i ua = Ramp(left.at.u, left.step.u), va = Ramp(left.at.v, left.step.v);
                __m512i ub = Ramp(right.at.u, right.step.u), vb = Ramp(right.at.v, right.step.v);
                if constexpr (kPerspective) {
                    if (count > 8) {
                        Correct(c.depthToW, za, ua, va);
                        Correct(c.depthToW, zb, ub, vb);
                    } else {
                        // Both ends of up to 8 rows in one go: left in lanes 0-7, right
                        // in lanes 8-15.
                        __m512i uj = Join(Low(ua), Low(ub)), vj = Join(Low(va), Low(vb));
                        Correct(c.depthToW, Join(Low(za), Low(zb)), uj, vj);
                        ua = uj;
                        va = vj;
                        ub = _mm512_shuffle_i64x2(uj, uj, _MM_SHUFFLE(3, 2, 3, 2));
                        vb = _mm512_shuffle_i64x2(vj, vj, _MM_SHUFFLE(3, 2, 3, 2));
                    }
                }
                const __m512i dus = DivideSigned(_mm512_sub_epi32(ub, ua), r);
                const __m512i dvs = DivideSigned(_mm512_sub_epi32(vb, va), r);
                _mm512_store_si512(u, ua);
                _mm512_store_si512(v, va);
                _mm512_store_si512(du, dus);
                _mm512_store_si512(dv, dvs);
                if constexpr (kPrepacks<Form>) {
                    const __m512i last = _mm512_sub_epi32(n, one);
                    packable = __mmask16(PackLanes(Low(ua), Low(va), Low(dus), Low(dvs), Low(last),
                                                   packed, packedStep) |
                                         PackLanes(High(ua), High(va), High(dus), High(dvs),
                                                   High(last), packed + 8, packedStep + 8)
                                             << 8);
                }
            }

            for (uint32_t m = live; m != 0; m &= m - 1) {
                const uint32_t i = uint32_t(__builtin_ctz(m));
                const int32_t row = int32_t(y) + int32_t(i);
                if (cut >> i & 1) {
                    Edge l = left, rr = right;
                    StepRows<Form>(l, i);
                    StepRows<Form>(rr, i);
                    oneRow(row, l, rr);
                    continue;
                }
                Carried at, step;
                at.level = level[i];
                at.u = u[i];
                at.v = v[i];
                at.z = z[i];
                step.level = dl[i];
                step.u = du[i];
                step.v = dv[i];
                step.z = dz[i];
                uint32_t* zc = nullptr;
                if constexpr (Form::kUsed) zc = c.ZCell(columns[i], row);
                uint8_t* const px = c.Row(row) + columns[i];
                if (kPrepacks<Form> && (packable >> i & 1) && widths[i] <= kChunk)
                    PaintPacked<Form>(c, k, px, zc, widths[i], at, step,
                                      PackedUV{packed[i], packedStep[i], fields});
                else
                    Paint<Form>(c, k, px, zc, widths[i], 0, at, step);
            }
            StepRows<Form>(left, count);
            StepRows<Form>(right, count);
        }
    }

    // Steps an edge down `rows` rows.
    template <class Form, class Edge> static void StepRows(Edge& e, uint32_t rows) {
        e.x = int32_t(uint32_t(e.x) + rows * uint32_t(e.dx));
        detail::Advance<Form>(e.at, e.step, rows);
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
        p.fields = Fields(c);
        return true;
    }

    // The bits of the packed u and v that make the texel index: the column bits of u
    // (low half) and the row bits of v (high half).
    static uint64_t Fields(const FillContext& c) {
        return uint64_t(c.uMask) << c.uShift | (uint64_t(c.vMask) << c.vShift) << 32;
    }

    // Pack for eight lanes (u, v, their steps, and the span width - 1) into uv and step;
    // the mask of the lanes that pack.
    TAV_AVX512 static __mmask8 PackLanes(__m256i u, __m256i v, __m256i du, __m256i dv, __m256i last,
                                         uint64_t* uv, uint64_t* step) {
        constexpr int64_t kRepeat = int64_t(1) << 26, kWrap = int64_t(1) << 32;
        const __m512i d = _mm512_cvtepi32_epi64(du);
        __m512i from = _mm512_and_si512(_mm512_cvtepu32_epi64(u), _mm512_set1_epi64(kRepeat - 1));
        from = _mm512_mask_add_epi64(from, _mm512_cmplt_epi64_mask(d, _mm512_setzero_si512()), from,
                                     _mm512_set1_epi64(kWrap - kRepeat));
        const __m512i end =
            _mm512_add_epi64(from, _mm512_mul_epi32(d, _mm512_cvtepi32_epi64(last)));
        const __mmask8 fits = _mm512_cmpge_epi64_mask(end, _mm512_setzero_si512()) &
                              _mm512_cmplt_epi64_mask(end, _mm512_set1_epi64(kWrap));
        _mm512_store_si512(uv,
                           _mm512_add_epi64(_mm512_slli_epi64(_mm512_cvtepu32_epi64(v), 32), from));
        _mm512_store_si512(step,
                           _mm512_add_epi64(_mm512_slli_epi64(_mm512_cvtepu32_epi64(dv), 32), d));
        return fits;
    }

    // The value of n pixels: into out (and their texels into texels, for keyed forms), or
    // straight into the target when Direct.
    template <class Form, bool Direct>
    TAV_AVX512 static void Values(const FillContext& c, const TriangleColors& k, uint8_t* out,
                                  uint8_t* texels, int32_t n, PackedUV p, uint32_t level,
                                  uint32_t dl) {
        const uint8_t* const tex = c.texels;
        const uint8_t* const light = detail::LightOf<Form>(c, k);
        auto pixel = [&](int32_t i) TAV_AVX512_INLINE {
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
        };
        // Pixels go four per iteration: the one-pixel loop measured up to a fifth slower
        // over a frame, its count, compare and taken jump costing as much as a pixel's few
        // instructions. No branch depends on n % 4, which varies from row to row and so
        // would be mostly mispredicted (avoiding them measured a tenth faster):
        //   - Values for the two-step merge run on to the next multiple of four in the
        //     buffer (at most kChunk, its size; the merge stores only the first n). Lit
        //     values do not: past the span their levels leave the light row.
        //   - Otherwise the n % 4 pixels before the groups take one branch: pixels 0,
        //     (n % 4) / 2 and n % 4 - 1, each worked out from the first pixel's values, are
        //     all of them (where there are fewer than three, some are painted again with
        //     the same value).
        auto four = [&](int32_t i) TAV_AVX512_INLINE {
            pixel(i);
            pixel(i + 1);
            pixel(i + 2);
            pixel(i + 3);
        };
        if constexpr (!Direct && !Form::kGouraud) {
            for (int32_t i = 0; i < n; i += 4)
                four(i);
        } else {
            if (n <= 0) return;
            const uint64_t firstUV = p.uv;
            const uint32_t firstLevel = level;
            auto from = [&](int32_t i) TAV_AVX512_INLINE {
                p.uv = firstUV + uint64_t(uint32_t(i)) * p.step;
                level = firstLevel + uint32_t(i) * dl;
            };
            int32_t i = n & 3;
            if (i != 0) {
                pixel(0);
                from(i >> 1);
                pixel(i >> 1);
                from(i - 1);
                pixel(i - 1); // and p, level are now those of pixel i
                if (i == n) return;
            }
            do {
                four(i);
                i += 4;
            } while (i != n);
        }
    }

    // Stores the n <= 64 buffered pixels at px (and their depths at zc) where they are
    // drawn; z is the first pixel's carried depth, dz its step.
    template <class Form>
    TAV_AVX512 static void Merge(const FillContext& c, const TriangleColors& k, uint8_t* px,
                                 uint32_t* zc, const uint8_t* out, const uint8_t* texels, int32_t n,
                                 uint32_t z, uint32_t dz) {
        __m512i depth = Ramp(z, dz);
        const __m512i depthStep = _mm512_set1_epi32(int(16 * dz));
        const __m512i zbase = _mm512_set1_epi32(int(c.zbase));
        // Texels are bytes: a key above 255 matches none.
        const __m128i key = _mm_set1_epi8(char(c.colorKey));
        const __mmask16 keyMatters = c.colorKey <= 0xFF ? 0xFFFF : 0;
        for (int32_t j = 0; j < n; j += 16) {
            const __mmask16 live = __mmask16(_bzhi_u32(0xFFFF, uint32_t(n - j)));
            __mmask16 draw = live;
            if constexpr (Form::kKeyed)
                draw &= ~(
                    _mm_mask_cmpeq_epi8_mask(
                        live, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + j)), key) &
                    keyMatters);
            __m512i d{};
            if constexpr (Form::kUsed)
                d = _mm512_add_epi32(zbase,
                                     _mm512_maskz_srli_epi32(0xFFFF, depth, Form::kDepthShift));
            if constexpr (Form::kTests) {
                const __m512i cells = _mm512_maskz_loadu_epi32(live, zc + j);
                draw = _mm512_mask_cmple_epu32_mask(draw, cells, d);
            }
            if constexpr (Form::kStores) _mm512_mask_storeu_epi32(zc + j, draw, d);
            // Solid flat pixels are all the one colour.
            const __m128i values = Form::kTextured || Form::kGouraud
                                       ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j))
                                       : _mm_set1_epi8(char(k.color));
            _mm_mask_storeu_epi8(px + j, draw, values);
            depth = _mm512_add_epi32(depth, depthStep);
        }
    }

    static constexpr int32_t kChunk = 64;

    // Whether the row batches pack u and v for their spans. It pays where the pixel loop
    // has more to do than fetch and store (keys, depths, levels); flat textured spans
    // measured faster packing their own.
    template <class Form>
    static constexpr bool kPrepacks = Form::kTextured &&
                                      (Form::kKeyed || Form::kUsed || Form::kGouraud);

    // Paints a span of at most kChunk pixels whose u and v are packed already.
    template <class Form>
    TAV_AVX512 static void PaintPacked(const FillContext& c, const TriangleColors& k, uint8_t* px,
                                       uint32_t* zc, int32_t n, const Carried& v, const Carried& s,
                                       const PackedUV& p) {
        if constexpr (!Form::kKeyed && !Form::kUsed) {
            Values<Form, true>(c, k, px, nullptr, n, p, v.level, s.level);
        } else {
            alignas(64) uint8_t out[kChunk], texels[kChunk];
            Values<Form, false>(c, k, out, texels, n, p, v.level, s.level);
            Merge<Form>(c, k, px, zc, out, texels, n, v.z, s.z);
        }
    }

    template <class Form>
    TAV_AVX512 static void Paint(const FillContext& c, const TriangleColors& k, uint8_t* px,
                                 uint32_t* zc, int32_t n, int32_t /*room*/, Carried v,
                                 const Carried& s) {
        if constexpr ((!Form::kTextured && !Form::kGouraud && !Form::kUsed) || kShadedOnly<Form>) {
            detail::PaintRun<Form, true>(c, k, px, zc, n, v, s);
        } else if constexpr (!Form::kKeyed && !Form::kUsed) {
            PackedUV p{};
            if (Form::kTextured && !Pack(c, v.u, v.v, s.u, s.v, n, p))
                return detail::PaintRun<Form>(c, k, px, zc, n, v, s);
            Values<Form, true>(c, k, px, nullptr, n, p, v.level, s.level);
        } else {
            alignas(64) uint8_t out[kChunk], texels[kChunk];
            for (int32_t i = 0; i < n; i += kChunk) {
                const int32_t m = std::min(kChunk, n - i);
                PackedUV p{};
                if (Form::kTextured && !Pack(c, v.u, v.v, s.u, s.v, m, p)) {
                    detail::PaintRun<Form>(c, k, px + i, Form::kUsed ? zc + i : zc, m, v, s);
                } else {
                    if constexpr (Form::kTextured || Form::kGouraud)
                        Values<Form, false>(c, k, out, texels, m, p, v.level, s.level);
                    Merge<Form>(c, k, px + i, Form::kUsed ? zc + i : zc, out, texels, m, v.z, s.z);
                }
                detail::Advance<Form>(v, s, uint32_t(kChunk));
            }
        }
    }
};

} // namespace tavraster
