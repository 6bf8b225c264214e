// The per-vertex steps between transform and clipping: environment mapping from the
// view-space normal and the light accumulated into the colour word.
#pragma once

#include <cstdint>

#include "TAVFXTypes.h"
#include "TAVFXVertex.h"

namespace tavraster {

// A vertex in the pipeline's 32-byte layout: view-space position; the view-space normal
// in words 3-5 until lighting puts the colour word in word 4 and 0 in word 5; u, v.
struct PipeVertex {
    int32_t x, y, z;
    int32_t w3;
    uint32_t w4, w5;
    int32_t u, v;
};

static_assert(sizeof(PipeVertex) == 32);

// Most vertices lit in one call (one scratch buffer's worth).
constexpr int kMaxLitVertices = 512;

// u = (nx + 65536) >> 7, v = (65536 - ny) >> 7: the normal's direction picks the texel.
void EnvironmentMap(PipeVertex* v, int n);

// Every vertex gets colour word `color` and second word 0.
void LightUnlit(PipeVertex* v, int n, uint32_t color);

// Each vertex's accumulator starts at `ambient`. A directional light (its direction turned
// by the 3x3 part of `view`) adds intensity * (-n . d) where that is positive. A point
// light adds, within its range, intensity * (1 - s / range^2) for the squared distance s
// of vertex and light position (components taken >> 8, so s is 16.16), fading from full
// at the light to nothing at the range. The sum, clamped to 0 ... 65535, gives the light
// level in bits 8-15 of the colour word, whose palette index is 255; word 5 becomes 0.
// At most kMaxLitVertices vertices.
void LightVertices(PipeVertex* v, int n, int32_t ambient, const TAVSOFTLIGHT* lights,
                   int lightCount, const TAVFXMATRIX& view);

} // namespace tavraster
