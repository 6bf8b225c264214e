// The AVX-512 span kernel's packed texture coordinates: when a span's u and v are packed
// into one 64-bit register, every pixel's packed value must hold that pixel's u (in the
// bits that reach the texel index) and v exactly, and spans where a carry out of u would
// reach v must be refused. Random spans seldom show a stray carry in their pixels (it
// changes the row only when v's low bits are all ones), so the packing is held to this
// rule directly, the scalar packing and the 8-lane one alike. The kernel's reciprocals of
// span widths, worked out rather than read, must be the table's entries bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/SimdKernels.h"

#if defined(__x86_64__)
#include "SpanAvx512.h"

namespace {

using tavraster::Avx512Spans;

bool RunsAvx512() {
    using namespace tavplat;
    const uint32_t need = CPU_AVX512F | CPU_AVX512BW | CPU_BMI2;
    return (CpuFeatures() & need) == need;
}

// PackLanes of eight lanes held in arrays.
TAV_AVX512 unsigned PackArrays(const uint32_t* u, const uint32_t* v, const uint32_t* du,
                               const uint32_t* dv, const int32_t* last, uint64_t* uv,
                               uint64_t* step) {
#define LOAD(p) _mm256_load_si256(reinterpret_cast<const __m256i*>(p))
    return Avx512Spans::PackLanes(LOAD(u), LOAD(v), LOAD(du), LOAD(dv), LOAD(last), uv, step);
#undef LOAD
}

struct Span {
    uint32_t u, v, du, dv;
    int32_t n;
};

// Whether packing must succeed: u, moved by whole repeats of 2^26, stays in 0 ... 2^32 - 1
// over the span.
bool MustPack(const Span& s) {
    const int64_t step = int32_t(s.du);
    int64_t from = s.u & ((1 << 26) - 1);
    if (step < 0) from += (int64_t(1) << 32) - (1 << 26);
    const int64_t last = from + step * (s.n - 1);
    return last >= 0 && last < (int64_t(1) << 32);
}

// Every pixel of a packed span carries u's low 26 bits and all of v.
void ExpectExact(const Span& s, uint64_t uv, uint64_t step) {
    for (int32_t i = 0; i < s.n; ++i) {
        const uint64_t at = uv + uint64_t(i) * step;
        ASSERT_EQ(uint32_t(at) & ((1u << 26) - 1), (s.u + uint32_t(i) * s.du) & ((1u << 26) - 1))
            << "pixel " << i;
        ASSERT_EQ(uint32_t(at >> 32), s.v + uint32_t(i) * s.dv) << "pixel " << i;
    }
}

Span RandomSpan(std::mt19937& rng) {
    Span s{uint32_t(rng()), uint32_t(rng()), uint32_t(rng()), uint32_t(rng()),
           int32_t(1 + rng() % 64)};
    // Mostly steps of ordinary size, which always pack; the rest reach far enough to wrap.
    if (rng() % 4 != 0) s.du = uint32_t(int32_t(rng() % (1 << 24)) - (1 << 23));
    return s;
}

TEST(SpanPackTest, PackedSpansHoldEveryPixelsCoordinatesOrAreRefused) {
    if (!RunsAvx512()) GTEST_SKIP() << "no AVX-512 on this processor";
    tavraster::FillContext c;
    c.uShift = 20;
    c.vShift = 14;
    c.uMask = 63;
    c.vMask = 63 << 6;
    std::mt19937 rng(77);
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        const Span s = RandomSpan(rng);
        Avx512Spans::PackedUV p{};
        const bool packed = Avx512Spans::Pack(c, s.u, s.v, s.du, s.dv, s.n, p);
        ASSERT_EQ(packed, MustPack(s)) << s.u << " " << s.du << " " << s.n;
        if (packed)
            ExpectExact(s, p.uv, p.step);
        else
            ++refused;
    }
    EXPECT_GT(refused, 100); // the wrapping spans were tried
}

TEST(SpanPackTest, EightLanesPackAsOneSpanDoes) {
    if (!RunsAvx512()) GTEST_SKIP() << "no AVX-512 on this processor";
    tavraster::FillContext c;
    std::mt19937 rng(78);
    for (int round = 0; round < 2000; ++round) {
        alignas(32) uint32_t u[8], v[8], du[8], dv[8];
        alignas(32) int32_t last[8];
        Span spans[8];
        for (int i = 0; i < 8; ++i) {
            spans[i] = RandomSpan(rng);
            u[i] = spans[i].u;
            v[i] = spans[i].v;
            du[i] = spans[i].du;
            dv[i] = spans[i].dv;
            last[i] = spans[i].n - 1;
        }
        alignas(64) uint64_t uv[8], step[8];
        const unsigned fits = PackArrays(u, v, du, dv, last, uv, step);
        for (int i = 0; i < 8; ++i) {
            Avx512Spans::PackedUV p{};
            const bool packed = Avx512Spans::Pack(c, u[i], v[i], du[i], dv[i], spans[i].n, p);
            ASSERT_EQ(bool(fits >> i & 1), packed) << "lane " << i;
            if (packed) {
                EXPECT_EQ(uv[i], p.uv);
                EXPECT_EQ(step[i], p.step);
            }
        }
    }
}

// ReciprocalsOf for the 16 widths from `first`, into out.
TAV_AVX512 void ReciprocalArray(int32_t first, double* out) {
    const auto r = Avx512Spans::ReciprocalsOf(Avx512Spans::Ramp(uint32_t(first), 1));
    _mm512_storeu_pd(out, r.lo);
    _mm512_storeu_pd(out + 8, r.hi);
}

TEST(SpanPackTest, ReciprocalsOfWidthsAreTheTablesEntries) {
    if (!RunsAvx512()) GTEST_SKIP() << "no AVX-512 on this processor";
    using tavraster::kReciprocalCount;
    for (int32_t first = -16; first < kReciprocalCount + 16; first += 16) {
        double got[16];
        ReciprocalArray(first, got);
        for (int32_t i = 0; i < 16; ++i) {
            // Widths outside the table give its ends.
            const int32_t n = std::clamp(first + i, 1, kReciprocalCount - 1);
            ASSERT_EQ(std::memcmp(&got[i], &tavraster::kReciprocals[size_t(n)], 8), 0)
                << "width " << first + i;
        }
    }
}

} // namespace
#endif
