// Span operations of the raw-image blitters: each processes one row of n pixels, reading
// a source span and updating a destination span. The blit loops are generated from one
// row walker instantiated with these, per pixel type, so every case gets its own inner
// loop with no per-pixel dispatch.
#pragma once

#include <cstring>

#include "TAVTypes.h"

namespace tavimage {

// Vectors of 32 bytes: the compiler uses whatever vector unit the target has (two SSE2
// registers on a baseline x86-64 build) and plain code where there is none.
template <typename T>
struct Vec32 {
    typedef T type __attribute__((vector_size(32)));
};

// Plain copy. memmove, so that a blit within one image may overlap itself.
template <typename T>
struct CopySpan {
    void operator()(T* d, const T* s, int n) const { std::memmove(d, s, size_t(n) * sizeof(T)); }
};

// Colour-key copy: source pixels equal to `key` leave the destination as it was.
// Whole vectors are merged with a compare mask; the remainder goes pixel by pixel.
template <typename T>
struct KeySpan {
    T key;

    void operator()(T* d, const T* s, int n) const
    {
        using V = typename Vec32<T>::type;
        constexpr int lanes = int(sizeof(V) / sizeof(T));
        const V k = V{} + key;
        int i = 0;
        for (; i + lanes <= n; i += lanes) {
            V sv, dv;
            std::memcpy(&sv, s + i, sizeof(V));
            std::memcpy(&dv, d + i, sizeof(V));
            const V keep = V(sv == k);  // all ones where the source pixel is the key
            dv = (dv & keep) | (sv & ~keep);
            std::memcpy(d + i, &dv, sizeof(V));
        }
        for (; i < n; ++i)
            if (s[i] != key) d[i] = s[i];
    }
};

// 8-bit blend through a 256 x 256 table: row = destination index, column = source index.
struct BlendSpan {
    const uint8_t* table;

    void operator()(uint8_t* d, const uint8_t* s, int n) const
    {
        for (int i = 0; i < n; ++i) d[i] = table[d[i] << 8 | s[i]];
    }
};

// 8-bit remap through one table row: the destination takes map[source].
struct RemapSpan {
    const uint8_t* map;

    void operator()(uint8_t* d, const uint8_t* s, int n) const
    {
        for (int i = 0; i < n; ++i) d[i] = map[s[i]];
    }
};

// Fills n pixels with v.
template <typename T>
inline void FillSpan(T* d, T v, int n)
{
    if constexpr (sizeof(T) == 1) {
        std::memset(d, v, size_t(n));
    } else {
        for (int i = 0; i < n; ++i) d[i] = v;
    }
}

}  // namespace tavimage
