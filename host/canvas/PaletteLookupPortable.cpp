// The portable lookup kernels, for any processor. Along rows, 16-bit pixels come half
// from the table of pixel pairs (two pixels a load, but the 256 KiB table lives in the
// second-level cache and random pairs wait for it) and half from the shifted single
// entries (one pixel a load from the first-level cache, but more instructions to pick the
// indices apart): mixing the two keeps both the cache and the arithmetic units busy, which
// measured faster than either alone. 32-bit pixels are looked up one at a time. Down
// canvas columns (the quarter turns, LookupLoops.h) each index is read where it lies and
// looked up alone.
#include <cstring>

#include "LookupLoops.h"
#include "PaletteLookup.h"

namespace tavcanvas::portable {

namespace {

using Shifted = std::array<uint64_t, 256>;

// Four 16-bit pixels from the two index pairs at `in`.
inline void PairsOfFour(uint8_t* out, const uint8_t* in, const uint32_t* pairs)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    std::memcpy(out, &pairs[v & 0xFFFF], 4);
    std::memcpy(out + 4, &pairs[v >> 16], 4);
}

// Four 16-bit pixels for the indices a, b, c, d, one shifted entry each, ORed into one
// word.
inline void SinglesOfFour(uint8_t* out, const Shifted* shifted, uint32_t a, uint32_t b,
                          uint32_t c, uint32_t d)
{
    const uint64_t p = shifted[0][a] | shifted[1][b] | shifted[2][c] | shifted[3][d];
    std::memcpy(out, &p, 8);
}

// The same for the four indices at `in`, read as one word.
inline void SinglesOfFour(uint8_t* out, const Shifted* shifted, const uint8_t* in)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    SinglesOfFour(out, shifted, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
}

struct Kernel {
    template <int Bytes>
    __attribute__((always_inline)) static void Row(uint8_t* out, const uint8_t* in, int n,
                                                   const LookupTables& t)
    {
        if constexpr (Bytes == 2)
            Row16(out, in, n, t);
        else
            Row32(out, in, n, t);
    }

    template <int Bytes>
    __attribute__((always_inline)) static void Column(uint8_t* out, const uint8_t* in,
                                                      int64_t step, int n,
                                                      const LookupTables& t)
    {
        if constexpr (Bytes == 2)
            Column16(out, in, step, n, t);
        else
            Column32(out, in, step, n, t);
    }

    // Sixteen pixels a step: eight from pairs, eight from single entries; then pairs,
    // then the last single pixel.
    __attribute__((always_inline)) static void Row16(uint8_t* out, const uint8_t* in, int n,
                                                     const LookupTables& t)
    {
        const uint32_t* pairs = t.pairs.data();
        const Shifted* shifted = t.shifted.data();
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            PairsOfFour(out + 2 * i, in + i, pairs);
            PairsOfFour(out + 2 * i + 8, in + i + 4, pairs);
            SinglesOfFour(out + 2 * i + 16, shifted, in + i + 8);
            SinglesOfFour(out + 2 * i + 24, shifted, in + i + 12);
        }
        for (; i + 2 <= n; i += 2) {
            uint16_t v;
            std::memcpy(&v, in + i, 2);
            std::memcpy(out + 2 * i, &pairs[v], 4);
        }
        if (i < n) {
            const uint16_t p = uint16_t(t.table[in[i]]);
            std::memcpy(out + 2 * i, &p, 2);
        }
    }

    // Eight single entries a step, ORed four into a word.
    __attribute__((always_inline)) static void Column16(uint8_t* out, const uint8_t* in,
                                                        int64_t step, int n,
                                                        const LookupTables& t)
    {
        const Shifted* shifted = t.shifted.data();
        int i = 0;
        for (; i + 8 <= n; i += 8, in += 8 * step) {
            SinglesOfFour(out + 2 * i, shifted, in[0], in[step], in[2 * step], in[3 * step]);
            SinglesOfFour(out + 2 * i + 8, shifted, in[4 * step], in[5 * step], in[6 * step],
                          in[7 * step]);
        }
        for (; i < n; ++i, in += step) std::memcpy(out + 2 * i, &t.table[in[0]], 2);
    }

    // One lookup per pixel, four per step: the column loop with neighbouring indices.
    __attribute__((always_inline)) static void Row32(uint8_t* out, const uint8_t* in, int n,
                                                     const LookupTables& t)
    {
        Column32(out, in, 1, n, t);
    }

    // Four lookups a step, the indices `step` bytes apart.
    __attribute__((always_inline)) static void Column32(uint8_t* out, const uint8_t* in,
                                                        int64_t step, int n,
                                                        const LookupTables& t)
    {
        const uint32_t* table = t.table.data();
        int i = 0;
        for (; i + 4 <= n; i += 4, in += 4 * step) {
            const uint32_t p[4] = {table[in[0]], table[in[step]], table[in[2 * step]],
                                   table[in[3 * step]]};
            std::memcpy(out + 4 * i, p, 16);
        }
        for (; i < n; ++i, in += step) std::memcpy(out + 4 * i, &table[in[0]], 4);
    }
};

template <int Bytes>
void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n, int count,
          const LookupTables& t)
{
    RowLoop<Kernel, Bytes>(out, outStride, in, inStride, n, count, t);
}

template <int Bytes>
void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols, int rows,
          bool reversed, const LookupTables& t)
{
    TileLoop<Kernel, Bytes>(out, outStride, in, inStride, cols, rows, reversed, t);
}

}  // namespace

const LookupKernels kKernels = {.tileSize = kColumnTile,
                                .usesPairs = true,
                                .usesShifted = true,
                                .usesPlanes = false,
                                .rows16 = Rows<2>,
                                .rows32 = Rows<4>,
                                .tile16 = Tile<2>,
                                .tile32 = Tile<4>};

}  // namespace tavcanvas::portable
