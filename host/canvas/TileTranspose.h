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
// Two such tiles side by side, one 32-byte vector per row (the left tile in the low
// 16 bytes): turned together by the same interleaves within each 16-byte half, which
// 32-byte vector instructions do in one step.
typedef uint8_t ByteRowPair __attribute__((vector_size(2 * kByteTile)));

namespace detail {

// Within each 16-byte lane: (a0, b0, a1, b1, ...) from the first halves of a's and b's
// lane into low, the same from the second halves into high. (Vectors pass by reference:
// 32-byte ones by value would change the calling convention with the instruction set.)
template <typename V, size_t... I>
inline void Interleave(const V& a, const V& b, V& low, V& high, std::index_sequence<I...>)
{
    constexpr size_t n = sizeof...(I), lane = kByteTile;
    low = __builtin_shufflevector(a, b, (I / lane * lane + (I % 2 ? n : 0) + I % lane / 2)...);
    high = __builtin_shufflevector(
        a, b, (I / lane * lane + (I % 2 ? n : 0) + lane / 2 + I % lane / 2)...);
}

}  // namespace detail

// Transposes each 16 x 16 tile held in the 16-byte lanes of r: afterwards lane L of r[c]
// holds column c of the tile that lane L of the rows held.
template <typename V>
inline void TransposeLanes(V (&r)[kByteTile])
{
    constexpr int n = kByteTile;
    constexpr auto lanes = std::make_index_sequence<sizeof(V)>();
    // Each round pairs row k with row k + n/2; after log2(n) rounds element (k, c) has
    // moved to (c, k). Fully unrolled, so the tile stays in registers.
#pragma GCC unroll 4
    for (int round = 1; round < n; round *= 2) {
        V t[n];
#pragma GCC unroll 16
        for (int k = 0; k < n / 2; ++k)
            detail::Interleave(r[k], r[k + n / 2], t[2 * k], t[2 * k + 1], lanes);
#pragma GCC unroll 16
        for (int k = 0; k < n; ++k) r[k] = t[k];
    }
}

// Transposes the tile whose row k is r[k]: afterwards r[c] holds column c.
inline void TransposeTile(ByteRow (&r)[kByteTile])
{
    TransposeLanes(r);
}

}  // namespace tavcanvas
