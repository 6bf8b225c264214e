// Canvas pixels of 8-bit palette indices turned into screen pixels through a 256-entry
// table: the pixel conversion of every 8-bit copy routine, for straight rows and for
// tiles turned a quarter. Two sets of kernels compute the same result: portable C++
// (16-bit pixels looked up two at a time in a 65536-entry table of pixel pairs, 16 x 16
// tiles), and, on processors with the AVX-512 byte-permute instructions, 64 pixels at a
// time from the table split into byte planes held in vector registers (64 x 64 tiles
// turned in registers).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tavcanvas {

enum class CopyKernels { Portable, Avx512Vbmi };

// The fastest kernels this processor runs.
CopyKernels BestCopyKernels();
// Chooses the kernels of later copies (the portable ones when the processor lacks the
// asked-for ones); BestCopyKernels() at start. For tests and benchmarks.
void UseCopyKernels(CopyKernels kernels);
CopyKernels ActiveCopyKernels();

// Byte b of each of the 256 entries, for the vector kernels.
typedef std::array<std::array<uint8_t, 256>, 4> BytePlanes;

// Looks up indices in one table. T is uint16_t (the low half of each entry is the pixel)
// or uint32_t. Pixels are written little-endian at any alignment.
template <typename T>
class PaletteLookup {
public:
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);

    // Takes the 256 entries of `table` for the following conversions. The tables derived
    // from it are rebuilt only when the entries or the kernels differ from the last call,
    // so a copy with an unchanged palette costs one comparison of the table.
    void Prepare(const uint32_t* table);

    // `count` rows: n pixels table[in[k]] at out, then the next row `outStride` bytes
    // further, reading rows `inStride` bytes apart.
    void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
              int count) const;

    // Side of the tiles Tile takes.
    int TileSize() const;
    // A tile of `rows` x `cols` indices (rows `inStride` apart, both at most TileSize())
    // turned a quarter: canvas column c becomes the `rows` pixels at out + c * outStride,
    // the pixel of canvas row k at position k, or at rows - 1 - k when `reversed`.
    void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
              int rows, bool reversed) const;

private:
    void Rebuild();

    CopyKernels kernels_ = CopyKernels::Portable;
    bool ready_ = false;
    std::array<uint32_t, 256> table_{};
    alignas(64) BytePlanes planes_{};
    // 16-bit portable kernel: entry lo | hi << 8 holds pixel lo in its low half and pixel
    // hi in its high half, i.e. the two pixels of the index pair in memory order.
    std::vector<uint32_t> pairs_;
};

extern template class PaletteLookup<uint16_t>;
extern template class PaletteLookup<uint32_t>;

namespace vbmi {
// True when the processor (and the compiler) has the AVX-512 VBMI kernels.
bool Supported();
// Side of the tiles of LookupTile16/32.
constexpr int kTile = 64;
// As PaletteLookup::Rows and Tile for 16-bit (planes 0, 1) and 32-bit (planes 0-3)
// pixels.
void LookupRows16(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
                  int count, const BytePlanes& planes);
void LookupRows32(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
                  int count, const BytePlanes& planes);
void LookupTile16(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
                  int rows, bool reversed, const BytePlanes& planes);
void LookupTile32(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
                  int rows, bool reversed, const BytePlanes& planes);
}  // namespace vbmi

}  // namespace tavcanvas
