// PNG files through libpng: any colour type and bit depth in, 8-bit RGB(A) or indexed out.
#pragma once

#include <filesystem>
#include <string>

#include "Picture.h"

namespace tavimg {

// Reads a PNG of any colour type. Palette PNGs also keep their indices and palette.
// False with `error` set when the file cannot be read, is not a PNG, is damaged, or is
// larger than the engine's images may be.
bool ReadPng(const std::filesystem::path& path, Picture& picture, std::string& error);

// Writes the picture: indexed when it has a palette (and indices), else RGBA when any
// pixel is not opaque, else RGB. The file appears only when complete.
bool WritePng(const std::filesystem::path& path, const Picture& picture, std::string& error);

}  // namespace tavimg
