/*
 * Wraps each TAVRowImage operation that replaces or drops the pixels so that the texture order is
 * recomputed from the new width, height and pixels afterwards. Loads and imports also fold the
 * base result into 1 or -1.
 */
#include "TAVFxTexture.h"

TAVFxTexture* TAVFxTexture::Create()
{
    return new TAVFxTexture();
}

void TAVFxTexture::Free()
{
    TAVRowImage::Free();
    order = 0;
}

void TAVFxTexture::Releasei()
{
    delete this;
}

int TAVFxTexture::OrderFor(int width, int height, bool hasPixels)
{
    // Worked cases: 64 by 64 with pixels gives 6, 64 by 32 gives 0, and a width of 2048 gives 0
    // because n stops at 10.
    if (!hasPixels || height < width) return 0;
    for (int n = 2; n <= 10; ++n)
        if (width == 1 << n) return n;
    return 0;
}

void TAVFxTexture::UpdateOrder()
{
    order = OrderFor(width, height, pixels != nullptr);
}

int TAVFxTexture::Reset(int w, int h, int fmt)
{
    const int r = TAVRowImage::Reset(w, h, fmt);
    UpdateOrder();
    return r;
}

int TAVFxTexture::LoadDataFromStream(TAVStream* s)
{
    const int r = TAVRowImage::LoadDataFromStream(s);
    // The order is recomputed even when the load fails, so it never outlives the old pixels.
    UpdateOrder();
    return r < 0 ? -1 : 1;
}

int TAVFxTexture::ImportPPM(const TAVString& path, int format)
{
    const int r = TAVRowImage::ImportPPM(path, format);
    UpdateOrder();
    return r < 0 ? -1 : 1;
}

int TAVFxTexture::ImportPPM(TAVStream* s, int format)
{
    const int r = TAVRowImage::ImportPPM(s, format);
    UpdateOrder();
    return r < 0 ? -1 : 1;
}

int TAVFxTexture::ImportPGM(const TAVString& path, int format, TAVPalette* pal)
{
    const int r = TAVRowImage::ImportPGM(path, format, pal);
    UpdateOrder();
    return r < 0 ? -1 : 1;
}

int TAVFxTexture::ImportPGM(TAVStream* s, int format, TAVPalette* pal)
{
    const int r = TAVRowImage::ImportPGM(s, format, pal);
    UpdateOrder();
    return r < 0 ? -1 : 1;
}
