// The AVX-512 VBMI lookup kernels. Each byte of a table entry is a plane of 256 bytes held
// in four 64-byte registers; two two-register byte permutes look up 64 indices in each
// half of a plane and the index's top bit picks the half. The planes are then interleaved
// into pixels. Interleaving works within 128-bit lanes, so the indices are first permuted
// such that the interleaved pixels come out in order.
//
// Only these functions use the instructions (per-function target attributes, so nothing
// else in the program is compiled for them); callers check Supported() first.
#include "PaletteLookup.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TAV_HAVE_VBMI 1
#define TAV_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))
#endif

namespace tavcanvas::vbmi {

#ifdef TAV_HAVE_VBMI

namespace {

// Index order that makes the interleave of P planes produce pixels in order: output
// vector c, lane L, element t (of 64 / P / 4 per lane) came from byte L * 16 + c * E + t
// of the permuted indices, where E = 16 / P elements per lane, and must be pixel
// c * 64 / P + L * E + t.
template <int P>
struct InterleaveOrder {
    alignas(64) uint8_t index[64];
    constexpr InterleaveOrder() : index{}
    {
        constexpr int E = 16 / P;
        for (int c = 0; c < P; ++c)
            for (int lane = 0; lane < 4; ++lane)
                for (int t = 0; t < E; ++t)
                    index[lane * 16 + c * E + t] = uint8_t(c * (64 / P) + lane * E + t);
    }
};
constexpr InterleaveOrder<2> kOrder2;
constexpr InterleaveOrder<4> kOrder4;

template <int P>
struct Tables {
    __m512i quarter[P][4];  // plane p, entries 64q .. 64q + 63
};

template <int P>
TAV_VBMI inline Tables<P> LoadTables(const std::array<uint8_t, 256>* planes)
{
    Tables<P> t;
    for (int p = 0; p < P; ++p)
        for (int q = 0; q < 4; ++q) t.quarter[p][q] = _mm512_loadu_si512(planes[p].data() + 64 * q);
    return t;
}

TAV_VBMI inline __m512i Plane(const __m512i* q, __m512i idx, __mmask64 top)
{
    const __m512i low = _mm512_permutex2var_epi8(q[0], idx, q[1]);
    const __m512i high = _mm512_permutex2var_epi8(q[2], idx, q[3]);
    return _mm512_mask_blend_epi8(top, low, high);
}

// Up to 64 indices (the rest of the load masked off) to pixels; out gets `n` pixels.
TAV_VBMI inline void Block16(uint8_t* out, __m512i idx, const Tables<2>& t, __m512i order, int n)
{
    idx = _mm512_permutex2var_epi8(idx, order, idx);  // bit 6 of order is clear: one source
    const __mmask64 top = _mm512_movepi8_mask(idx);
    const __m512i p0 = Plane(t.quarter[0], idx, top);
    const __m512i p1 = Plane(t.quarter[1], idx, top);
    const __m512i v[2] = {_mm512_unpacklo_epi8(p0, p1), _mm512_unpackhi_epi8(p0, p1)};
    for (int c = 0; c < 2; ++c) {
        const int left = n - 32 * c;
        if (left >= 32)
            _mm512_storeu_si512(out + 64 * c, v[c]);
        else if (left > 0)
            _mm512_mask_storeu_epi16(out + 64 * c, __mmask32(_bzhi_u32(~0u, unsigned(left))), v[c]);
    }
}

TAV_VBMI inline void Block32(uint8_t* out, __m512i idx, const Tables<4>& t, __m512i order, int n)
{
    idx = _mm512_permutex2var_epi8(idx, order, idx);  // bit 6 of order is clear: one source
    const __mmask64 top = _mm512_movepi8_mask(idx);
    const __m512i p0 = Plane(t.quarter[0], idx, top);
    const __m512i p1 = Plane(t.quarter[1], idx, top);
    const __m512i p2 = Plane(t.quarter[2], idx, top);
    const __m512i p3 = Plane(t.quarter[3], idx, top);
    const __m512i a0 = _mm512_unpacklo_epi8(p0, p1), a1 = _mm512_unpackhi_epi8(p0, p1);
    const __m512i b0 = _mm512_unpacklo_epi8(p2, p3), b1 = _mm512_unpackhi_epi8(p2, p3);
    const __m512i v[4] = {_mm512_unpacklo_epi16(a0, b0), _mm512_unpackhi_epi16(a0, b0),
                          _mm512_unpacklo_epi16(a1, b1), _mm512_unpackhi_epi16(a1, b1)};
    for (int c = 0; c < 4; ++c) {
        const int left = n - 16 * c;
        if (left >= 16)
            _mm512_storeu_si512(out + 64 * c, v[c]);
        else if (left > 0)
            _mm512_mask_storeu_epi32(out + 64 * c, __mmask16(_bzhi_u32(~0u, unsigned(left))), v[c]);
    }
}

}  // namespace

bool Supported()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2");
}

TAV_VBMI void LookupRow16(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes)
{
    const Tables<2> t = LoadTables<2>(planes);
    const __m512i order = _mm512_load_si512(kOrder2.index);
    int i = 0;
    for (; i + 64 <= n; i += 64) Block16(out + 2 * i, _mm512_loadu_si512(in + i), t, order, 64);
    if (i < n) {
        const __mmask64 m = _bzhi_u64(~0ull, unsigned(n - i));
        Block16(out + 2 * i, _mm512_maskz_loadu_epi8(m, in + i), t, order, n - i);
    }
}

TAV_VBMI void LookupRow32(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes)
{
    const Tables<4> t = LoadTables<4>(planes);
    const __m512i order = _mm512_load_si512(kOrder4.index);
    int i = 0;
    for (; i + 64 <= n; i += 64) Block32(out + 4 * i, _mm512_loadu_si512(in + i), t, order, 64);
    if (i < n) {
        const __mmask64 m = _bzhi_u64(~0ull, unsigned(n - i));
        Block32(out + 4 * i, _mm512_maskz_loadu_epi8(m, in + i), t, order, n - i);
    }
}

#else  // no AVX-512 kernels in this build

bool Supported()
{
    return false;
}

// Never called (Supported() is false); plain lookups keep them correct all the same.
void LookupRow16(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes)
{
    for (int i = 0; i < n; ++i) {
        out[2 * i] = planes[0][in[i]];
        out[2 * i + 1] = planes[1][in[i]];
    }
}

void LookupRow32(uint8_t* out, const uint8_t* in, int n, const std::array<uint8_t, 256>* planes)
{
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < 4; ++b) out[4 * i + b] = planes[b][in[i]];
}

#endif

}  // namespace tavcanvas::vbmi
