#include "RleEncoding.h"

#include <vector>

#include "ImageToPicture.h"
#include "PictureToImage.h"
#include "TAVPalette.h"
#include "TAVRLEImageRuns.h"

namespace tavimg {

namespace {

// The palette an 8-bit RLE image looks its key colour up in: the given one, else the
// picture's own when it keeps its indices, else none (grey levels). It must be the one
// the pixels were mapped with, so that the key colour gets the index transparent pixels got.
TAVRef<TAVPalette> KeyPalette(const Picture& picture, const RleOptions& options)
{
    const TAVPalette* source = options.palette;
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    if (source) {
        pal->Realloc(source->numColors);
        for (int i = 0; i < source->numColors; ++i) pal->colors[i] = source->colors[i];
        return pal;
    }
    if (!picture.Indexed()) return nullptr;
    pal->Realloc(int(picture.palette.size()));
    for (size_t i = 0; i < picture.palette.size(); ++i) pal->colors[i] = picture.palette[i];
    return pal;
}

}  // namespace

std::optional<RleResult> PictureToRle(const Picture& picture, const RleOptions& options, std::string& error)
{
    if (tavrle::PixelBytesOf(options.format) == 0) {
        error = "RLE images hold pixel formats 8, 12, 15 and 16, not " + std::to_string(options.format);
        return std::nullopt;
    }
    TAVRef<TAVRowImage> raw = PictureToImage(picture, {options.format, options.palette, options.key}, error);
    if (!raw) return std::nullopt;

    RleResult result{TAVRef<TAVRLEImage>(TAVRLEImage::Create())};
    if (options.format == TAVFMT_INDEX8) {
        TAVRef<TAVPalette> pal = KeyPalette(picture, options);
        result.image->SetPal(pal.get());
        raw->SetPal(pal.get());
    }
    const uint32_t nativeKey = [&] {
        const int keep = result.image->format;
        result.image->format = options.format;
        const uint32_t k = result.image->GetRealColor(options.key);
        result.image->format = keep;
        return k;
    }();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (IsTransparent(picture.At(x, y))) continue;
            const void* at = raw->LockData(x, y);
            const uint32_t v = raw->bytesPerPixel == 1 ? *static_cast<const uint8_t*>(at) : *static_cast<const uint16_t*>(at);
            result.opaqueAsKey += v == nativeKey;
        }

    result.image->AssignFrom(raw.get(), options.format, options.key);
    if (!result.image->data) {
        error = "out of memory";
        return std::nullopt;
    }
    return result;
}

Picture RleToPicture(TAVRLEImage* image, const TAVPalette* palette)
{
    Picture p;
    if (tavrle::PixelBytesOf(image->format) == 0) return p;
    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    if (raw->Reset(image->width, image->height, image->format) != 0) return p;
    if (image->width > 0 && image->height > 0) raw->FillRect(0, 0, image->width - 1, image->height - 1, 0);
    raw->SetPal(image->palette);
    std::vector<uint8_t> mask(size_t(image->width) * size_t(image->height));
    if (!image->DecodeTo(raw.get(), mask)) return p;

    p = ImageToPicture(raw.get(), palette, false);
    // True colour with alpha: transparency survives whatever the PNG writer does with
    // palettes.
    p.indices.clear();
    p.palette.clear();
    for (size_t i = 0; i < p.argb.size(); ++i)
        if (!mask[i]) p.argb[i] = 0;
    return p;
}

}  // namespace tavimg
