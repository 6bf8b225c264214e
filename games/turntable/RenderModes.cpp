/*
 * Turns the player's four drawing modes into readout text and rasterizer states. Each Next method
 * advances one enum with wraparound through the Next template, and ToggleColorKey flips the flag.
 * Apply reads every field each time it runs, so a mode change reaches the rasterizer at the next
 * Apply. The Name overloads supply the labels, which ShadingAndMapping and KeyAndDepth join with
 * two spaces.
 */
#include "RenderModes.h"

#include "TAVFXRaster8S.h"

namespace turntable {

namespace {

template <typename E>
E Next(E value)
{
    // Wraps after the last real value, which works only while Count is the final enumerator and
    // the values run from 0. For example, Mapping::Environment (4) + 1 = 5, and 5 % 5 = 0, which
    // is Plain.
    return E((int(value) + 1) % int(E::Count));
}

// The cube's faces wind so that this mode drops those turned away from the eye.
constexpr uint32_t CULL_BACK_FACES = TAVFXCULL_CCW;
constexpr uint32_t CULL_NONE = 1;
// Any shade mode other than flat selects Gouraud shading.
constexpr uint32_t SHADE_GOURAUD = 2;

// Only the two perspective mappings turn correction on, and each gets its own value. Plain, Affine
// and Environment fall to the default 0.
uint32_t PerspectiveState(Mapping m)
{
    switch (m) {
    case Mapping::Perspective: return 1;
    case Mapping::PerspectiveSteps: return 2;
    default: return 0;
    }
}

const wchar* Name(Shading s)
{
    return s == Shading::Flat ? u"Flat" : u"Gouraud";
}

const wchar* Name(Mapping m)
{
    switch (m) {
    case Mapping::Plain: return u"Untextured";
    case Mapping::Affine: return u"Affine";
    case Mapping::Perspective: return u"Perspective";
    case Mapping::PerspectiveSteps: return u"Persp. 8 px";
    // Reached by Environment, the only value past PerspectiveSteps other than Count.
    default: return u"Env. map";
    }
}

const wchar* Name(DepthMode d)
{
    switch (d) {
    case DepthMode::Unsorted: return u"No depth";
    case DepthMode::Sorted: return u"Sorted";
    default: return u"Z-buffer";
    }
}

} // namespace

void RenderModes::NextShading()
{
    shading = Next(shading);
}

void RenderModes::NextMapping()
{
    mapping = Next(mapping);
}

void RenderModes::NextDepth()
{
    depth = Next(depth);
}

void RenderModes::Apply(TAVFXRaster8S* raster, TAVFxTexture* texture) const
{
    // Plain draws untextured even when a texture exists. The texture passed in may itself be null
    // if it failed to load.
    raster->SetTexture(mapping == Mapping::Plain ? nullptr : texture);
    raster->SetRasterState(TAVFXRS_SHADEMODE,
                           shading == Shading::Flat ? uint32_t(TAVFXSHADE_FLAT) : SHADE_GOURAUD);
    raster->SetRasterState(TAVFXRS_PERSPECTIVE, PerspectiveState(mapping));
    raster->SetRasterState(TAVFXRS_ENVMAP, mapping == Mapping::Environment ? 1 : 0);
    raster->SetRasterState(TAVFXRS_COLORKEY, COLOR_KEY_INDEX);
    raster->SetRasterState(TAVFXRS_COLORKEYENABLE, colorKey ? 1 : 0);
    raster->SetRasterState(TAVFXRS_CULLMODE, colorKey ? CULL_NONE : CULL_BACK_FACES);
    // The depth mode switches between two states. ZBuffer enables the z test and Sorted enables
    // the sort below, while Unsorted leaves both off so faces draw in submission order.
    raster->SetRasterState(TAVFXRS_ZENABLE, depth == DepthMode::ZBuffer ? 1 : 0);
    raster->SetRasterState(TAVFXRS_ZREAD, 1);
    raster->SetRasterState(TAVFXRS_ZWRITE, 1);
    raster->SetRasterState(TAVFXRS_SORT, depth == DepthMode::Sorted ? 1 : 0);
}

TAVString RenderModes::ShadingAndMapping() const
{
    TAVString s(Name(shading));
    s += u"  ";
    s += Name(mapping);
    return s;
}

TAVString RenderModes::KeyAndDepth() const
{
    TAVString s(colorKey ? u"Key on" : u"Key off");
    s += u"  ";
    s += Name(depth);
    return s;
}

} // namespace turntable
