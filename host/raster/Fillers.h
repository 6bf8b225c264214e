// The filler family: every triangle, textured-rectangle and line filler, each a separate
// specialisation of its walker, listed in one table per primitive, and the choice of a
// member from the raster states.
//
// Triangle table: index 4 * kind + depth form, the kinds in the order FSC, FSK, FST, FPK,
// FPT, FXK, FXT, GSC, GSK, GST, GXK, GXT and the depth forms none, ZR, ZW, ZWR.
// Rectangle table: index 4 * (2 * key + fx) + depth form (BurstRectTex, ...Fx, ...Key,
// ...KeyFx). Line table: RastLineFSC in the four depth forms.
#pragma once

#include <array>
#include <cstdint>

#include "FillContext.h"
#include "platform/SimdKernels.h"
#include "RectWalker.h"
#include "TAVFXVertex.h"

namespace tavraster {

using TriangleFiller = int (*)(const FillContext&, const TAVFXTLVERTEX*, const TAVFXTLVERTEX*,
                               const TAVFXTLVERTEX*);
using RectFiller = int (*)(const FillContext&, const RectPrimitive&);
using LineFiller = int (*)(const FillContext&, const TAVFXTLVERTEX*, const TAVFXTLVERTEX*);

// What a filler reads beyond the target; the rasterizer calls it only when all of that
// is there.
struct FillerNeeds {
    bool light = false; // the 256-row light table
    bool texture = false;
    bool effect = false; // row 0 of the effect table
    bool zbuffer = false;
};

template <class Fn> struct FillerEntry {
    const char* name;
    Fn fill;
    FillerNeeds needs;
};

constexpr int kTriangleFillerCount = 48;
constexpr int kRectFillerCount = 16;
constexpr int kLineFillerCount = 4;

using TriangleFillerTable = std::array<FillerEntry<TriangleFiller>, kTriangleFillerCount>;

// The triangle fillers with the span kernel of any processor.
extern const TriangleFillerTable kTriangleFillers;

#if defined(__x86_64__)
namespace avx512 {
// The triangle fillers with the AVX-512 span kernel.
extern const TriangleFillerTable kTriangleFillers;
} // namespace avx512
#endif

// The triangle fillers of every span kernel, portable (kTriangleFillers) first: processor-
// specific variants (platform/SimdKernels.h) of the same members in the same order, all
// drawing the same pixels. The rasterizer draws with the chosen one.
using TriangleFillerVariant = tavplat::KernelVariant<const TriangleFillerTable*>;
const tavplat::KernelFamily<const TriangleFillerTable*>& TriangleFillerFamily();

extern const std::array<FillerEntry<RectFiller>, kRectFillerCount> kRectFillers;
extern const std::array<FillerEntry<LineFiller>, kLineFillerCount> kLineFillers;

// The raster states that choose a filler.
struct FillerStates {
    uint32_t shadeMode = 1;
    uint32_t perspective = 0;
    uint32_t colorKeyEnable = 0;
    uint32_t zEnable = 0;
    uint32_t zRead = 1;
    uint32_t zWrite = 1;
};

// 0 plain, 1 ZR, 2 ZW, 3 ZWR: z-buffer off gives the plain form; otherwise reading gives
// ZWR or ZR by the write state, and writing alone ZW.
int DepthFormOf(const FillerStates& s);

// Index into kTriangleFillers, or -1 when the states draw no triangle (flat shading with
// a texture and a perspective state other than 0, 1 and 2). Without a texture the solid
// fillers; with one K or T by the colour-key state, and the mapping: flat 0 S, 1 P, 2 X;
// Gouraud 0 S, anything else X.
int TriangleFillerIndex(const FillerStates& s, bool textured);

// Index into kRectFillers: Key by the colour-key state, Fx when fx is 1.
int RectFillerIndex(const FillerStates& s, uint32_t fx);

} // namespace tavraster
