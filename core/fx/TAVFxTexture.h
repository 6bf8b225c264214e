// TAVFxTexture: a raw image used as the rasterizer's texture, 2^order × 2^order texels of
// 8 bits. Its saved form is that of TAVRowImage; the order is derived from the width
// after every load or import.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVImage.h"

class TAV_API TAVFxTexture : public TAVRowImage {
public:
    // A new empty texture (order 0), reference count 1.
    static TAVFxTexture* Create();

    // Slot 1: the TAVRowImage release of pixels and palette; the order becomes 0.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 8: new pixels as TAVRowImage::Reset, then the order, so that a texture drawn
    // by code is addressed whole.
    int Reset(int width, int height, int format) override;
    // Slot 4: the TAVRowImage load, then the order. 1, or -1 (texture left empty, order 0)
    // when the image could not be read.
    int LoadDataFromStream(TAVStream* s) override;
    // The TAVRowImage imports, then the order. 1, or -1 when the import failed.
    int ImportPPM(const TAVString& path, int format) override;
    int ImportPPM(TAVStream* s, int format) override;
    int ImportPGM(const TAVString& path, int format, TAVPalette* pal) override;
    int ImportPGM(TAVStream* s, int format, TAVPalette* pal) override;

    // n for a width of 2^n with n in 2 … 10, else 0. A texture whose height is below its
    // width, or that has no pixels, gets 0 as well: the rasterizer reads 2^n rows of 2^n
    // texels from the pixels and must not read past them.
    static int OrderFor(int width, int height, bool hasPixels);
    // Recomputes the order from the current image.
    void UpdateOrder();

    int32_t order = 0;

protected:
    TAVFxTexture() = default;
    ~TAVFxTexture() override = default;
};
