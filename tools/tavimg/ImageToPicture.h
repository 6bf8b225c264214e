// Turning engine images into pictures for export.
#pragma once

#include "Picture.h"

class TAVPalette;
class TAVRowImage;

namespace tavimg {

// The colours an 8-bit picture is shown with: the given palette, else a grey ramp (how
// the engine shows 8-bit images without a palette).
std::vector<uint32_t> DisplayPalette(const TAVPalette* palette);

// An 8-bit image becomes an indexed picture over `palette` (or the image's own, or the
// grey ramp); other formats become true colour through their colour words. With
// `alpha`, bits 24-31 of 32-bit pixels are the alpha; otherwise every pixel is opaque.
Picture ImageToPicture(TAVRowImage* image, const TAVPalette* palette, bool alpha);

}  // namespace tavimg
