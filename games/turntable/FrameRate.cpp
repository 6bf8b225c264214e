#include "FrameRate.h"

namespace turntable {

void FrameRate::Frame(int ms)
{
    if (!started_) {
        started_ = true;
        since_ = ms;
        return;
    }
    ++frames_;
    // Unsigned difference: the millisecond clock may wrap.
    const unsigned elapsed = unsigned(ms) - unsigned(since_);
    if (elapsed < 1000) return;
    rate_ = int((frames_ * 1000u + elapsed / 2) / elapsed);
    frames_ = 0;
    since_ = ms;
}

} // namespace turntable
