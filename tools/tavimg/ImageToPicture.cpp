/*
 * Turns engine row images into pictures for export. DisplayPalette yields a 256-colour table for
 * indexed output, and ImageToPicture fills an opaque or alpha-carrying colour for each pixel. For
 * 8-bit images it also fills the index of each pixel.
 */
#include "ImageToPicture.h"

#include "TAVImage.h"
#include "TAVPalette.h"

namespace tavimg {

std::vector<uint32_t> DisplayPalette(const TAVPalette* palette)
{
    std::vector<uint32_t> colors;
    if (palette && palette->numColors > 0) {
        // At most 256 entries are taken, and the top byte of each colour word is dropped.
        for (int i = 0; i < palette->numColors && i < 256; ++i) colors.push_back(palette->colors[i] & 0xFFFFFF);
    } else {
        for (int i = 0; i < 256; ++i) colors.push_back(tavGreyToRgb(i) & 0xFFFFFF);
    }
    // Every index a byte can hold needs an entry in the picture.
    colors.resize(256, 0);
    return colors;
}

Picture ImageToPicture(TAVRowImage* image, const TAVPalette* palette, bool alpha)
{
    Picture p;
    // An image with no pixel buffer becomes an empty 0 × 0 picture.
    p.width = image->pixels ? image->width : 0;
    p.height = image->pixels ? image->height : 0;
    p.argb.resize(size_t(p.width) * size_t(p.height));
    if (image->format == TAVFMT_INDEX8) {
        // An explicit palette wins over the image's own palette. With neither, the grey ramp is
        // used.
        p.palette = DisplayPalette(palette ? palette : image->palette);
        p.indices.resize(p.argb.size());
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = size_t(y) * size_t(p.width) + size_t(x);
            if (p.Indexed()) {
                p.indices[i] = *static_cast<const uint8_t*>(image->LockData(x, y));
                p.argb[i] = 0xFF000000u | p.palette[p.indices[i]];
            } else {
                const uint32_t c = image->GetPixel(x, y);
                // Only RGB32 keeps its top byte, and only with alpha. Every other format is forced
                // opaque.
                p.argb[i] = alpha && image->format == TAVFMT_RGB32 ? c : (c | 0xFF000000u);
            }
        }
    return p;
}

}  // namespace tavimg
