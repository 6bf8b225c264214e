// The loops the scalar-lookup kernel variants (portable, avx2) share around their row
// kernels: `count` rows one after another, and quarter-turned tiles. For 16-bit pixels a
// tile's indices are turned 16 x 16 at a time first, so that each turned row (a canvas
// column) expands into its screen row with the row kernel, which looks up neighbouring
// indices as pairs. 32-bit pixels are looked up one index at a time anyway, so a column
// kernel reads the indices down the canvas column where they lie: turning them first
// measured slower.
//
// `Kernel` supplies the kernels as static members
//   template <int Bytes> static void Row(uint8_t* out, const uint8_t* in, int n,
//                                        const LookupTables& t);
//   static void Column32(uint8_t* out, const uint8_t* in, int64_t step, int n,
//                        const LookupTables& t);
// (n pixels of Bytes bytes, or 4, at out from the indices at in, or at in + k * step for
// pixel k). The loops are forced inline
// into the variant's entry points; a variant compiled for other instructions (per-function
// target attributes) flattens its entry points, so that its row kernel is inlined into
// the loops in its own instructions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PaletteLookup.h"
#include "TileTranspose.h"

namespace tavcanvas {

template <typename Kernel, int Bytes>
__attribute__((always_inline)) inline void RowLoop(uint8_t* out, int64_t outStride,
                                                   const uint8_t* in, int64_t inStride, int n,
                                                   int count, const LookupTables& t)
{
    for (int j = 0; j < count; ++j)
        Kernel::template Row<Bytes>(out + j * outStride, in + j * inStride, n, t);
}

namespace detail {

// Turns the 16 rows of indices row(0) .. row(15), each the width of V (16-byte lanes side
// by side, each lane a 16 x 16 tile), and expands turned row c of lane L into the screen
// row at out + (16 L + c) * outStride.
template <typename Kernel, int Bytes, typename V, typename RowAt>
__attribute__((always_inline)) inline void TurnBlock(uint8_t* out, int64_t outStride, RowAt row,
                                                     const LookupTables& t)
{
    constexpr int lanes = sizeof(V) / kByteTile;
    V r[kByteTile];
    for (int k = 0; k < kByteTile; ++k) std::memcpy(&r[k], row(k), sizeof(V));
    TransposeLanes(r);
    for (int lane = 0; lane < lanes; ++lane)
        for (int c = 0; c < kByteTile; ++c)
            Kernel::template Row<Bytes>(out + (kByteTile * lane + c) * outStride,
                                        reinterpret_cast<const uint8_t*>(&r[c]) + kByteTile * lane,
                                        kByteTile, t);
}

}  // namespace detail

// A tile of up to sizeof(V) x sizeof(V) indices, in bands of 16 rows: whole 16 x 16 tiles
// are turned in vectors, as many side by side as V holds (ByteRow: one, ByteRowPair:
// two), and the row kernel sees a constant length; tiles cut by the rectangle's edge are
// turned one index at a time.
template <typename Kernel, int Bytes, typename V = ByteRow>
__attribute__((always_inline)) inline void TileLoop(uint8_t* out, int64_t outStride,
                                                    const uint8_t* in, int64_t inStride,
                                                    int cols, int rows, bool reversed,
                                                    const LookupTables& t)
{
    if constexpr (Bytes == 4) {
        // Pixel k of the column is canvas row k, or rows - 1 - k when reversed.
        const int64_t step = reversed ? -inStride : inStride;
        const uint8_t* first = reversed ? in + int64_t(rows - 1) * inStride : in;
        for (int c = 0; c < cols; ++c)
            Kernel::Column32(out + c * outStride, first + c, step, rows, t);
        return;
    }
    constexpr int size = int(sizeof(V));
    if (rows == size && cols == size) {
        // A whole tile: bands of 16 rows, each turned in one block.
        for (int h = 0; h < size; h += kByteTile)
            detail::TurnBlock<Kernel, Bytes, V>(
                out + h * Bytes, outStride,
                [&](int k) { return in + (reversed ? size - 1 - h - k : h + k) * inStride; }, t);
        return;
    }
    for (int h = 0; h < rows; h += kByteTile) {
        const int bandRows = std::min(kByteTile, rows - h);
        // Row k of the band lands at position h + k of the screen rows.
        auto source = [&](int k) {
            const int j = h + k;
            return in + (reversed ? rows - 1 - j : j) * inStride;
        };
        uint8_t* band = out + h * Bytes;
        int c0 = 0;
        if (bandRows == kByteTile) {
            for (; c0 + size <= cols; c0 += size)
                detail::TurnBlock<Kernel, Bytes, V>(
                    band + c0 * outStride, outStride, [&](int k) { return source(k) + c0; }, t);
            for (; c0 + kByteTile <= cols; c0 += kByteTile)
                detail::TurnBlock<Kernel, Bytes, ByteRow>(
                    band + c0 * outStride, outStride, [&](int k) { return source(k) + c0; }, t);
        }
        for (; c0 < cols; c0 += kByteTile) {
            const int width = std::min(kByteTile, cols - c0);
            uint8_t cells[kByteTile][kByteTile];
            for (int c = 0; c < width; ++c)
                for (int k = 0; k < bandRows; ++k) cells[c][k] = source(k)[c0 + c];
            for (int c = 0; c < width; ++c)
                Kernel::template Row<Bytes>(band + (c0 + c) * outStride, cells[c], bandRows, t);
        }
    }
}

}  // namespace tavcanvas
