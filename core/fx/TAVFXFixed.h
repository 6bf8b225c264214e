// The arithmetic primitives of 16.16 fixed point, inline because the rasterizer's inner
// loops use them as much as the math functions do.
//
// Sums of products wrap modulo 2^32 like the 32-bit arithmetic the formats were made
// for; the helpers below keep that wrap well defined in C++ (no signed overflow).
#pragma once

#include <cstdint>

// a·b in 16.16: the magnitudes' product shifted right by 16, then the sign of a·b, so the
// result is truncated toward zero (-1 times 0.5 is 0, not -1) and wraps modulo 2^32.
inline int tavFixMul(int a, int b)
{
    // The 64-bit product is exact; adding 2^16 - 1 to a negative one before the
    // arithmetic shift turns the shift's rounding toward minus infinity into truncation
    // toward zero, without the branches or selects of taking magnitudes.
    const int64_t p = int64_t(a) * b;
    const int64_t q = (p + ((p >> 63) & 0xFFFF)) >> 16;
    return int(uint32_t(uint64_t(q)));
}

// (a << 16) / b in 64-bit arithmetic, truncated to 32 bits. A zero divisor gives 0
// instead of a trap: normalising a zero vector or dividing by a degenerate w yields zero.
inline int tavFixDiv(int a, int b)
{
    if (b == 0) return 0;
    return int((int64_t(a) * 65536) / b);
}

// 1/b in 16.16: 2^32 / b in 64-bit arithmetic, truncated to 32 bits; 0 for b = 0.
inline int tavFixRecip(int b)
{
    if (b == 0) return 0;
    return int((int64_t(1) << 32) / b);
}

// Wrapping sums and differences of fixed-point terms.
inline int tavFixAdd(int a, int b)
{
    return int(uint32_t(a) + uint32_t(b));
}
inline int tavFixSub(int a, int b)
{
    return int(uint32_t(a) - uint32_t(b));
}

// A floating-point value times 65536, truncated toward zero; values beyond the 32-bit
// range saturate instead of being undefined.
inline int tavFixFromFloat(double v)
{
    const double scaled = v * 65536.0;
    if (!(scaled > -2147483648.0)) return scaled != scaled ? 0 : INT32_MIN;
    if (scaled >= 2147483647.0) return INT32_MAX;
    return int(scaled);
}
