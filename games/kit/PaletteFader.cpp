/*
 * Keeps a working palette that is a faded copy of the source: Start records the timer and mode,
 * each Step recomputes the level from the elapsed time and refreshes the copy, and Apply hands
 * that copy to the canvas until the fade is back to IDLE.
 */
#include "PaletteFader.h"

#include "TAVCanvas.h"
#include "TAVFXMath.h"
#include "TAVOSUtil.h"

namespace tavkit {

void PaletteFader::SetSource(TAVPalette* source)
{
    source_ = TAVRef<TAVPalette>::Share(source);
    if (!working_) working_.reset(TAVPalette::Create());
    level_ = 0;
    Refresh();
}

void PaletteFader::Start(Mode mode, int durationMs)
{
    mode_ = mode;
    // A duration of zero or less becomes 1 ms, so Step never divides by zero.
    duration_ = durationMs > 0 ? durationMs : 1;
    start_ = TAVOSUtil::GetTimer();
    level_ = mode == FADING_OUT ? FULL : 0;
    Refresh();
}

bool PaletteFader::Step()
{
    if (mode_ == FINISHED) {
        mode_ = IDLE;
        return true;
    }
    if (mode_ != FADING_IN && mode_ != FADING_OUT) return false;
    int64_t c = (int64_t(TAVOSUtil::GetTimer() - start_) * FULL) / duration_;
    // Progress is clamped to 0..FULL; for example, 250 ms into a 500 ms fade gives 250 * 256 / 500
    // = 128.
    int progress = c < 1 ? 0 : c > FULL - 1 ? FULL : int(c);
    if (mode_ == FADING_IN) {
        level_ = progress;
        if (level_ > FULL - 1) mode_ = FINISHED;
    } else {
        level_ = FULL - progress;
        if (level_ < 1) mode_ = FINISHED;
    }
    Refresh();
    return false;
}

void PaletteFader::Apply(TAVCanvas* canvas)
{
    if (mode_ != IDLE && canvas && working_) canvas->SetPal(working_.get());
}

void PaletteFader::SetLevel(int level)
{
    level_ = level;
    Refresh();
}

int PaletteFader::Ease(int a, int b) const
{
    // The sine table has 512 steps per turn: level 256 is a quarter turn, the whole way.
    return a + int((int64_t(tavQSin(level_ / 2)) * (b - a)) >> 16);
}

void PaletteFader::Refresh()
{
    if (working_ && source_) working_->FadeFromPalette(source_.get(), level_, 1);
}

void PaletteFader::Clear()
{
    source_.reset();
    working_.reset();
    mode_ = IDLE;
}

}  // namespace tavkit
