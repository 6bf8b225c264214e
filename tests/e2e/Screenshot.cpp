/*
 * Reads a PNG with libpng's simplified API into a packed RGB buffer, three bytes per pixel, row
 * after row. It then answers pixel lookups, with SameCanvasArea comparing two screenshots through
 * Canvas's screen offset.
 */
#include "Screenshot.h"

#include <cstring>
#include <png.h>

namespace tave2e {

bool Screenshot::Load(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asking for RGB makes libpng convert the file to three bytes per pixel, which At's stride of
    // 3 relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The size and pixels change only after a full read, so a failed Load leaves the earlier
    // picture in place.
    width_ = int(image.width);
    height_ = int(image.height);
    rgb_ = std::move(pixels);
    return true;
}

Rgb Screenshot::At(int x, int y) const
{
    // Points outside the picture read as a zero Rgb, so such points compare equal in
    // SameCanvasArea.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &rgb_[(size_t(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
}

bool Screenshot::SameCanvasArea(const Screenshot& other, int left, int top, int right, int bottom) const
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (!(Canvas(x, y) == other.Canvas(x, y))) return false;
    return true;
}

}  // namespace tave2e
