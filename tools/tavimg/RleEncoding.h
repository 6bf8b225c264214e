// Turning a picture into an RLE image: transparent pixels (alpha below 128) and pixels of
// the key colour become the image's transparent areas.
#pragma once

#include <optional>
#include <string>

#include "EngineFiles.h"
#include "Picture.h"
#include "TAVRLEImage.h"

class TAVPalette;

namespace tavimg {

// Key colour when none is given: magenta, rare in artwork.
constexpr uint32_t DEFAULT_RLE_KEY = 0xFF00FF;

struct RleOptions {
    int format = TAVFMT_INDEX8;          // 8, 12, 15 or 16
    const TAVPalette* palette = nullptr;  // 8 bits: colours map to it (nearest colour)
    uint32_t key = DEFAULT_RLE_KEY;
};

struct RleResult {
    TAVRef<TAVRLEImage> image;
    // Opaque pixels whose colour became the key's value in the pixel format: they are
    // transparent in the result.
    int opaqueAsKey = 0;
};

// Null with `error` set for a format runs cannot hold or an image too large.
std::optional<RleResult> PictureToRle(const Picture& picture, const RleOptions& options, std::string& error);

// An RLE image as a true-colour picture whose transparent pixels have alpha 0; 8-bit
// colours through `palette`, else the image's own, else grey levels.
Picture RleToPicture(TAVRLEImage* image, const TAVPalette* palette);

}  // namespace tavimg
