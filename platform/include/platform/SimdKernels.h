// Processor-specific kernels: one convention for every family of them.
//
// A kernel family (the palette lookups of the canvas copies, the colour-key merge of the
// image blits, ...) lists its variants: first the portable one, compiled for the baseline
// processor, then faster ones in order of preference, each with the instruction-set level
// it belongs to and the processor features it uses. One choice, made at run time, serves
// every family: the last variant whose features the processor has and whose level is
// within the cap. The cap is the highest level unless the environment variable TAV_SIMD
// names a lower one ("portable", "avx2" or "avx512"), so a machine with AVX-512 can run
// exactly what a machine with only AVX2, or none, would run. Tests go through every
// variant the processor runs, holding each to the portable one, and benchmarks report
// each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace tavplat {

// Instruction-set levels, lowest first.
enum class SimdLevel : uint8_t { Portable, Avx2, Avx512 };
constexpr int SIMD_LEVEL_COUNT = 3;

// Processor features kernel variants use (bits of CpuFeatures()).
enum : uint32_t {
    CPU_AVX2 = 1u << 0,
    CPU_BMI2 = 1u << 1,
    CPU_AVX512F = 1u << 2,
    CPU_AVX512BW = 1u << 3,
    CPU_AVX512VBMI = 1u << 4,
};

// The features of this processor that its operating system enables, found once; 0 where
// this build has no variants for the processor.
TAVPLAT_API uint32_t CpuFeatures();

// The cap every family's choice keeps to: the one SetSimdCap set, else SimdCapFromEnvironment().
TAVPLAT_API SimdLevel SimdCap();
// Sets the cap of later choices (tests and benchmarks go through the variants this way).
TAVPLAT_API void SetSimdCap(SimdLevel cap);
// The cap TAV_SIMD asks for: Avx512 (no cap) when it is unset or empty. Any other value
// is reported on stderr, once, and ignored.
TAVPLAT_API SimdLevel SimdCapFromEnvironment();

// "portable", "avx2", "avx512".
TAVPLAT_API const char* SimdLevelName(SimdLevel level);
// The level of one of those names; false for anything else.
TAVPLAT_API bool ParseSimdLevel(std::string_view name, SimdLevel* level);

// One variant of a family. `Kernels` is a function pointer or a struct of them.
template <typename Kernels>
struct KernelVariant {
    const char* name;   // names the instructions it uses, e.g. "avx512vbmi"
    SimdLevel level;
    uint32_t features;  // CPU_* bits it needs; the portable variant needs none
    Kernels kernels;

    bool Runs() const { return (CpuFeatures() & features) == features; }
};

// The variants of one family, portable first. It refers to the array it is made from,
// which must live as long (a constant array at namespace scope).
template <typename Kernels>
class KernelFamily {
public:
    using Variant = KernelVariant<Kernels>;

    template <size_t N>
    constexpr KernelFamily(const Variant (&variants)[N]) : variants_(variants), count_(N)
    {
        static_assert(N >= 1, "a family has at least its portable variant");
    }

    // The variant to use now.
    const Variant& Chosen() const { return Best(SimdCap()); }
    // The variant a cap selects: the last one within the cap that the processor runs.
    const Variant& Best(SimdLevel cap) const
    {
        for (size_t i = count_; i-- > 1;)
            if (variants_[i].level <= cap && variants_[i].Runs()) return variants_[i];
        return variants_[0];
    }
    // Every variant this processor runs, the portable one first.
    std::vector<const Variant*> Runnable() const
    {
        std::vector<const Variant*> list;
        for (size_t i = 0; i < count_; ++i)
            if (i == 0 || variants_[i].Runs()) list.push_back(&variants_[i]);
        return list;
    }

private:
    const Variant* variants_;
    size_t count_;
};

}  // namespace tavplat
