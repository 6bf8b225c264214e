#include "PixelSpans.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tavimage {

namespace {

// The key merge is compiled for the baseline vector unit (16-byte vectors) and, on x86-64,
// again for AVX2 (32-byte vectors, half the work per pixel) and with AVX-512 masked stores.

template <typename T, int Bytes>
[[gnu::always_inline]] inline void MergeRows(const RowWindow<T>& r, T key)
{
    for (int j = 0; j < r.h; ++j) KeyMergeRow<T, Bytes>(r.DstRow(j), r.SrcRow(j), r.w, key);
}

template <typename T>
void PortableRows(const RowWindow<T>& r, T key)
{
    MergeRows<T, 16>(r, key);
}

#if defined(__x86_64__)
template <typename T>
[[gnu::target("avx2")]] void Avx2Rows(const RowWindow<T>& r, T key)
{
    MergeRows<T, 32>(r, key);
}

// With AVX-512BW the merge needs no destination load at all: the pixels that differ from
// the key are stored through a mask, 64 bytes at a time, and the end of a row is a
// masked load and store too, so it is as much work per byte as a plain copy.
#define TAV_AVX512 [[gnu::target("avx512bw"), gnu::always_inline]] inline

template <typename T>
struct Avx512Ops;

template <>
struct Avx512Ops<uint8_t> {
    using Mask = __mmask64;
    TAV_AVX512 static __m512i Broadcast(uint8_t v) { return _mm512_set1_epi8(char(v)); }
    TAV_AVX512 static Mask Differs(Mask m, __m512i a, __m512i b) { return _mm512_mask_cmpneq_epi8_mask(m, a, b); }
    TAV_AVX512 static __m512i Load(Mask m, const uint8_t* p) { return _mm512_maskz_loadu_epi8(m, p); }
    TAV_AVX512 static void Store(uint8_t* p, Mask m, __m512i v) { _mm512_mask_storeu_epi8(p, m, v); }
};

template <>
struct Avx512Ops<uint16_t> {
    using Mask = __mmask32;
    TAV_AVX512 static __m512i Broadcast(uint16_t v) { return _mm512_set1_epi16(short(v)); }
    TAV_AVX512 static Mask Differs(Mask m, __m512i a, __m512i b) { return _mm512_mask_cmpneq_epi16_mask(m, a, b); }
    TAV_AVX512 static __m512i Load(Mask m, const uint16_t* p) { return _mm512_maskz_loadu_epi16(m, p); }
    TAV_AVX512 static void Store(uint16_t* p, Mask m, __m512i v) { _mm512_mask_storeu_epi16(p, m, v); }
};

template <>
struct Avx512Ops<uint32_t> {
    using Mask = __mmask16;
    TAV_AVX512 static __m512i Broadcast(uint32_t v) { return _mm512_set1_epi32(int(v)); }
    TAV_AVX512 static Mask Differs(Mask m, __m512i a, __m512i b) { return _mm512_mask_cmpneq_epi32_mask(m, a, b); }
    TAV_AVX512 static __m512i Load(Mask m, const uint32_t* p) { return _mm512_maskz_loadu_epi32(m, p); }
    TAV_AVX512 static void Store(uint32_t* p, Mask m, __m512i v) { _mm512_mask_storeu_epi32(p, m, v); }
};

template <typename T>
[[gnu::target("avx512bw")]] void Avx512Rows(const RowWindow<T>& r, T key)
{
    using Ops = Avx512Ops<T>;
    using Mask = typename Ops::Mask;
    constexpr int lanes = 64 / int(sizeof(T));
    const __m512i k = Ops::Broadcast(key);
    const Mask all = Mask(~Mask(0));
    const int tailCount = r.w % lanes;
    const Mask tail = tailCount ? Mask((uint64_t(1) << tailCount) - 1) : Mask(0);
    for (int j = 0; j < r.h; ++j) {
        T* d = r.DstRow(j);
        const T* s = r.SrcRow(j);
        int i = 0;
        for (; i + lanes <= r.w; i += lanes) {
            const __m512i v = _mm512_loadu_si512(s + i);
            Ops::Store(d + i, Ops::Differs(all, v, k), v);
        }
        if (tail) {
            const __m512i v = Ops::Load(tail, s + i);
            Ops::Store(d + i, Ops::Differs(tail, v, k), v);
        }
    }
}
#undef TAV_AVX512
#endif

constexpr tavplat::KernelVariant<KeyMergeKernels> kVariants[] = {
    {"portable", tavplat::SimdLevel::Portable, 0,
     {PortableRows<uint8_t>, PortableRows<uint16_t>, PortableRows<uint32_t>}},
#if defined(__x86_64__)
    {"avx2", tavplat::SimdLevel::Avx2, tavplat::CPU_AVX2,
     {Avx2Rows<uint8_t>, Avx2Rows<uint16_t>, Avx2Rows<uint32_t>}},
    {"avx512bw", tavplat::SimdLevel::Avx512, tavplat::CPU_AVX512F | tavplat::CPU_AVX512BW,
     {Avx512Rows<uint8_t>, Avx512Rows<uint16_t>, Avx512Rows<uint32_t>}},
#endif
};

constexpr tavplat::KernelFamily<KeyMergeKernels> kFamily(kVariants);

}  // namespace

const tavplat::KernelFamily<KeyMergeKernels>& KeyMergeFamily()
{
    return kFamily;
}

void KeyMergeRows(const RowWindow<uint8_t>& r, uint8_t key)
{
    kFamily.Chosen().kernels.rows8(r, key);
}

void KeyMergeRows(const RowWindow<uint16_t>& r, uint16_t key)
{
    kFamily.Chosen().kernels.rows16(r, key);
}

void KeyMergeRows(const RowWindow<uint32_t>& r, uint32_t key)
{
    kFamily.Chosen().kernels.rows32(r, key);
}

}  // namespace tavimage
