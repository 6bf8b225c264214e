// The one choice of processor-specific kernels: which variant a cap selects, what the
// processor cannot run is never chosen, and how TAV_SIMD sets the cap.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "platform/SimdKernels.h"

using namespace tavplat;
using tavtest::ScopedEnv;

namespace {

// A family whose kernels are their own names; "future" needs a feature no processor
// reports.
constexpr uint32_t kMissing = 1u << 31;
constexpr KernelVariant<const char*> kVariants[] = {
    {"portable", SimdLevel::Portable, 0, "portable"},
    {"avx2", SimdLevel::Avx2, CPU_AVX2, "avx2"},
    {"avx512", SimdLevel::Avx512, CPU_AVX512F | CPU_AVX512BW, "avx512"},
    {"future", SimdLevel::Avx2, kMissing, "future"},
};
constexpr KernelFamily<const char*> kFamily(kVariants);

bool Has(uint32_t features)
{
    return (CpuFeatures() & features) == features;
}

}  // namespace

TEST(SimdKernels, TheCapAndTheProcessorChooseTheVariant)
{
    // What each cap selects on this processor.
    const bool avx2 = Has(CPU_AVX2), avx512 = Has(CPU_AVX512F | CPU_AVX512BW);
    struct Case {
        SimdLevel cap;
        std::string want;
    };
    const Case cases[] = {
        {SimdLevel::Portable, "portable"},
        {SimdLevel::Avx2, avx2 ? "avx2" : "portable"},
        {SimdLevel::Avx512, avx512 ? "avx512" : avx2 ? "avx2" : "portable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kFamily.Best(c.cap).kernels, c.want) << SimdLevelName(c.cap);
        SetSimdCap(c.cap);
        EXPECT_EQ(SimdCap(), c.cap);
        EXPECT_EQ(kFamily.Chosen().kernels, c.want) << SimdLevelName(c.cap);
    }
    SetSimdCap(SimdCapFromEnvironment());

    // Runnable lists what the processor runs, portable first, never "future".
    std::string runnable;
    for (const auto* v : kFamily.Runnable()) runnable += std::string(v->name) + " ";
    EXPECT_EQ(runnable, std::string("portable ") + (avx2 ? "avx2 " : "") + (avx512 ? "avx512 " : ""));
}

TEST(SimdKernels, TheEnvironmentSetsTheCap)
{
    struct Case {
        std::optional<std::string> value;
        SimdLevel cap;
    };
    const Case cases[] = {
        {"portable", SimdLevel::Portable},
        {"avx2", SimdLevel::Avx2},
        {"avx512", SimdLevel::Avx512},
        {std::nullopt, SimdLevel::Avx512},  // no cap
        {"", SimdLevel::Avx512},
        {"AVX2", SimdLevel::Avx512},  // unknown: reported and ignored
        {"sse", SimdLevel::Avx512},
    };
    for (const Case& c : cases) {
        ScopedEnv env("TAV_SIMD", c.value);
        EXPECT_EQ(SimdCapFromEnvironment(), c.cap) << c.value.value_or("(unset)");
    }
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Avx2, SimdLevel::Avx512}) {
        SimdLevel parsed;
        ASSERT_TRUE(ParseSimdLevel(SimdLevelName(level), &parsed));
        EXPECT_EQ(parsed, level);
    }
}
