// Rows of 8-bit palette indices turned into screen pixels through a 256-entry table:
// the pixel conversion of every 8-bit copy routine. Two sets of kernels compute the same
// result: portable C++ (16-bit pixels looked up two at a time in a 65536-entry table of
// pixel pairs) and, on processors with the AVX-512 byte-permute instructions, 64 pixels
// at a time from the table split into byte planes held in vector registers.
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

// Looks up rows of indices in one table. T is uint16_t (the low half of each entry is the
// pixel) or uint32_t.
template <typename T>
class PaletteLookup {
public:
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);

    // Takes the 256 entries of `table` for the following rows. The tables derived from
    // it are rebuilt only when the entries or the kernels differ from the last call, so
    // a copy with an unchanged palette costs one comparison of the table.
    void Prepare(const uint32_t* table);

    // Writes the n pixels table[in[k]] (as T, little-endian, any alignment) to out.
    void Row(uint8_t* out, const uint8_t* in, int n) const;

private:
    void Rebuild();

    CopyKernels kernels_ = CopyKernels::Portable;
    bool ready_ = false;
    std::array<uint32_t, 256> table_{};
    // Byte b of entry i at planes_[b][i], for the vector kernels.
    alignas(64) std::array<std::array<uint8_t, 256>, sizeof(T)> planes_{};
    // 16-bit portable kernel: entry lo | hi << 8 holds pixel lo in its low half and pixel
    // hi in its high half, i.e. the two pixels of the index pair in memory order.
    std::vector<uint32_t> pairs_;
};

extern template class PaletteLookup<uint16_t>;
extern template class PaletteLookup<uint32_t>;

namespace vbmi {
// True when the processor (and the compiler) has the AVX-512 VBMI kernels.
bool Supported();
// out = planes looked up for n indices; planes[b] is byte b of the 256 entries.
void LookupRow16(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes);
void LookupRow32(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes);
}  // namespace vbmi

}  // namespace tavcanvas
