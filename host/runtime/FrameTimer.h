// The frame-time readout: from the times frames are presented, the mean time from one
// frame to the next and the frames per second, over the last half second.
#pragma once

#include <cstdint>
#include <string>

class FrameTimer {
public:
    static constexpr uint32_t WINDOW_MS = 500;

    // A frame presented at `timeMs` (the platform clock).
    void Presented(uint32_t timeMs);
    // Forgets the frames so far (after a pause, which is no frame time).
    void Restart() { started_ = false; }

    // "20.0 MS 50 FPS" for the last full half second; empty until one has passed.
    const std::string& Text() const { return text_; }

private:
    bool started_ = false;
    uint32_t windowStart_ = 0;
    int frames_ = 0;
    std::string text_;
};
