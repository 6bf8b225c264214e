#include <gtest/gtest.h>

#include <random>

#include "PixelSpans.h"

using namespace tavimage;

namespace {

using Variant = tavplat::KernelVariant<KeyMergeKernels>;

template <typename T>
void Merge(const Variant& v, const RowWindow<T>& r, T key)
{
    if constexpr (sizeof(T) == 1) v.kernels.rows8(r, key);
    if constexpr (sizeof(T) == 2) v.kernels.rows16(r, key);
    if constexpr (sizeof(T) == 4) v.kernels.rows32(r, key);
}

// Every key-merge variant this processor runs (the portable one among them) against the
// pixel-by-pixel rule, for every row length up to a few vectors (so both whole vectors
// and every kind of row end are covered), at unaligned addresses, with the pixels next to
// the window left untouched.
template <typename T>
void CheckVariants()
{
    std::mt19937 rng(99);
    const T key = T(0x5A5A5A5A);
    for (const Variant* variant : KeyMergeFamily().Runnable())
        for (int w = 0; w <= 200; ++w) {
            const int h = 3, pitch = w + 9;  // in pixels; rows start one pixel in
            std::vector<T> src(size_t(pitch * h)), dst(size_t(pitch * h));
            for (T& p : src) p = rng() % 3 == 0 ? key : T(rng());
            for (T& p : dst) p = T(rng());
            std::vector<T> want = dst;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    T s = src[size_t(y * pitch + 1 + x)];
                    if (s != key) want[size_t(y * pitch + 1 + x)] = s;
                }
            RowWindow<T> r{dst.data() + 1, src.data() + 1, long(pitch * sizeof(T)), long(pitch * sizeof(T)), w, h};
            Merge(*variant, r, key);
            ASSERT_EQ(dst, want) << variant->name << ", " << sizeof(T) << "-byte pixels, width " << w;
        }
}

}  // namespace

TEST(PixelSpans, EveryKeyMergeVariantFollowsTheKeyRule)
{
    CheckVariants<uint8_t>();
    CheckVariants<uint16_t>();
    CheckVariants<uint32_t>();
}
