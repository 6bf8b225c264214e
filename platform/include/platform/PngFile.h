// PNG files through libpng, the one reader and writer of the system: screenshots of the
// host and the image tool's pictures. Reading takes any colour type and bit depth and
// gives 8-bit channels; writing makes indexed, RGB or RGBA files. Pure file work: no
// display library is involved, so the content tools link it without SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavplat {

// A picture as PNG files hold it, 8 bits per channel.
struct PngPicture {
    int width = 0;
    int height = 0;
    // Pixels row by row as alpha << 24 | RGB colour word (red in bits 16-23).
    std::vector<uint32_t> argb;
    // For palette (indexed) pictures: the index of each pixel and the palette's RGB
    // colour words. Empty for true-colour pictures.
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;

    bool Indexed() const { return !palette.empty(); }
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The largest picture read: the bounds of the engine's images (16384 per side, 64 Mi
// pixels), checked from the header before any pixel memory is taken.
constexpr uint32_t PNG_MAX_SIDE = 16384;
constexpr uint64_t PNG_MAX_PIXELS = uint64_t(64) << 20;

// Reads a PNG of any colour type. Palette PNGs also keep their indices and palette.
// False with `error` set when the file cannot be read, is not a PNG, is damaged, or is
// larger than the bounds above; `picture` is then empty.
bool ReadPngFile(const std::string& path, PngPicture& picture, std::string& error);
// The same from bytes in memory.
bool ReadPngBytes(std::span<const uint8_t> bytes, PngPicture& picture, std::string& error);

// Writes the picture: indexed when it has a palette (and indices), else RGBA when any
// pixel is not opaque, else RGB. The file is written under a temporary name beside `path`
// and renamed into place when complete, so it appears whole or not at all.
bool WritePngFile(const std::string& path, const PngPicture& picture, std::string& error);

// Writes an 8-bit RGB image of width x height pixels (`rgb` holds 3 bytes per pixel, rows
// top first, no padding), as WritePngFile. False when the image does not match its size
// or the file cannot be written.
bool WritePngRgb(const std::string& path, std::span<const uint8_t> rgb, int width, int height);

}  // namespace tavplat
