// The portable lookup kernels, for any processor: 16-bit pixels two at a time from the
// table of pixel pairs, 32-bit pixels one at a time; quarter turns through 16 x 16 tiles
// of indices turned in the compiler's generic vectors.
#include <cstring>

#include "PaletteLookup.h"
#include "TileTranspose.h"

namespace tavcanvas::portable {

namespace {

// Eight indices read as one word, four pair lookups, two 8-byte stores; then pairs, then
// the last single pixel.
void PairRow(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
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

// One lookup per pixel, four per iteration.
void WordRow(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
{
    const uint32_t* table = t.table.data();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t p[4] = {table[in[i]], table[in[i + 1]], table[in[i + 2]], table[in[i + 3]]};
        std::memcpy(out + 4 * i, p, 16);
    }
    for (; i < n; ++i) std::memcpy(out + 4 * i, &table[in[i]], 4);
}

template <int Bytes>
void Row(uint8_t* out, const uint8_t* in, int n, const LookupTables& t)
{
    if constexpr (Bytes == 2)
        PairRow(out, in, n, t);
    else
        WordRow(out, in, n, t);
}

template <int Bytes>
void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n, int count,
          const LookupTables& t)
{
    for (int j = 0; j < count; ++j) Row<Bytes>(out + j * outStride, in + j * inStride, n, t);
}

// Turns the indices, then expands each turned row (a canvas column) into its screen row.
template <int Bytes>
void Tile(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int cols,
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

}  // namespace tavcanvas::portable
