// Square tiles of pixels turned by transposition, for the copy routines whose screen rows
// run along canvas columns (the quarter-turn copies and column-major frame buffers). A
// tile is as many rows as one 16-byte vector holds pixels; log2(rows) rounds of
// interleaving turn its rows into its columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tavcanvas {

template <typename T>
struct Tile {
    static constexpr int N = int(16 / sizeof(T));  // rows and columns
    typedef T Vec __attribute__((vector_size(16)));
};

namespace detail {

// (a0, b0, a1, b1, ...) from the first halves of a and b.
template <typename V, size_t... I>
inline V InterleaveLow(V a, V b, std::index_sequence<I...>)
{
    constexpr size_t n = sizeof...(I);
    return __builtin_shufflevector(a, b, (I % 2 ? n + I / 2 : I / 2)...);
}

// The same from the second halves.
template <typename V, size_t... I>
inline V InterleaveHigh(V a, V b, std::index_sequence<I...>)
{
    constexpr size_t n = sizeof...(I);
    return __builtin_shufflevector(a, b, (I % 2 ? n + n / 2 + I / 2 : n / 2 + I / 2)...);
}

}  // namespace detail

// Transposes the tile whose row k is r[k]: afterwards r[c] holds column c.
template <typename T>
inline void TransposeTile(typename Tile<T>::Vec (&r)[Tile<T>::N])
{
    using V = typename Tile<T>::Vec;
    constexpr int n = Tile<T>::N;
    constexpr auto lanes = std::make_index_sequence<n>();
    // Each round pairs row k with row k + n/2; after log2(n) rounds element (k, c) has
    // moved to (c, k).
    for (int round = 1; round < n; round *= 2) {
        V t[n];
        for (int k = 0; k < n / 2; ++k) {
            t[2 * k] = detail::InterleaveLow(r[k], r[k + n / 2], lanes);
            t[2 * k + 1] = detail::InterleaveHigh(r[k], r[k + n / 2], lanes);
        }
        for (int k = 0; k < n; ++k) r[k] = t[k];
    }
}

}  // namespace tavcanvas
