/*
 * Turns presentation times into a readout that is refreshed once per window of at least WINDOW_MS.
 */
#include "FrameTimer.h"

#include <cstdio>

void FrameTimer::Presented(uint32_t timeMs)
{
    if (!started_) {
        started_ = true;
        windowStart_ = timeMs;
        frames_ = 0;
        return;
    }
    ++frames_;
    const uint32_t elapsed = timeMs - windowStart_;
    if (elapsed < WINDOW_MS) return;
    char text[48];
    // For example, 25 frames over 500 ms give "20.0 MS 50 FPS".
    std::snprintf(text, sizeof text, "%.1f MS %.0f FPS", double(elapsed) / frames_, frames_ * 1000.0 / elapsed);
    text_ = text;
    windowStart_ = timeMs;
    frames_ = 0;
}
