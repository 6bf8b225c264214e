// PNG output through libpng's simplified write interface, into a temporary file that is
// renamed into place only once it is complete.
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace tavplat {

bool WritePngRgb(const std::string& path, std::span<const uint8_t> rgb, int width, int height)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return false;

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;

    const std::string temp = path + ".part";
    const bool ok = png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), width * 3,
                                            nullptr) != 0;
    png_image_free(&image);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace tavplat
