// The AVX2 lookup kernels. Table lookups stay scalar loads: on the processors we measured,
// gathers are slower than separate loads, and byte shuffles over a 256-entry table take
// more instructions per pixel than the loads. 32-bit pixels are assembled in vector
// registers from eight indices per load and stored 32 bytes at a time, which takes most
// of the work besides the lookups off the integer unit; 16-bit pixels keep the portable
// pair lookups (assembling pairs in vectors measured slower than storing them from
// integer registers). Quarter turns use the portable 16 x 16 tiles compiled for AVX2.
//
// Only these functions use the instructions (per-function target attributes); the family
// runs them only on processors that have them.
#include "PaletteLookup.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstring>

#include "TileTranspose.h"

#define TAV_AVX2 __attribute__((target("avx2")))

namespace tavcanvas::avx2 {

namespace {

// The entries of the four low bytes of v in one 16-byte register.
TAV_AVX2 inline __m128i Four(const uint32_t* table, uint64_t v)
{
    __m128i r = _mm_cvtsi32_si128(int(table[v & 0xFF]));
    r = _mm_insert_epi32(r, int(table[(v >> 8) & 0xFF]), 1);
    r = _mm_insert_epi32(r, int(table[(v >> 16) & 0xFF]), 2);
    return _mm_insert_epi32(r, int(table[(v >> 24) & 0xFF]), 3);
}

// Eight indices read as one word, four pair lookups, two 8-byte stores.
TAV_AVX2 inline void PairRow(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
{
    const uint32_t* pairs = t.pairs.data();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, in + i, 8);
        const uint64_t a = pairs[v & 0xFFFF] | uint64_t(pairs[(v >> 16) & 0xFFFF]) << 32;
        const uint64_t b = pairs[(v >> 32) & 0xFFFF] | uint64_t(pairs[v >> 48]) << 32;
        std::memcpy(out + 2 * i, &a, 8);
        std::memcpy(out + 2 * i + 8, &b, 8);
    }
    for (; i < n; ++i) std::memcpy(out + 2 * i, &t.table[in[i]], 2);
}

// Eight 32-bit pixels per step from one load of indices and one 32-byte store.
TAV_AVX2 inline void WordRow(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
{
    const uint32_t* table = t.table.data();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, in + i, 8);
        const __m256i p = _mm256_set_m128i(Four(table, v >> 32), Four(table, v));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), p);
    }
    for (; i < n; ++i) std::memcpy(out + 4 * i, &table[in[i]], 4);
}

template <int Bytes>
TAV_AVX2 inline void Row(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
{
    if constexpr (Bytes == 2)
        PairRow(out, in, n, t);
    else
        WordRow(out, in, n, t);
}

template <int Bytes>
TAV_AVX2 void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
                   int count, const LookupTables& t)
{
    for (int j = 0; j < count; ++j) Row<Bytes>(out + j * outStride, in + j * inStride, n, t);
}

template <int Bytes>
TAV_AVX2 void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
                   int rows, bool reversed, const LookupTables& t)
{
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
        Row<Bytes>(out + c * outStride, reinterpret_cast<const uint8_t*>(&r[c]), rows, t);
}

}  // namespace

const LookupKernels kKernels = {.tileSize = kByteTile,
                                .usesPairs = true,
                                .usesPlanes = false,
                                .rows16 = Rows<2>,
                                .rows32 = Rows<4>,
                                .tile16 = Tile<2>,
                                .tile32 = Tile<4>};

}  // namespace tavcanvas::avx2

#endif
