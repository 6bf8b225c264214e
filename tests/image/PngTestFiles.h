// Writing and reading the RGBA PNG files the tool tests feed to and get from the tools.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imgtest {

// 0xAARRGGBB per pixel.
struct Rgba {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

inline bool WritePngRgba(const std::string& path, const Rgba& pic)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pic.w);
    image.height = png_uint_32(pic.h);
    image.format = PNG_FORMAT_BGRA;  // the little-endian word 0xAARRGGBB
    return png_image_write_to_file(&image, path.c_str(), 0, pic.px.data(), 0, nullptr) != 0;
}

// An empty picture when the file cannot be read as a PNG.
inline Rgba ReadPngRgba(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgba pic;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
    image.format = PNG_FORMAT_BGRA;
    pic.w = int(image.width);
    pic.h = int(image.height);
    pic.px.resize(size_t(pic.w) * size_t(pic.h));
    if (!png_image_finish_read(&image, nullptr, pic.px.data(), 0, nullptr)) return Rgba();
    return pic;
}

}  // namespace imgtest
