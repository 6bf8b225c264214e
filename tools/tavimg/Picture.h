// The tool's in-memory picture: what a PNG holds and what every engine image format is
// turned into for export.
#pragma once

#include <cstdint>

#include "platform/PngFile.h"

namespace tavimg {

// The picture as PNG files hold it.
using Picture = tavplat::PngPicture;

// Alpha below this counts as transparent when pictures become engine images.
constexpr uint32_t OPAQUE_ALPHA = 128;
inline bool IsTransparent(uint32_t argb)
{
    return (argb >> 24) < OPAQUE_ALPHA;
}

}  // namespace tavimg
