/*
 * Keeps one palette's 256 entries and the derived tables that the chosen lookup kernels read.
 * Prepare copies the entries, stores the variant's kernels, and rebuilds only the tables that the
 * variant's flags ask for. Pairs and shifted tables are built only for 16-bit pixels. Rows, Tile
 * and TileSize call through the stored kernels, so Prepare must run first.
 */
#include "PaletteLookup.h"

#include <bit>
#include <cstring>

namespace tavcanvas {

// The pair and shifted tables put the first index's pixel in the low half, which comes first in
// memory only with little-endian stores.
static_assert(std::endian::native == std::endian::little,
              "pixels are stored little-endian, as the frame buffer holds them");

namespace {

constexpr LookupVariant kVariants[] = {
    {"portable", tavplat::SimdLevel::Portable, 0, &portable::kKernels},
#if defined(__x86_64__)
    {"avx2", tavplat::SimdLevel::Avx2, tavplat::CPU_AVX2, &avx2::kKernels},
    {"avx512vbmi", tavplat::SimdLevel::Avx512,
     tavplat::CPU_AVX512F | tavplat::CPU_AVX512BW | tavplat::CPU_AVX512VBMI | tavplat::CPU_BMI2,
     &vbmi::kKernels},
#endif
};

constexpr tavplat::KernelFamily<const LookupKernels*> kFamily(kVariants);

void BuildPlanes(LookupTables& t)
{
    for (int i = 0; i < 256; ++i)
        for (size_t b = 0; b < 4; ++b) t.planes[b][size_t(i)] = uint8_t(t.table[size_t(i)] >> (8 * b));
}

void BuildPairs(LookupTables& t)
{
    t.pairs.resize(65536);
    for (uint32_t hi = 0; hi < 256; ++hi) {
        const uint32_t high = (t.table[hi] & 0xFFFF) << 16;
        // Example: index bytes 0x02 then 0x01 read as the word 0x0102, so pairs[0x0102] holds
        // table[2]'s pixel low and table[1]'s high, writing 2's pixel first.
        for (uint32_t lo = 0; lo < 256; ++lo) t.pairs[hi << 8 | lo] = high | (t.table[lo] & 0xFFFF);
    }
}

void BuildShifted(LookupTables& t)
{
    t.shifted.resize(4);
    for (size_t k = 0; k < 4; ++k)
        for (size_t i = 0; i < 256; ++i)
            t.shifted[k][i] = uint64_t(t.table[i] & 0xFFFF) << (16 * k);
}

}  // namespace

const tavplat::KernelFamily<const LookupKernels*>& LookupFamily()
{
    return kFamily;
}

template <typename T>
void PaletteLookup<T>::Prepare(const uint32_t* table)
{
    Prepare(table, kFamily.Chosen());
}

template <typename T>
void PaletteLookup<T>::Prepare(const uint32_t* table, const LookupVariant& variant)
{
    const LookupKernels* kernels = variant.kernels;
    // An unchanged palette under the same variant keeps every derived table as already built.
    if (kernels == kernels_ && std::memcmp(tables_.table.data(), table, sizeof tables_.table) == 0)
        return;
    std::memcpy(tables_.table.data(), table, sizeof tables_.table);
    kernels_ = kernels;
    if (kernels->usesPlanes) BuildPlanes(tables_);
    // Only 16-bit pixels come in pairs and shifted entries.
    if (kernels->usesPairs && sizeof(T) == 2) BuildPairs(tables_);
    if (kernels->usesShifted && sizeof(T) == 2) BuildShifted(tables_);
}

template class PaletteLookup<uint16_t>;
template class PaletteLookup<uint32_t>;

}  // namespace tavcanvas
