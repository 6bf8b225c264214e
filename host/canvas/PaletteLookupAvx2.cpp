// The AVX2 lookup kernels. Table lookups stay scalar loads, inserted straight into vector
// registers (vpinsrd/vpinsrw with a memory operand) and stored 16 or 32 bytes at a time:
// on the processors we measured, gathers are slower than separate loads, and byte
// shuffles over a 256-entry table (sixteen 16-entry shuffles per byte of output) take more
// instructions per pixel than the loads. 16-bit pixels come three quarters from the table
// of pixel pairs (two pixels a load, from the second-level cache) and one quarter from
// single entries (from the first-level cache), which measured faster than pairs alone;
// 32-bit pixels come from single entries. Down canvas columns (the quarter turns,
// LookupLoops.h) each index is read where it lies and its single entry inserted.
//
// Only these functions use the instructions (per-function target attributes); the family
// runs them only on processors that have them.
#include "PaletteLookup.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstring>

#include "LookupLoops.h"

#define TAV_AVX2 __attribute__((target("avx2")))
#define TAV_AVX2_FLAT __attribute__((target("avx2"), flatten))

namespace tavcanvas::avx2 {

namespace {

// The 16-bit pixel of index i, read as such (the low half of its entry).
TAV_AVX2 inline int Low(const uint32_t* table, uint64_t i)
{
    uint16_t p;
    std::memcpy(&p, &table[i], 2);
    return p;
}

// Eight 16-bit pixels for the eight indices in v: four pairs.
TAV_AVX2 inline __m128i EightFromPairs(const uint32_t* pairs, uint64_t v)
{
    __m128i r = _mm_cvtsi32_si128(int(pairs[v & 0xFFFF]));
    r = _mm_insert_epi32(r, int(pairs[(v >> 16) & 0xFFFF]), 1);
    r = _mm_insert_epi32(r, int(pairs[(v >> 32) & 0xFFFF]), 2);
    return _mm_insert_epi32(r, int(pairs[v >> 48]), 3);
}

// The same with the last four pixels from single entries.
TAV_AVX2 inline __m128i EightMixed(const uint32_t* pairs, const uint32_t* table, uint64_t v)
{
    __m128i r = _mm_cvtsi32_si128(int(pairs[v & 0xFFFF]));
    r = _mm_insert_epi32(r, int(pairs[(v >> 16) & 0xFFFF]), 1);
    r = _mm_insert_epi16(r, Low(table, (v >> 32) & 0xFF), 4);
    r = _mm_insert_epi16(r, Low(table, (v >> 40) & 0xFF), 5);
    r = _mm_insert_epi16(r, Low(table, (v >> 48) & 0xFF), 6);
    return _mm_insert_epi16(r, Low(table, v >> 56), 7);
}

// Four 32-bit pixels for the four indices in the low bytes of v.
TAV_AVX2 inline __m128i Four(const uint32_t* table, uint64_t v)
{
    __m128i r = _mm_cvtsi32_si128(int(table[v & 0xFF]));
    r = _mm_insert_epi32(r, int(table[(v >> 8) & 0xFF]), 1);
    r = _mm_insert_epi32(r, int(table[(v >> 16) & 0xFF]), 2);
    return _mm_insert_epi32(r, int(table[(v >> 24) & 0xFF]), 3);
}

// Four 32-bit pixels for the indices at in, in + step, in + 2 step, in + 3 step.
TAV_AVX2 inline __m128i FourApart(const uint32_t* table, const uint8_t* in, int64_t step)
{
    __m128i r = _mm_cvtsi32_si128(int(table[in[0]]));
    r = _mm_insert_epi32(r, int(table[in[step]]), 1);
    r = _mm_insert_epi32(r, int(table[in[2 * step]]), 2);
    return _mm_insert_epi32(r, int(table[in[3 * step]]), 3);
}

TAV_AVX2 inline uint64_t Load8(const uint8_t* in)
{
    uint64_t v;
    std::memcpy(&v, in, 8);
    return v;
}

struct Kernel {
    template <int Bytes>
    TAV_AVX2 static void Row(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
    {
        if constexpr (Bytes == 2)
            Row16(out, in, n, t);
        else
            Row32(out, in, n, t);
    }

    template <int Bytes>
    TAV_AVX2 static void Column(uint8_t* out, const uint8_t* in, int64_t step, int n,
                                const LookupTables& t)
    {
        if constexpr (Bytes == 2)
            Column16(out, in, step, n, t);
        else
            Column32(out, in, step, n, t);
    }

    // Sixteen pixels a step from one load of pairs and one mixed; then eight from pairs,
    // then pairs one at a time, then the last single pixel.
    TAV_AVX2 static void Row16(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
    {
        const uint32_t* pairs = t.pairs.data();
        const uint32_t* table = t.table.data();
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                             EightFromPairs(pairs, Load8(in + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16),
                             EightMixed(pairs, table, Load8(in + i + 8)));
        }
        if (i + 8 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                             EightFromPairs(pairs, Load8(in + i)));
            i += 8;
        }
        for (; i + 2 <= n; i += 2) {
            uint16_t v;
            std::memcpy(&v, in + i, 2);
            std::memcpy(out + 2 * i, &pairs[v], 4);
        }
        if (i < n) std::memcpy(out + 2 * i, &table[in[i]], 2);
    }

    // Eight single entries a step, inserted into one vector register.
    TAV_AVX2 static void Column16(uint8_t* out, const uint8_t* in, int64_t step, int n,
                                  const LookupTables& t)
    {
        const uint32_t* table = t.table.data();
        int i = 0;
        for (; i + 8 <= n; i += 8, in += 8 * step) {
            __m128i r = _mm_cvtsi32_si128(Low(table, in[0]));
            r = _mm_insert_epi16(r, Low(table, in[step]), 1);
            r = _mm_insert_epi16(r, Low(table, in[2 * step]), 2);
            r = _mm_insert_epi16(r, Low(table, in[3 * step]), 3);
            r = _mm_insert_epi16(r, Low(table, in[4 * step]), 4);
            r = _mm_insert_epi16(r, Low(table, in[5 * step]), 5);
            r = _mm_insert_epi16(r, Low(table, in[6 * step]), 6);
            r = _mm_insert_epi16(r, Low(table, in[7 * step]), 7);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), r);
        }
        for (; i < n; ++i, in += step) std::memcpy(out + 2 * i, &table[in[0]], 2);
    }

    // Eight 32-bit pixels per step from one load of indices and one 32-byte store.
    TAV_AVX2 static void Row32(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
    {
        const uint32_t* table = t.table.data();
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const uint64_t v = Load8(in + i);
            const __m256i p = _mm256_set_m128i(Four(table, v >> 32), Four(table, v));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), p);
        }
        for (; i < n; ++i) std::memcpy(out + 4 * i, &table[in[i]], 4);
    }

    // The same with the indices `step` bytes apart.
    TAV_AVX2 static void Column32(uint8_t* out, const uint8_t* in, int64_t step, int n,
                                  const LookupTables& t)
    {
        const uint32_t* table = t.table.data();
        int i = 0;
        for (; i + 8 <= n; i += 8, in += 8 * step) {
            const __m256i p = _mm256_set_m128i(FourApart(table, in + 4 * step, step),
                                               FourApart(table, in, step));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), p);
        }
        for (; i < n; ++i, in += step) std::memcpy(out + 4 * i, &table[in[0]], 4);
    }
};

template <int Bytes>
TAV_AVX2_FLAT void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
                        int count, const LookupTables& t)
{
    RowLoop<Kernel, Bytes>(out, outStride, in, inStride, n, count, t);
}

template <int Bytes>
TAV_AVX2_FLAT void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                        int cols, int rows, bool reversed, const LookupTables& t)
{
    TileLoop<Kernel, Bytes>(out, outStride, in, inStride, cols, rows, reversed, t);
}

}  // namespace

const LookupKernels kKernels = {.tileSize = kColumnTile,
                                .usesPairs = true,
                                .usesShifted = false,
                                .usesPlanes = false,
                                .rows16 = Rows<2>,
                                .rows32 = Rows<4>,
                                .tile16 = Tile<2>,
                                .tile32 = Tile<4>};

}  // namespace tavcanvas::avx2

#endif
