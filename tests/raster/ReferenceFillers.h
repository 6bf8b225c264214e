// One plain filler that every specialised filler is compared with: the options are
// ordinary run-time values, every pixel is computed on its own from the primitive's
// set-up (value = start + k * step, no running sums), and nothing is optimised.
#pragma once

#include <cstdint>

#include "FillContext.h"
#include "RectWalker.h"
#include "TAVFXVertex.h"

namespace rastertest {

struct TriangleOptions {
    bool gouraud = false;
    int mapping = 0; // 0 affine, 1 perspective at span ends, 2 every 8 pixels
    int texels = 0;  // 0 solid, 1 keyed, 2 opaque
    int depth = 0;   // 0 none, 1 ZR, 2 ZW, 3 ZWR
};

// The options a triangle filler name spells ("RastTriangleGXKZWR").
TriangleOptions TriangleOptionsOf(const char* name);

void ReferenceTriangle(const tavraster::FillContext& c, const TriangleOptions& o,
                       const TAVFXTLVERTEX& a, const TAVFXTLVERTEX& b, const TAVFXTLVERTEX& d);

// keyed, fx and depth as spelled by "BurstRectTexKeyFxZWR".
void ReferenceRect(const tavraster::FillContext& c, bool keyed, bool fx, int depth,
                   const tavraster::RectPrimitive& r);

// A line with both ends inside the clip rectangle.
void ReferenceLine(const tavraster::FillContext& c, int depth, const TAVFXTLVERTEX& a,
                   const TAVFXTLVERTEX& b);

// Depth form spelled by a name's end: "" 0, "ZR" 1, "ZW" 2, "ZWR" 3.
int DepthOfName(const char* name);

} // namespace rastertest
