// Square tiles of bytes turned by transposition, for the copy routines whose screen rows
// run along canvas columns (the quarter-turn copies and column-major frame buffers): a
// tile of 8-bit canvas indices is turned first, and its rows then expand into screen rows
// like any other. log2(n) rounds of interleaving turn the n rows of an n x n tile into its
// columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace tavcanvas {

// The portable tile: 16 x 16 bytes, one 16-byte vector per row.
constexpr int kByteTile = 16;
typedef uint8_t ByteRow __attribute__((vector_size(kByteTile)));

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
inline void TransposeTile(ByteRow (&r)[kByteTile])
{
    constexpr int n = kByteTile;
    constexpr auto lanes = std::make_index_sequence<n>();
    // Each round pairs row k with row k + n/2; after log2(n) rounds element (k, c) has
    // moved to (c, k). Fully unrolled, so the tile stays in registers.
#pragma GCC unroll 4
    for (int round = 1; round < n; round *= 2) {
        ByteRow t[n];
#pragma GCC unroll 16
        for (int k = 0; k < n / 2; ++k) {
            t[2 * k] = detail::InterleaveLow(r[k], r[k + n / 2], lanes);
            t[2 * k + 1] = detail::InterleaveHigh(r[k], r[k + n / 2], lanes);
        }
#pragma GCC unroll 16
        for (int k = 0; k < n; ++k) r[k] = t[k];
    }
}

}  // namespace tavcanvas
