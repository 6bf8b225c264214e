// The AVX-512 VBMI lookup kernels. Each byte of a table entry is a plane of 256 bytes held
// in four 64-byte registers; two two-register byte permutes look up 64 indices in each
// half of a plane and the index's top bit picks the half. The planes are then interleaved
// into pixels. Interleaving works within 128-bit lanes, so the indices are first permuted
// such that the interleaved pixels come out in order. Quarter-turned copies turn 64 x 64
// tiles of indices in registers before the lookup.
//
// Only these functions use the instructions (per-function target attributes, so nothing
// else in the program is compiled for them); the family runs them only on processors
// that have them.
#include "PaletteLookup.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define TAV_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

namespace tavcanvas::vbmi {

namespace {

constexpr int kTile = 64;

// Index order that makes the interleave of P planes produce pixels in order: output
// vector c, lane L, element t (E = 16 / P elements of P bytes per 128-bit lane) comes
// from byte L * 16 + c * E + t of the permuted indices and must be pixel
// c * 64 / P + L * E + t.
template <int P>
struct InterleaveOrder {
    alignas(64) uint8_t index[64];
    constexpr InterleaveOrder() : index{}
    {
        constexpr int E = 16 / P;
        for (int c = 0; c < P; ++c)
            for (int lane = 0; lane < 4; ++lane)
                for (int t = 0; t < E; ++t)
                    index[lane * 16 + c * E + t] = uint8_t(c * (64 / P) + lane * E + t);
    }
};

// Shuffles of the 64 x 64 tile transposition, done as two passes of three interleave
// rounds on eight registers at a time. Each round pairs register k with k + 4 and
// interleaves the first (low) or second (high) halves of units: bytes within each 8-byte
// chunk in the first pass (turning the 8 x 8 blocks of bytes), 8-byte chunks within the
// register in the second (turning the 8 x 8 matrix of blocks). The second pass's last
// round also puts each turned row in the 16-bit lookup's interleave order, which moves
// whole 8-byte chunks.
struct TransposeIndices {
    alignas(64) uint8_t byteLow[64], byteHigh[64];
    alignas(64) uint64_t chunkLow[8], chunkHigh[8], chunkLowOrdered[8], chunkHighOrdered[8];
    constexpr TransposeIndices()
        : byteLow{}, byteHigh{}, chunkLow{}, chunkHigh{}, chunkLowOrdered{}, chunkHighOrdered{}
    {
        for (int a = 0; a < 8; ++a)
            for (int i = 0; i < 8; ++i) {
                byteLow[8 * a + i] = uint8_t((i % 2 ? 64 : 0) + 8 * a + i / 2);
                byteHigh[8 * a + i] = uint8_t((i % 2 ? 64 : 0) + 8 * a + 4 + i / 2);
            }
        for (int i = 0; i < 8; ++i) {
            chunkLow[i] = uint64_t((i % 2 ? 8 : 0) + i / 2);
            chunkHigh[i] = uint64_t((i % 2 ? 8 : 0) + 4 + i / 2);
        }
        // The 16-bit interleave order as a permutation of chunks: chunk 2L + c of the
        // ordered row is chunk 4c + L of the natural one.
        for (int lane = 0; lane < 4; ++lane)
            for (int c = 0; c < 2; ++c) {
                chunkLowOrdered[2 * lane + c] = chunkLow[4 * c + lane];
                chunkHighOrdered[2 * lane + c] = chunkHigh[4 * c + lane];
            }
    }
};

constexpr InterleaveOrder<2> kOrder2;
constexpr InterleaveOrder<4> kOrder4;
constexpr TransposeIndices kTranspose;

template <int P>
struct Tables {
    __m512i quarter[P][4];  // plane p, entries 64q .. 64q + 63
};

template <int P>
TAV_VBMI inline Tables<P> LoadTables(const BytePlanes& planes)
{
    Tables<P> t;
    for (int p = 0; p < P; ++p)
        for (int q = 0; q < 4; ++q) t.quarter[p][q] = _mm512_loadu_si512(planes[size_t(p)].data() + 64 * q);
    return t;
}

TAV_VBMI inline __m512i Plane(const __m512i* q, __m512i idx, __mmask64 top)
{
    const __m512i low = _mm512_permutex2var_epi8(q[0], idx, q[1]);
    const __m512i high = _mm512_permutex2var_epi8(q[2], idx, q[3]);
    return _mm512_mask_blend_epi8(top, low, high);
}

TAV_VBMI inline __mmask64 FirstBits64(int n)
{
    return n >= 64 ? ~__mmask64(0) : _bzhi_u64(~0ull, unsigned(n));
}

// 64 indices (in interleave order) to pixels; out gets the first n of them.
TAV_VBMI inline void Block16(uint8_t* out, __m512i idx, const Tables<2>& t, int n)
{
    const __mmask64 top = _mm512_movepi8_mask(idx);
    const __m512i p0 = Plane(t.quarter[0], idx, top);
    const __m512i p1 = Plane(t.quarter[1], idx, top);
    const __m512i v[2] = {_mm512_unpacklo_epi8(p0, p1), _mm512_unpackhi_epi8(p0, p1)};
    for (int c = 0; c < 2; ++c) {
        const int left = n - 32 * c;
        if (left >= 32)
            _mm512_storeu_si512(out + 64 * c, v[c]);
        else if (left > 0)
            _mm512_mask_storeu_epi16(out + 64 * c, __mmask32(_bzhi_u32(~0u, unsigned(left))), v[c]);
    }
}

TAV_VBMI inline void Block32(uint8_t* out, __m512i idx, const Tables<4>& t, int n)
{
    const __mmask64 top = _mm512_movepi8_mask(idx);
    const __m512i p0 = Plane(t.quarter[0], idx, top);
    const __m512i p1 = Plane(t.quarter[1], idx, top);
    const __m512i p2 = Plane(t.quarter[2], idx, top);
    const __m512i p3 = Plane(t.quarter[3], idx, top);
    const __m512i a0 = _mm512_unpacklo_epi8(p0, p1), a1 = _mm512_unpackhi_epi8(p0, p1);
    const __m512i b0 = _mm512_unpacklo_epi8(p2, p3), b1 = _mm512_unpackhi_epi8(p2, p3);
    const __m512i v[4] = {_mm512_unpacklo_epi16(a0, b0), _mm512_unpackhi_epi16(a0, b0),
                          _mm512_unpacklo_epi16(a1, b1), _mm512_unpackhi_epi16(a1, b1)};
    for (int c = 0; c < 4; ++c) {
        const int left = n - 16 * c;
        if (left >= 16)
            _mm512_storeu_si512(out + 64 * c, v[c]);
        else if (left > 0)
            _mm512_mask_storeu_epi32(out + 64 * c, __mmask16(_bzhi_u32(~0u, unsigned(left))), v[c]);
    }
}

template <int P>
TAV_VBMI inline void Block(uint8_t* out, __m512i idx, const Tables<P>& t, int n)
{
    if constexpr (P == 2)
        Block16(out, idx, t, n);
    else
        Block32(out, idx, t, n);
}

template <int P>
TAV_VBMI inline void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                          int n, int count, const BytePlanes& planes)
{
    const Tables<P> t = LoadTables<P>(planes);
    const __m512i order = _mm512_load_si512(P == 2 ? kOrder2.index : kOrder4.index);
    for (int j = 0; j < count; ++j, out += outStride, in += inStride) {
        int i = 0;
        for (; i + 64 <= n; i += 64) {
            // One source for the permute (bit 6 of every order byte is clear).
            const __m512i idx = _mm512_loadu_si512(in + i);
            Block<P>(out + P * i, _mm512_permutex2var_epi8(idx, order, idx), t, 64);
        }
        if (i < n) {
            const __m512i idx = _mm512_maskz_loadu_epi8(FirstBits64(n - i), in + i);
            Block<P>(out + P * i, _mm512_permutex2var_epi8(idx, order, idx), t, n - i);
        }
    }
}

// Three rounds pairing register k with k + 4, with the given shuffles.
TAV_VBMI inline void Rounds8(__m512i (&r)[8], __m512i low, __m512i high, __m512i lastLow,
                             __m512i lastHigh, bool chunks)
{
#pragma GCC unroll 3
    for (int round = 0; round < 3; ++round) {
        const __m512i lo = round == 2 ? lastLow : low, hi = round == 2 ? lastHigh : high;
        __m512i n[8];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            n[2 * k] = chunks ? _mm512_permutex2var_epi64(r[k], lo, r[k + 4])
                              : _mm512_permutex2var_epi8(r[k], lo, r[k + 4]);
            n[2 * k + 1] = chunks ? _mm512_permutex2var_epi64(r[k], hi, r[k + 4])
                                  : _mm512_permutex2var_epi8(r[k], hi, r[k + 4]);
        }
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) r[k] = n[k];
    }
}

// The 64 x 64 tile: rows loaded (those past `rows` and columns past `cols` as 0) and
// turned, then each turned row (a canvas column) looked up into its screen row. Row k of
// the tile is M[k] and byte c = 8a + b of it lies in chunk a; the result for column c
// holds M[8g + h][c] at byte 8g + h.
template <int P>
TAV_VBMI inline void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                          int cols, int rows, bool reversed, const BytePlanes& planes)
{
    const Tables<P> t = LoadTables<P>(planes);
    const __mmask64 colMask = FirstBits64(cols);
    // First pass, per group g of eight rows: blocks[g][b] chunk a = column 8a + b of the
    // group's rows (byte h from row 8g + h).
    alignas(64) __m512i blocks[8][8];
    const __m512i byteLow = _mm512_load_si512(kTranspose.byteLow);
    const __m512i byteHigh = _mm512_load_si512(kTranspose.byteHigh);
    for (int g = 0; g < 8; ++g) {
        __m512i r[8];
#pragma GCC unroll 8
        for (int h = 0; h < 8; ++h) {
            const int k = 8 * g + h;
            r[h] = k < rows ? _mm512_maskz_loadu_epi8(colMask, in + (reversed ? rows - 1 - k : k) * inStride)
                            : _mm512_setzero_si512();
        }
        if (8 * g < rows) Rounds8(r, byteLow, byteHigh, byteLow, byteHigh, false);
#pragma GCC unroll 8
        for (int b = 0; b < 8; ++b) blocks[g][b] = r[b];
    }
    // Second pass, per byte b of the chunks: the 8 x 8 chunks blocks[g][b] chunk a turned
    // into column 8a + b, chunk g.
    const __m512i chunkLow = _mm512_load_si512(kTranspose.chunkLow);
    const __m512i chunkHigh = _mm512_load_si512(kTranspose.chunkHigh);
    const __m512i lastLow = P == 2 ? _mm512_load_si512(kTranspose.chunkLowOrdered) : chunkLow;
    const __m512i lastHigh = P == 2 ? _mm512_load_si512(kTranspose.chunkHighOrdered) : chunkHigh;
    const __m512i order4 = _mm512_load_si512(kOrder4.index);
    for (int b = 0; b < 8 && b < cols; ++b) {
        __m512i r[8];
#pragma GCC unroll 8
        for (int g = 0; g < 8; ++g) r[g] = blocks[g][b];
        Rounds8(r, chunkLow, chunkHigh, lastLow, lastHigh, true);
        for (int a = 0; a < 8; ++a) {
            const int c = 8 * a + b;
            if (c >= cols) break;
            __m512i idx = r[a];
            if constexpr (P == 4) idx = _mm512_permutex2var_epi8(idx, order4, idx);
            Block<P>(out + c * outStride, idx, t, rows);
        }
    }
}

template <int P>
TAV_VBMI void LookupRows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                         int n, int count, const LookupTables& t)
{
    Rows<P>(out, outStride, in, inStride, n, count, t.planes);
}

template <int P>
TAV_VBMI void LookupTile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                         int cols, int rows, bool reversed, const LookupTables& t)
{
    Tile<P>(out, outStride, in, inStride, cols, rows, reversed, t.planes);
}

}  // namespace

const LookupKernels kKernels = {.tileSize = kTile,
                                .usesPairs = false,
                                .usesShifted = false,
                                .usesPlanes = true,
                                .rows16 = LookupRows<2>,
                                .rows32 = LookupRows<4>,
                                .tile16 = LookupTile<2>,
                                .tile32 = LookupTile<4>};

}  // namespace tavcanvas::vbmi

#endif
