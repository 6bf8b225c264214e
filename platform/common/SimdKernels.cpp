#include "platform/SimdKernels.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tavplat {

namespace {

constexpr const char* kNames[SIMD_LEVEL_COUNT] = {"portable", "avx2", "avx512"};

// -1 until the cap is first needed or set.
std::atomic<int> g_cap{-1};

uint32_t DetectFeatures()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // __builtin_cpu_supports checks the operating system's support of the vector
    // registers too (XGETBV), so a feature listed here can be used.
    __builtin_cpu_init();
    uint32_t f = 0;
    if (__builtin_cpu_supports("avx2")) f |= CPU_AVX2;
    if (__builtin_cpu_supports("bmi2")) f |= CPU_BMI2;
    if (__builtin_cpu_supports("avx512f")) f |= CPU_AVX512F;
    if (__builtin_cpu_supports("avx512bw")) f |= CPU_AVX512BW;
    if (__builtin_cpu_supports("avx512vbmi")) f |= CPU_AVX512VBMI;
    return f;
#else
    return 0;
#endif
}

}  // namespace

uint32_t CpuFeatures()
{
    static const uint32_t features = DetectFeatures();
    return features;
}

const char* SimdLevelName(SimdLevel level)
{
    return kNames[size_t(level)];
}

bool ParseSimdLevel(std::string_view name, SimdLevel* level)
{
    for (int i = 0; i < SIMD_LEVEL_COUNT; ++i)
        if (name == kNames[i]) {
            *level = SimdLevel(i);
            return true;
        }
    return false;
}

SimdLevel SimdCapFromEnvironment()
{
    const char* value = std::getenv("TAV_SIMD");
    SimdLevel level = SimdLevel::Avx512;
    if (value && *value && !ParseSimdLevel(value, &level)) {
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            std::fprintf(stderr, "TAV_SIMD=%s is not portable, avx2 or avx512; ignored\n", value);
    }
    return level;
}

SimdLevel SimdCap()
{
    int cap = g_cap.load(std::memory_order_relaxed);
    if (cap < 0) {
        int fresh = int(SimdCapFromEnvironment());
        // Another thread may have set the cap meanwhile; its value wins.
        g_cap.compare_exchange_strong(cap, fresh);
        cap = g_cap.load(std::memory_order_relaxed);
    }
    return SimdLevel(cap);
}

void SetSimdCap(SimdLevel cap)
{
    g_cap = int(cap);
}

}  // namespace tavplat
