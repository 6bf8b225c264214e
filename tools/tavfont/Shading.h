// How glyph coverage becomes palette indices: the full colour for covered pixels, a ramp
// of shades (faintest first) for anti-aliased edges, the key index for empty pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TAVPalette;

namespace tavfont {

class Shading {
public:
    // coverage 0 -> key; the rest split evenly over the shades and then the colour. With
    // no shades every covered pixel gets the colour.
    Shading(uint8_t key, uint8_t colour, const std::vector<uint8_t>& shades);

    uint8_t IndexFor(uint8_t coverage) const { return byCoverage[coverage]; }

private:
    std::array<uint8_t, 256> byCoverage{};
};

// `count` shades from the background towards the palette's colour entry, each the nearest
// palette entry other than the key (ties to the lowest index).
std::vector<uint8_t> AutomaticShades(const TAVPalette& palette, uint8_t colour, uint8_t key,
                                     uint32_t background, int count);

}  // namespace tavfont
