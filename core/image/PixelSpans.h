// Span operations of the raw-image blitters: each processes one row of n pixels, reading
// a source span and updating a destination span. The blit loops are generated from one
// row walker instantiated with these, per pixel type, so every case gets its own inner
// loop with no per-pixel dispatch.
#pragma once

#include <cstring>

#include "TAVTypes.h"
#include "platform/SimdKernels.h"

namespace tavimage {

// Generic vectors of `Bytes` bytes; the compiler maps them to the target's vector unit.
template <typename T, int Bytes>
struct VecOf {
    typedef T type __attribute__((vector_size(Bytes)));
};

// Plain copy between different images.
template <typename T>
struct CopySpan {
    void operator()(T* d, const T* s, int n) const { std::memcpy(d, s, size_t(n) * sizeof(T)); }
};

// Plain copy within one image, where source and destination rows may overlap.
template <typename T>
struct MoveSpan {
    void operator()(T* d, const T* s, int n) const { std::memmove(d, s, size_t(n) * sizeof(T)); }
};

// Merges one whole vector of pixels: where the source pixel is the key (mask all ones)
// the destination is kept, elsewhere the source is taken.
template <typename V>
[[gnu::always_inline]] inline void KeyMerge(V& dv, const V& sv, const V& k)
{
    const V keep = V(sv == k);
    dv = (dv & keep) | (sv & ~keep);
}

template <typename T, typename V>
[[gnu::always_inline]] inline void KeyMergeVector(T* d, const T* s, const V& k)
{
    V sv, dv;
    std::memcpy(&sv, s, sizeof(V));
    std::memcpy(&dv, d, sizeof(V));
    KeyMerge(dv, sv, k);
    std::memcpy(d, &dv, sizeof(V));
}

// The colour-key merge of one row with vectors of `Bytes` bytes: source pixels equal to
// `key` leave the destination as it was. The merge is idempotent, so the last partial
// vector is done as a whole vector ending at the last pixel, overlapping pixels merged
// before. Its pixels are read before anything of the row is stored: a load that partly
// overlaps a store just made waits for it, and the overlapping pixels get the same values
// from both vectors. Rows shorter than one vector go pixel by pixel.
template <typename T, int Bytes>
[[gnu::always_inline]] inline void KeyMergeRow(T* d, const T* s, int n, T key)
{
    using V = typename VecOf<T, Bytes>::type;
    constexpr int lanes = Bytes / int(sizeof(T));
    if (n < lanes) {
        for (int i = 0; i < n; ++i)
            if (s[i] != key) d[i] = s[i];
        return;
    }
    const V k = V{} + key;
    V lastS, lastD;
    std::memcpy(&lastS, s + n - lanes, sizeof(V));
    std::memcpy(&lastD, d + n - lanes, sizeof(V));
    int i = 0;
    for (; i + 2 * lanes < n; i += 2 * lanes) {
        KeyMergeVector(d + i, s + i, k);
        KeyMergeVector(d + i + lanes, s + i + lanes, k);
    }
    if (i + lanes < n) KeyMergeVector(d + i, s + i, k);
    KeyMerge(lastD, lastS, k);
    std::memcpy(d + n - lanes, &lastD, sizeof(V));
}

// A window of rows to process: first destination and source pixel, the step in bytes
// from one row to the next (negative to walk bottom-up), and the size.
template <typename T>
struct RowWindow {
    T* d;
    const T* s;
    long dStep, sStep;
    int w, h;

    T* DstRow(int j) const { return reinterpret_cast<T*>(reinterpret_cast<char*>(d) + j * dStep); }
    const T* SrcRow(int j) const
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(s) + j * sStep);
    }
};

// Runs a span operation on every row of the window.
template <typename T, typename Span>
inline void ForEachRow(const RowWindow<T>& r, Span span)
{
    for (int j = 0; j < r.h; ++j) span(r.DstRow(j), r.SrcRow(j), r.w);
}

// Colour-key copy of a window with the chosen variant of the key-merge family (see
// platform/SimdKernels.h), chosen once per blit rather than per row, since sprite rows are
// short.
void KeyMergeRows(const RowWindow<uint8_t>& r, uint8_t key);
void KeyMergeRows(const RowWindow<uint16_t>& r, uint16_t key);
void KeyMergeRows(const RowWindow<uint32_t>& r, uint32_t key);

// The key-merge kernels of one variant, per pixel size.
struct KeyMergeKernels {
    void (*rows8)(const RowWindow<uint8_t>&, uint8_t);
    void (*rows16)(const RowWindow<uint16_t>&, uint16_t);
    void (*rows32)(const RowWindow<uint32_t>&, uint32_t);
};
// Its variants: portable (16-byte vectors), AVX2 (32-byte vectors), AVX-512BW (masked
// stores, no destination load).
const tavplat::KernelFamily<KeyMergeKernels>& KeyMergeFamily();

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
