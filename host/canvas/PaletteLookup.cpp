#include "PaletteLookup.h"

#include <atomic>
#include <bit>
#include <cstring>

#include "TileTranspose.h"

namespace tavcanvas {

static_assert(std::endian::native == std::endian::little,
              "pixels are stored little-endian, as the frame buffer holds them");

namespace {

std::atomic<CopyKernels> g_kernels{BestCopyKernels()};

// The 16-bit portable kernel: eight indices read as one word, four pair lookups, two
// 8-byte stores; then pairs, then the last single pixel.
void PairRow(uint8_t* out, const uint8_t* in, int n, const uint32_t* pairs, const uint32_t* table)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, in + i, 8);
        const uint64_t a = pairs[v & 0xFFFF] | uint64_t(pairs[(v >> 16) & 0xFFFF]) << 32;
        const uint64_t b = pairs[(v >> 32) & 0xFFFF] | uint64_t(pairs[v >> 48]) << 32;
        std::memcpy(out + 2 * i, &a, 8);
        std::memcpy(out + 2 * i + 8, &b, 8);
    }
    for (; i + 2 <= n; i += 2) {
        uint16_t v;
        std::memcpy(&v, in + i, 2);
        std::memcpy(out + 2 * i, &pairs[v], 4);
    }
    if (i < n) {
        const uint16_t p = uint16_t(table[in[i]]);
        std::memcpy(out + 2 * i, &p, 2);
    }
}

// The 32-bit portable kernel: one lookup per pixel, four per iteration.
void WordRow(uint8_t* out, const uint8_t* in, int n, const uint32_t* table)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t p[4] = {table[in[i]], table[in[i + 1]], table[in[i + 2]], table[in[i + 3]]};
        std::memcpy(out + 4 * i, p, 16);
    }
    for (; i < n; ++i) std::memcpy(out + 4 * i, &table[in[i]], 4);
}

}  // namespace

CopyKernels BestCopyKernels()
{
    return vbmi::Supported() ? CopyKernels::Avx512Vbmi : CopyKernels::Portable;
}

void UseCopyKernels(CopyKernels kernels)
{
    g_kernels = kernels == CopyKernels::Avx512Vbmi && !vbmi::Supported() ? CopyKernels::Portable
                                                                          : kernels;
}

CopyKernels ActiveCopyKernels()
{
    return g_kernels;
}

template <typename T>
void PaletteLookup<T>::Prepare(const uint32_t* table)
{
    const CopyKernels kernels = g_kernels;
    if (ready_ && kernels == kernels_ && std::memcmp(table_.data(), table, sizeof table_) == 0)
        return;
    std::memcpy(table_.data(), table, sizeof table_);
    kernels_ = kernels;
    Rebuild();
    ready_ = true;
}

template <typename T>
void PaletteLookup<T>::Rebuild()
{
    if (kernels_ == CopyKernels::Avx512Vbmi) {
        for (int i = 0; i < 256; ++i)
            for (size_t b = 0; b < 4; ++b) planes_[b][i] = uint8_t(table_[i] >> (8 * b));
        return;
    }
    if constexpr (sizeof(T) == 2) {
        pairs_.resize(65536);
        for (uint32_t hi = 0; hi < 256; ++hi) {
            const uint32_t high = (table_[hi] & 0xFFFF) << 16;
            for (uint32_t lo = 0; lo < 256; ++lo) pairs_[hi << 8 | lo] = high | (table_[lo] & 0xFFFF);
        }
    }
}

// One row of the portable kernels.
template <typename T>
static inline void PortableRow(uint8_t* out, const uint8_t* in, int n, const uint32_t* pairs,
                               const uint32_t* table)
{
    if constexpr (sizeof(T) == 2)
        PairRow(out, in, n, pairs, table);
    else
        WordRow(out, in, n, table);
}

template <typename T>
void PaletteLookup<T>::Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                            int n, int count) const
{
    if (kernels_ == CopyKernels::Avx512Vbmi) {
        if constexpr (sizeof(T) == 2)
            vbmi::LookupRows16(out, outStride, in, inStride, n, count, planes_);
        else
            vbmi::LookupRows32(out, outStride, in, inStride, n, count, planes_);
        return;
    }
    for (int j = 0; j < count; ++j)
        PortableRow<T>(out + j * outStride, in + j * inStride, n, pairs_.data(), table_.data());
}

template <typename T>
int PaletteLookup<T>::TileSize() const
{
    return kernels_ == CopyKernels::Avx512Vbmi ? vbmi::kTile : kByteTile;
}

template <typename T>
void PaletteLookup<T>::Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride,
                            int cols, int rows, bool reversed) const
{
    if (kernels_ == CopyKernels::Avx512Vbmi) {
        if constexpr (sizeof(T) == 2)
            vbmi::LookupTile16(out, outStride, in, inStride, cols, rows, reversed, planes_);
        else
            vbmi::LookupTile32(out, outStride, in, inStride, cols, rows, reversed, planes_);
        return;
    }
    // Turn the indices, then expand each turned row (a canvas column) into its screen row.
    ByteRow r[kByteTile];
    auto source = [&](int k) { return in + (reversed ? rows - 1 - k : k) * inStride; };
    if (rows == kByteTile && cols == kByteTile) {
        for (int k = 0; k < kByteTile; ++k) std::memcpy(&r[k], source(k), sizeof(ByteRow));
        TransposeTile(r);
    } else {
        uint8_t cells[kByteTile][kByteTile];
        for (int c = 0; c < cols; ++c)
            for (int k = 0; k < rows; ++k) cells[c][k] = source(k)[c];
        std::memcpy(r, cells, sizeof cells);
    }
    for (int c = 0; c < cols; ++c)
        PortableRow<T>(out + c * outStride, reinterpret_cast<const uint8_t*>(&r[c]), rows,
                       pairs_.data(), table_.data());
}

template class PaletteLookup<uint16_t>;
template class PaletteLookup<uint32_t>;

}  // namespace tavcanvas
