// The loops the scalar-lookup kernel variants (portable, avx2) share around their row
// kernels: `count` rows one after another, and quarter-turned tiles, whose 16 x 16
// indices are turned first so that each turned row (a canvas column) expands into its
// screen row with the same row kernel.
//
// `Kernel` supplies the row kernel as a static member template
//   template <int Bytes> static void Row(uint8_t* out, const uint8_t* in, int n,
//                                        const LookupTables& t);
// (n pixels of Bytes bytes at out from the indices at in). The loops are forced inline
// into the variant's entry points; a variant compiled for other instructions (per-function
// target attributes) flattens its entry points, so that its row kernel is inlined into
// the loops in its own instructions.
#pragma once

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

template <typename Kernel, int Bytes>
__attribute__((always_inline)) inline void TileLoop(uint8_t* out, int64_t outStride,
                                                    const uint8_t* in, int64_t inStride, int cols,
                                                    int rows, bool reversed, const LookupTables& t)
{
    auto source = [&](int k) { return in + (reversed ? rows - 1 - k : k) * inStride; };
    if (rows == kByteTile && cols == kByteTile) {
        // The whole tile, turned in vectors; the row kernel sees a constant length.
        ByteRow r[kByteTile];
        for (int k = 0; k < kByteTile; ++k) std::memcpy(&r[k], source(k), sizeof(ByteRow));
        TransposeTile(r);
        for (int c = 0; c < kByteTile; ++c)
            Kernel::template Row<Bytes>(out + c * outStride,
                                        reinterpret_cast<const uint8_t*>(&r[c]), kByteTile, t);
        return;
    }
    // A tile cut by the rectangle's edge, turned one index at a time.
    uint8_t cells[kByteTile][kByteTile];
    for (int c = 0; c < cols; ++c)
        for (int k = 0; k < rows; ++k) cells[c][k] = source(k)[c];
    for (int c = 0; c < cols; ++c)
        Kernel::template Row<Bytes>(out + c * outStride, cells[c], rows, t);
}

}  // namespace tavcanvas
