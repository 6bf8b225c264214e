// The tool's in-memory picture: what a PNG holds and what every engine image format is
// turned into for export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavimg {

struct Picture {
    int width = 0;
    int height = 0;
    // Pixels row by row as alpha << 24 | RGB colour word (red in bits 16-23).
    std::vector<uint32_t> argb;
    // For palette (indexed) pictures: the index of each pixel and the palette's RGB
    // colour words. Empty for true-colour pictures.
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;

    bool Indexed() const { return !palette.empty(); }
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Alpha below this counts as transparent when pictures become engine images.
constexpr uint32_t OPAQUE_ALPHA = 128;
inline bool IsTransparent(uint32_t argb)
{
    return (argb >> 24) < OPAQUE_ALPHA;
}

}  // namespace tavimg
