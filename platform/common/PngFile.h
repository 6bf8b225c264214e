// Writing PNG files (through libpng), for screenshots.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavplat {

// Writes an 8-bit RGB image of width x height pixels (`rgb` holds 3 bytes per pixel, rows
// top first, no padding). False, with no file left at `path`, when the image does not
// match its size or the file cannot be written.
bool WritePngRgb(const std::string& path, std::span<const uint8_t> rgb, int width, int height);

}  // namespace tavplat
