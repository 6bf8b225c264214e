// A screenshot of the host read back from its PNG file, and the colours compared in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tave2e {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Screenshot {
public:
    // False when the file is missing or not a PNG.
    bool Load(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const;
    // The pixel of canvas point (x, y): the canvas sits at (16, 25) on the screen.
    Rgb Canvas(int x, int y) const { return At(x + 16, y + 25); }
    // True when the canvas rectangle (inclusive) is the same in both screenshots.
    bool SameCanvasArea(const Screenshot& other, int left, int top, int right, int bottom) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

}  // namespace tave2e
