/*
 * Base behaviour shared by every image: the constructor sets the family's class identifier, the
 * palette is held as a counted reference, and colour words are mapped to native pixel values. The
 * remaining virtuals are neutral defaults that draw or allocate nothing.
 */
#include "TAVImage.h"

#include "TAVPalette.h"

bool TAVImage::SizeInBounds(int width, int height, int bytesPerPixel)
{
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
    // The product is formed in 64 bits. For example, 16384 x 16384 x 4 is 1073741824, which is
    // over MAX_BYTES (67108864), so it is rejected even though each side is allowed.
    return (long long)width * height * bytesPerPixel <= MAX_BYTES;
}

TAVImage::TAVImage()
{
    classId = IMAGE_CLASS_ID;
}

TAVImage::~TAVImage()
{
    if (palette) palette->Release();
}

void TAVImage::Free()
{
    if (palette) palette->Release();
    palette = nullptr;
}

void TAVImage::SetPal(TAVPalette* pal)
{
    // The new reference is taken first, so setting the palette already set keeps it.
    if (pal) ++pal->refCount;
    if (palette) palette->Release();
    palette = pal;
}

uint32_t TAVImage::GetRealColor(uint32_t rgb)
{
    switch (format) {
    // An 8-bit image maps to the nearest palette index, or to a grey level when it has no palette.
    case TAVFMT_INDEX8: return palette ? uint32_t(palette->GetNearestIndex(rgb)) : uint32_t(tavGreyLevel(rgb));
    case TAVFMT_RGB444:
    case TAVFMT_RGB555:
    case TAVFMT_RGB565: return tavRgbToWord(rgb, format);
    case TAVFMT_RGB32: return rgb;
    // Any format not listed gets 0.
    default: return 0;
    }
}

void* TAVImage::LockData(int, int)
{
    return nullptr;
}

int TAVImage::Reset(int, int, int)
{
    return 0;
}

int TAVImage::BltTo(TAVRowImage*, int, int, uint32_t, void*)
{
    return -1;
}

int TAVImage::BltTo(TAVRowImage*, int, int, int, int, int, int, uint32_t, void*)
{
    return -1;
}

int TAVImage::FillRect(int, int, int, int, uint32_t)
{
    return 0;
}

TAVImage* TAVImage::CreateSubImage(uint32_t)
{
    return nullptr;
}

TAVImage* TAVImage::GetSubImage(uint32_t)
{
    return nullptr;
}
