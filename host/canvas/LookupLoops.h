// The loops the scalar-lookup kernel variants (portable, avx2) share around their
// kernels: `count` rows one after another, and quarter-turned tiles a canvas column at a
// time. A column's indices are read down the canvas where they lie, one a pixel: turning
// square tiles of indices first, so that each turned row could use the row kernel (and
// its index pairs), measured slower with these kernels, the turning costing more than the
// pairs save. Without turning, a tile's size only bounds the rows a column runs down, and
// longer columns save the work around each.
//
// `Kernel` supplies the kernels as static member templates
//   template <int Bytes> static void Row(uint8_t* out, const uint8_t* in, int n,
//                                        const LookupTables& t);
//   template <int Bytes> static void Column(uint8_t* out, const uint8_t* in, int64_t step,
//                                           int n, const LookupTables& t);
// (n pixels of Bytes bytes at out from the indices at in + k, or at in + k * step, for
// pixel k). The loops are forced inline into the variant's entry points; a variant
// compiled for other instructions (per-function target attributes) flattens its entry
// points, so that its kernels are inlined into the loops in its own instructions.
#pragma once

#include <cstdint>

#include "PaletteLookup.h"

namespace tavcanvas {

// The tile size of the column loop (256 measured fastest).
constexpr int kColumnTile = 256;

template <typename Kernel, int Bytes>
__attribute__((always_inline)) inline void RowLoop(uint8_t* out, int64_t outStride,
                                                   const uint8_t* in, int64_t inStride, int n,
                                                   int count, const LookupTables& t)
{
    for (int j = 0; j < count; ++j)
        Kernel::template Row<Bytes>(out + j * outStride, in + j * inStride, n, t);
}

// Canvas column c of the tile becomes screen row c: its pixel k comes from canvas row k,
// or rows - 1 - k when reversed.
template <typename Kernel, int Bytes>
__attribute__((always_inline)) inline void TileLoop(uint8_t* out, int64_t outStride,
                                                    const uint8_t* in, int64_t inStride,
                                                    int cols, int rows, bool reversed,
                                                    const LookupTables& t)
{
    const int64_t step = reversed ? -inStride : inStride;
    const uint8_t* first = reversed ? in + int64_t(rows - 1) * inStride : in;
    for (int c = 0; c < cols; ++c)
        Kernel::template Column<Bytes>(out + c * outStride, first + c, step, rows, t);
}

}  // namespace tavcanvas
