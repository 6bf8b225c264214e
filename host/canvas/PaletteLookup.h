// Canvas pixels of 8-bit palette indices turned into screen pixels through a 256-entry
// table: the pixel conversion of every 8-bit copy routine, for straight rows and for
// tiles turned a quarter. The kernels form one family of processor-specific variants
// (platform/SimdKernels.h), all computing the same pixels:
//   portable    along rows 16-bit pixels half two at a time from a 65536-entry table
//               of pixel pairs, half one at a time from tables of shifted entries that
//               OR into words; 32-bit pixels, and any down canvas columns (256 x 256
//               tiles of the turned copies), one at a time;
//   avx2        the same lookups put together in vector registers and stored 16 or 32
//               bytes at a time (three quarters of the 16-bit pixels along rows from
//               pairs);
//   avx512vbmi  64 pixels at a time from the table split into byte planes held in
//               vector registers (byte permutes); 64 x 64 tiles turned in registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/SimdKernels.h"

namespace tavcanvas {

// Byte b of each of the 256 entries, for the byte-permute kernels.
typedef std::array<std::array<uint8_t, 256>, 4> BytePlanes;

// The table and what is derived from it for the kernels; built once per palette.
struct LookupTables {
    std::array<uint32_t, 256> table{};  // the entries
    alignas(64) BytePlanes planes{};    // for kernels with usesPlanes
    // For kernels with usesPairs: entry lo | hi << 8 holds the 16-bit pixel of lo in its
    // low half and that of hi in its high half, i.e. the two pixels of the index pair in
    // memory order.
    std::vector<uint32_t> pairs;
    // For kernels with usesShifted: shifted[k][i] holds the 16-bit pixel of entry i in
    // bits 16k .. 16k + 15, so four lookups OR into four pixels in memory order.
    std::vector<std::array<uint64_t, 256>> shifted;
};

// `count` rows: n pixels table[in[k]] at out, then the next row `outStride` bytes
// further, reading rows `inStride` bytes apart. Pixels are written little-endian at any
// alignment.
using LookupRowsFn = void (*)(uint8_t* out, int64_t outStride, const uint8_t* in,
                              int64_t inStride, int n, int count, const LookupTables& t);
// A tile of `rows` x `cols` indices (rows `inStride` apart, both at most the kernels'
// tile size) turned a quarter: canvas column c becomes the `rows` pixels at
// out + c * outStride, the pixel of canvas row k at position k, or at rows - 1 - k when
// `reversed`.
using LookupTileFn = void (*)(uint8_t* out, int64_t outStride, const uint8_t* in,
                              int64_t inStride, int cols, int rows, bool reversed,
                              const LookupTables& t);

// The kernels of one variant, for 16-bit (low half of each entry) and 32-bit pixels.
struct LookupKernels {
    int tileSize;
    bool usesPairs;
    bool usesShifted;
    bool usesPlanes;
    LookupRowsFn rows16, rows32;
    LookupTileFn tile16, tile32;
};

// A variant's kernels, by address (each variant defines its own in its own file).
using LookupVariant = tavplat::KernelVariant<const LookupKernels*>;
const tavplat::KernelFamily<const LookupKernels*>& LookupFamily();

// Looks up indices in one table with the chosen variant. T is uint16_t (the low half of
// each entry is the pixel) or uint32_t.
template <typename T>
class PaletteLookup {
public:
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);

    // Takes the 256 entries of `table` for the following conversions, with the variant
    // chosen now. The derived tables are rebuilt only when the entries or the variant
    // differ from the last call, so a copy with an unchanged palette costs one
    // comparison of the table.
    void Prepare(const uint32_t* table);
    // As Prepare, with the given variant (tests and benchmarks).
    void Prepare(const uint32_t* table, const LookupVariant& variant);

    void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
              int count) const
    {
        (sizeof(T) == 2 ? kernels_->rows16 : kernels_->rows32)(out, outStride, in, inStride, n,
                                                               count, tables_);
    }
    int TileSize() const { return kernels_->tileSize; }
    void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
              int rows, bool reversed) const
    {
        (sizeof(T) == 2 ? kernels_->tile16 : kernels_->tile32)(out, outStride, in, inStride, cols,
                                                               rows, reversed, tables_);
    }

private:
    const LookupKernels* kernels_ = nullptr;
    LookupTables tables_;
};

extern template class PaletteLookup<uint16_t>;
extern template class PaletteLookup<uint32_t>;

// The kernels of each variant, defined in their own files.
namespace portable {
extern const LookupKernels kKernels;
}
#if defined(__x86_64__)
namespace avx2 {
extern const LookupKernels kKernels;
}
namespace vbmi {
extern const LookupKernels kKernels;
}
#endif

}  // namespace tavcanvas
