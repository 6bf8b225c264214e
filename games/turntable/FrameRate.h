// Frames per second over the last whole second of clock time, for the readout.
#pragma once

namespace turntable {

class FrameRate {
public:
    // Counts one drawn frame at clock time `ms`; the rate is refreshed once at least a
    // second has passed since the last refresh.
    void Frame(int ms);
    // Frames per second, 0 until the first second is over.
    int PerSecond() const { return rate_; }

private:
    bool started_ = false;
    int since_ = 0;
    int frames_ = 0;
    int rate_ = 0;
};

} // namespace turntable
