// The drawing modes the player steps through, and how each becomes rasterizer states:
// shading (flat or Gouraud), texture mapping (none, affine, perspective, perspective every
// 8 pixels, environment mapping), the colour key (the texture's holes see-through) and
// the depth mode (submission order, painter's sort or the z-buffer).
#pragma once

#include "TAVString.h"

class TAVFXRaster8S;
class TAVFxTexture;

namespace turntable {

enum class Shading { Flat, Gouraud, Count };
enum class Mapping { Plain, Affine, Perspective, PerspectiveSteps, Environment, Count };
enum class DepthMode { Unsorted, Sorted, ZBuffer, Count };

// Palette index of the texture's holes.
constexpr int COLOR_KEY_INDEX = 0;

struct RenderModes {
    Shading shading = Shading::Gouraud;
    Mapping mapping = Mapping::Affine;
    bool colorKey = false;
    DepthMode depth = DepthMode::ZBuffer;

    void NextShading();
    void NextMapping();
    void ToggleColorKey() { colorKey = !colorKey; }
    void NextDepth();

    // Sets the raster states and the texture (none for Plain) for these modes. With the
    // colour key on the cube is open, so its inner faces are drawn too (no culling).
    void Apply(TAVFXRaster8S* raster, TAVFxTexture* texture) const;

    // The two readout lines, e.g. "Gouraud  Affine" and "Key off  Z-buffer".
    TAVString ShadingAndMapping() const;
    TAVString KeyAndDepth() const;
};

} // namespace turntable
