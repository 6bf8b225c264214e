/*
 * Decodes a GIF with giflib into one full picture per image. A single canvas is carried from image
 * to image: each image's rectangle is painted over it, then a copy is stored with that image's
 * delay. The queries index these stored pictures. They map a time to a frame by summing delays and
 * count differing pixels against a screenshot, turning coordinates when the two sizes are swapped.
 */
#include "GifAnimation.h"

#include <gif_lib.h>

namespace tave2e {

bool GifAnimation::Load(const std::string& path, std::string& error)
{
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) {
        error = GifErrorString(code);
        return false;
    }
    // DGifSlurp reads every image into memory; on failure the open file is still closed before
    // returning.
    if (DGifSlurp(gif) != GIF_OK) {
        error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return false;
    }
    width_ = gif->SWidth;
    height_ = gif->SHeight;
    frames_.clear();
    // Lives outside the loop so pixels outside an image's rectangle keep what earlier images drew.
    std::vector<Rgb> picture(size_t(width_) * size_t(height_));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        // An image's own colour table takes precedence over the global one.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // The rectangle must fit the screen, or the writes into `picture` below would go past its
        // rows.
        if (!map || d.Left + d.Width > width_ || d.Top + d.Height > height_) {
            error = "image " + std::to_string(i) + " has no colours or lies outside the screen";
            DGifCloseFile(gif, &code);
            return false;
        }
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // Checked before indexing `Colors`, which holds `ColorCount` entries.
                if (index >= map->ColorCount) {
                    error = "image " + std::to_string(i) + " uses a colour outside its table";
                    DGifCloseFile(gif, &code);
                    return false;
                }
                const GifColorType c = map->Colors[index];
                picture[size_t(d.Top + y) * size_t(width_) + size_t(d.Left + x)] = {c.Red, c.Green, c.Blue};
            }
        Frame frame;
        GraphicsControlBlock control;
        // Without a graphics control block the delay stays 0.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay = control.DelayTime;
        // Copied rather than moved, because `picture` is the base for the next image.
        frame.pixels = picture;
        frames_.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &code);
    return true;
}

Rgb GifAnimation::At(int i, int x, int y) const
{
    return frames_[size_t(i)].pixels[size_t(y) * size_t(width_) + size_t(x)];
}

// Delays 10 and 20: cs 5 gives 0; cs 10 reaches start 10, not below it, so gives 1; cs 30 passes
// both ends and gives -1.
int GifAnimation::FrameAtTime(int cs) const
{
    int start = 0;
    for (int i = 0; i < Frames(); ++i) {
        start += Delay(i);
        if (cs < start) return i;
    }
    return -1;
}

int GifAnimation::Mismatches(int i, const Screenshot& shot) const
{
    int n = 0;
    // Only when the sizes are swapped and not square: a 320 x 240 animation against a 240 x 320
    // shot compares animation pixel (0, 0) with shot pixel (239, 0).
    const bool turned = width_ == shot.Height() && height_ == shot.Width() && width_ != height_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // A turned animation shows the screen's right-hand edge at its top.
            const Rgb expected = turned ? shot.At(shot.Width() - 1 - y, x) : shot.At(x, y);
            n += !(At(i, x, y) == expected);
        }
    return n;
}

}  // namespace tave2e
