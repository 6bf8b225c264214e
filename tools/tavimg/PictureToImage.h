// Turning a picture into an engine raw image of a chosen pixel format.
#pragma once

#include <optional>
#include <string>

#include "EngineFiles.h"
#include "Picture.h"
#include "TAVImage.h"

namespace tavimg {

struct ConvertOptions {
    int format = TAVFMT_RGB32;
    // 8-bit: the palette to map colours to (nearest colour, ties to the lowest index).
    // Without one, an indexed picture keeps its own indices and a true-colour one
    // becomes grey levels, as the engine shows 8-bit images that have no palette.
    const TAVPalette* palette = nullptr;
    // The colour that transparent pixels (alpha below 128) take; by default they keep
    // their own colour.
    std::optional<uint32_t> key;
};

// Null with `error` set for an unsupported format or an image too large for the engine.
TAVRef<TAVRowImage> PictureToImage(const Picture& picture, const ConvertOptions& options, std::string& error);

// Parses a colour given as RRGGBB (hexadecimal, an optional leading '#' or "0x").
bool ParseColor(const std::string& text, uint32_t& rgb);

}  // namespace tavimg
