// An animated GIF read back with giflib (an independent decoder): each image drawn over
// the picture the images before it left, as a viewer shows them, with its delay.
#pragma once

#include <string>
#include <vector>

#include "Screenshot.h"

namespace tave2e {

class GifAnimation {
public:
    // False (with `error`) when giflib cannot read the file.
    bool Load(const std::string& path, std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Frames() const { return int(frames_.size()); }
    // Centiseconds frame `i` stays on screen.
    int Delay(int i) const { return frames_[size_t(i)].delay; }
    // The whole picture while frame `i` is shown.
    Rgb At(int i, int x, int y) const;
    // The frame shown `cs` centiseconds after the start; -1 past the end.
    int FrameAtTime(int cs) const;
    // How many pixels of frame `i` differ from the screenshot (turned back into the
    // screen's orientation when the animation is 320 x 240).
    int Mismatches(int i, const Screenshot& shot) const;

private:
    struct Frame {
        int delay = 0;
        std::vector<Rgb> pixels;
    };
    int width_ = 0, height_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace tave2e
