// The loops that write a canvas rectangle to the screen. A copy routine is a pixel
// conversion and a placement: canvas pixel (i, j) of the rectangle goes to screen address
// dst + i * stepI + j * stepJ. The placement picks its loop once per copy, so the inner
// loops carry no per-pixel test of mode or layout.
//
// A conversion converts whole rows: Rows(out, outStride, in, inStride, n, count) writes
// `count` rows of n screen pixels of type T contiguously (any alignment). Conversions of
// 8-bit indices also turn tiles (TileSize() and Tile(), as PaletteLookup does).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavcanvas {

// The clipped canvas rectangle: w x h pixels of `bytes` bytes, the first at src, rows
// `pitch` bytes apart.
struct CopySource {
    const uint8_t* src;
    int64_t pitch;
    int bytes;
    int w;
    int h;
};

// Where the rectangle goes on the screen.
struct CopyTarget {
    uint8_t* dst;   // screen address of the rectangle's first pixel
    int64_t stepI;  // bytes to the screen pixel of the next canvas column
    int64_t stepJ;  // bytes to the screen pixel of the next canvas row
};

// The conversion of copies that keep each pixel as it is.
template <typename T>
struct SameRows {
    void Rows(uint8_t* out, int64_t outStride, const uint8_t* in, int64_t inStride, int n,
              int count) const
    {
        for (int j = 0; j < count; ++j)
            std::memcpy(out + j * outStride, in + j * inStride, size_t(n) * sizeof(T));
    }
};

namespace detail {

inline const uint8_t* SourceAt(const CopySource& s, int i, int j)
{
    return s.src + int64_t(j) * s.pitch + int64_t(i) * s.bytes;
}

// Screen rows run along canvas rows: all rows are converted straight into the screen.
template <typename T, typename Convert>
void PlaceRows(const CopySource& s, const CopyTarget& t, const Convert& convert)
{
    convert.Rows(t.dst, t.stepJ, s.src, s.pitch, s.w, s.h);
}

// Screen rows run along canvas columns (stepJ is one pixel, either way): square tiles of
// indices are turned a quarter, each canvas column of a tile converted into its screen
// row. With stepJ negative a column's pixels lie backwards in memory, so the tile is
// turned with its rows reversed and written from its last row's pixel.
template <typename T, typename Convert>
void PlaceColumns(const CopySource& s, const CopyTarget& t, const Convert& convert)
{
    const int n = convert.TileSize();
    const bool reversed = t.stepJ < 0;
    for (int j0 = 0; j0 < s.h; j0 += n) {
        const int rows = std::min(n, s.h - j0);
        const int64_t lowest = reversed ? j0 + rows - 1 : j0;
        for (int i0 = 0; i0 < s.w; i0 += n)
            convert.Tile(t.dst + int64_t(i0) * t.stepI + lowest * t.stepJ, t.stepI,
                         SourceAt(s, i0, j0), s.pitch, std::min(n, s.w - i0), rows, reversed);
    }
}

// Any other frame-buffer organisation: rows are converted into a buffer and each pixel
// is stored at its own address.
template <typename T, typename Convert>
void PlacePixels(const CopySource& s, const CopyTarget& t, const Convert& convert)
{
    constexpr int chunk = 256;
    alignas(64) T buf[chunk];
    for (int j = 0; j < s.h; ++j)
        for (int i0 = 0; i0 < s.w; i0 += chunk) {
            const int cw = std::min(chunk, s.w - i0);
            convert.Rows(reinterpret_cast<uint8_t*>(buf), 0, SourceAt(s, i0, j), 0, cw, 1);
            uint8_t* at = t.dst + int64_t(i0) * t.stepI + int64_t(j) * t.stepJ;
            for (int c = 0; c < cw; ++c) std::memcpy(at + int64_t(c) * t.stepI, &buf[c], sizeof(T));
        }
}

}  // namespace detail

// Writes the rectangle through `convert`, with the loop that suits the target's layout.
template <typename T, typename Convert>
void PlaceCopy(const CopySource& s, const CopyTarget& t, const Convert& convert)
{
    if (s.w <= 0 || s.h <= 0) return;
    constexpr int64_t size = sizeof(T);
    if (t.stepI == size) {
        detail::PlaceRows<T>(s, t, convert);
        return;
    }
    if constexpr (requires { convert.TileSize(); }) {
        if (s.bytes == 1 && (t.stepJ == size || t.stepJ == -size)) {
            detail::PlaceColumns<T>(s, t, convert);
            return;
        }
    }
    detail::PlacePixels<T>(s, t, convert);
}

}  // namespace tavcanvas
