// Records the presented frames as an animated GIF: one image per frame that changed
// something, shown for the real time until the next change (a frame equal to the one
// before only lengthens its delay), each image the rectangle that changed, with a colour
// table of its own colours.
//
// The recording keeps the orientation of its first frame: 240 x 320, or 320 x 240 when
// that frame was shown turned (a landscape game). Frames shown the other way later (the
// launcher after a landscape game) appear turned in it, as the device's screen holds them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FrameColours.h"
#include "GifWriter.h"
#include "platform/Display.h"

class GifRecorder {
public:
    // Creates the file; false (with `error`) when it cannot be made. Frames follow.
    bool Start(const std::string& path, std::string& error);
    bool Recording() const { return recording_; }
    const std::string& Path() const { return path_; }

    // A frame as presented: the frame buffer (240 x 320), its turn, and the clock in
    // milliseconds when it was presented.
    void AddFrame(std::span<const uint16_t> frame, tavplat::DisplayTurn turn, uint32_t timeMs);

    // Ends the recording at `timeMs`, which ends the last image's delay. False (with
    // `error`, and no file left) when a write failed or no frame was recorded.
    bool Stop(uint32_t timeMs, std::string& error);

    // Images written so far (frames that changed something), and the length of the
    // recording in milliseconds up to the last frame added.
    int Images() const { return images_; }
    uint32_t Duration() const { return lastMs_ - startMs_; }

private:
    // Writes the held image, shown from its time until `untilMs`.
    void WritePending(uint32_t untilMs);
    // Centiseconds from the start of the recording, rounded, so that the delays add up to
    // the real length however each one rounds.
    uint32_t Centiseconds(uint32_t timeMs) const { return ((timeMs - startMs_) + 5) / 10; }

    GifWriter writer_;
    FrameColours colours_;
    std::string path_;
    bool recording_ = false;
    tavplat::DisplayTurn turn_ = tavplat::DisplayTurn::None;
    int width_ = 0, height_ = 0;
    std::vector<uint16_t> shown_;     // the frame being added, as recorded
    std::vector<uint16_t> previous_;  // the picture as the images so far leave it
    std::vector<uint8_t> indices_;
    GifImage pending_;  // the last image, held until its delay is known
    bool hasPending_ = false;
    uint32_t startMs_ = 0, pendingMs_ = 0, lastMs_ = 0;
    int images_ = 0;
};
