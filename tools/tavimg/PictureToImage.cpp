/*
 * Converts a decoded picture into an engine raw image of a chosen pixel format, and parses
 * hexadecimal RRGGBB colours given on the command line. PictureToImage checks the format and
 * allocates the image. It then visits each pixel and first swaps transparent pixels for the key
 * colour when one is given. Each pixel is stored as an 8-bit index (the picture's own index, the
 * nearest entry of a palette, or a grey level), as a raw 32-bit word, or through SetPixel for the
 * other formats.
 */
#include "PictureToImage.h"

#include <span>

#include "NearestColor.h"
#include "TAVPalette.h"

namespace tavimg {

bool ParseColor(const std::string& text, uint32_t& rgb)
{
    std::string digits = text;
    // rfind with position 0 only matches at the start, so it acts as a prefix test; only one
    // prefix is removed.
    if (digits.rfind("#", 0) == 0) digits.erase(0, 1);
    else if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) digits.erase(0, 2);
    // Exactly six digits are accepted, so "#FFF" and "FF00FF00" both fail; on failure `rgb` keeps
    // its old value.
    if (digits.size() != 6) return false;
    uint32_t v = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        // Each digit shifts in four bits, e.g. "FF8000" builds 0xF, 0xFF, 0xFF8 and so on up to
        // 0xFF8000.
        v = v << 4 | uint32_t(d);
    }
    rgb = v;
    return true;
}

TAVRef<TAVRowImage> PictureToImage(const Picture& picture, const ConvertOptions& options, std::string& error)
{
    // The format is checked before anything is allocated, so an unsupported format costs nothing.
    if (tavBytesPerPixel(options.format) == 0) {
        error = "unsupported pixel format " + std::to_string(options.format) + " (use 8, 12, 15, 16 or 32)";
        return nullptr;
    }
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    // A nonzero result from Reset is taken as a size the engine refuses.
    if (img->Reset(picture.width, picture.height, options.format) != 0) {
        error = "the image is too large for the engine";
        return nullptr;
    }
    // The colour a pixel stands for, with the transparent ones replaced by the key.
    auto colorOf = [&](uint32_t argb) -> uint32_t {
        // The key gets alpha 0xFF, so a replaced pixel counts as opaque from here on.
        if (options.key && IsTransparent(argb)) return *options.key | 0xFF000000u;
        return argb;
    };

    // An indexed picture without a given palette keeps its indices; its own palette
    // then decides which index a key colour gets.
    const bool ownIndices = options.format == TAVFMT_INDEX8 && !options.palette && picture.Indexed();
    std::optional<TAVNearestColorSearch> search;
    if (options.format == TAVFMT_INDEX8 && options.palette)
        search.emplace(std::span<const uint32_t>(options.palette->colors, size_t(options.palette->numColors)));
    else if (ownIndices)
        search.emplace(std::span<const uint32_t>(picture.palette));

    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The offset is computed in size_t so that width times height cannot overflow int.
            const size_t i = size_t(y) * size_t(picture.width) + size_t(x);
            const uint32_t c = colorOf(picture.argb[i]);
            if (options.format == TAVFMT_INDEX8) {
                uint8_t v;
                // Transparent pixels of an indexed picture are not given their stored index when a
                // key is set; they go through the search over the picture's own palette, so they
                // get the index nearest the key.
                if (ownIndices && !(options.key && IsTransparent(picture.argb[i])))
                    v = picture.indices[i];
                else
                    v = uint8_t(search ? search->Find(c) : tavGreyLevel(c));
                *static_cast<uint8_t*>(img->LockData(x, y)) = v;
            } else if (options.format == TAVFMT_RGB32) {
                // Bits 24-31 carry the alpha; the engine's colour computations ignore them.
                *static_cast<uint32_t*>(img->LockData(x, y)) = c;
            } else {
                // The 12, 15 and 16-bit formats receive the 0xAARRGGBB colour through SetPixel.
                img->SetPixel(x, y, c);
            }
        }
    return img;
}

}  // namespace tavimg
