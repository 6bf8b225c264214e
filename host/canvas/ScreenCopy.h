// The loops that write a canvas rectangle to the screen. A copy routine is a pixel
// conversion (a row function) and a placement: canvas pixel (i, j) of the rectangle goes
// to screen address dst + i * stepI + j * stepJ. The placement decides the loop once per
// copy, so the inner loops carry no per-pixel test of mode or layout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "TileTranspose.h"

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

namespace detail {

// Canvas columns converted at a time when rows cannot go straight to the screen.
constexpr int kChunk = 256;

inline const uint8_t* SourceAt(const CopySource& s, int i, int j)
{
    return s.src + int64_t(j) * s.pitch + int64_t(i) * s.bytes;
}

// Screen rows run along canvas rows: each row is converted straight into the screen.
template <typename T, typename RowFn>
void PlaceRows(const CopySource& s, const CopyTarget& t, const RowFn& row)
{
    for (int j = 0; j < s.h; ++j) row(t.dst + int64_t(j) * t.stepJ, SourceAt(s, 0, j), s.w);
}

// Screen rows run along canvas columns (stepJ is one pixel, either way): tiles of rows
// are converted into a buffer, turned by transposition and written one screen row of a
// tile at a time; the edges that make no whole tile go pixel by pixel.
template <typename T, typename RowFn>
void PlaceColumns(const CopySource& s, const CopyTarget& t, const RowFn& row)
{
    constexpr int n = Tile<T>::N;
    using V = typename Tile<T>::Vec;
    // With stepJ negative, a column's pixels of rows j0..j0+n-1 lie backwards in memory,
    // so the tile is built from its rows in reverse and stored from row j0 + n - 1.
    const bool reversed = t.stepJ < 0;
    alignas(16) T buf[n][kChunk];
    for (int i0 = 0; i0 < s.w; i0 += kChunk) {
        const int cw = std::min(kChunk, s.w - i0);
        for (int j0 = 0; j0 < s.h; j0 += n) {
            const int rows = std::min(n, s.h - j0);
            for (int k = 0; k < rows; ++k)
                row(reinterpret_cast<uint8_t*>(buf[k]), SourceAt(s, i0, j0 + k), cw);
            uint8_t* corner = t.dst + int64_t(i0) * t.stepI + int64_t(j0) * t.stepJ;
            int c = 0;
            if (rows == n) {
                uint8_t* lowest = corner + (reversed ? int64_t(n - 1) * t.stepJ : 0);
                for (; c + n <= cw; c += n) {
                    V r[n];
                    for (int k = 0; k < n; ++k)
                        std::memcpy(&r[k], &buf[reversed ? n - 1 - k : k][c], sizeof(V));
                    TransposeTile<T>(r);
                    for (int q = 0; q < n; ++q)
                        std::memcpy(lowest + int64_t(c + q) * t.stepI, &r[q], sizeof(V));
                }
            }
            for (; c < cw; ++c)
                for (int k = 0; k < rows; ++k)
                    std::memcpy(corner + int64_t(c) * t.stepI + int64_t(k) * t.stepJ, &buf[k][c],
                                sizeof(T));
        }
    }
}

// Any other frame-buffer organisation: rows are converted into a buffer and each pixel
// is stored at its own address.
template <typename T, typename RowFn>
void PlacePixels(const CopySource& s, const CopyTarget& t, const RowFn& row)
{
    alignas(16) T buf[kChunk];
    for (int j = 0; j < s.h; ++j)
        for (int i0 = 0; i0 < s.w; i0 += kChunk) {
            const int cw = std::min(kChunk, s.w - i0);
            row(reinterpret_cast<uint8_t*>(buf), SourceAt(s, i0, j), cw);
            uint8_t* at = t.dst + int64_t(i0) * t.stepI + int64_t(j) * t.stepJ;
            for (int c = 0; c < cw; ++c) std::memcpy(at + int64_t(c) * t.stepI, &buf[c], sizeof(T));
        }
}

}  // namespace detail

// Writes the rectangle; row(out, in, n) converts n canvas pixels at `in` into n screen
// pixels of type T written contiguously (any alignment) at `out`.
template <typename T, typename RowFn>
void PlaceCopy(const CopySource& s, const CopyTarget& t, const RowFn& row)
{
    if (s.w <= 0 || s.h <= 0) return;
    constexpr int64_t size = sizeof(T);
    if (t.stepI == size)
        detail::PlaceRows<T>(s, t, row);
    else if (t.stepJ == size || t.stepJ == -size)
        detail::PlaceColumns<T>(s, t, row);
    else
        detail::PlacePixels<T>(s, t, row);
}

// The row function of copies that keep the pixel as it is.
template <typename T>
struct SameRow {
    void operator()(uint8_t* out, const uint8_t* in, int n) const
    {
        std::memcpy(out, in, size_t(n) * sizeof(T));
    }
};

}  // namespace tavcanvas
