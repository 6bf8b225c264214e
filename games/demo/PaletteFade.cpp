/*
 * Fades a palette in from black over a set number of frames. Start shares the source and builds a
 * working copy at level 0, and each Step raises the level and rebuilds that copy. Apply gives the
 * canvas the copy, or the source itself once at full level, and after that leaves the canvas
 * alone.
 */
#include "PaletteFade.h"

#include <algorithm>

#include "TAVCanvas.h"

namespace starcatch {

void PaletteFade::Start(TAVPalette* source, int frames)
{
    Clear();
    if (!source) return;
    source_ = TAVRef<TAVPalette>::Share(source);  // shared with the game's assets
    working_ = TAVRef<TAVPalette>(TAVPalette::Create());
    level_ = 0;
    // Rounded up so the fade ends within `frames` steps: 30 frames give 9 a step and reach full
    // level after 29 steps. Zero or fewer frames count as 1.
    perFrame_ = (FULL + std::max(frames, 1) - 1) / std::max(frames, 1);
    working_->FadeFromPalette(source, level_, 1);
    sourceApplied_ = false;
}

void PaletteFade::Step()
{
    if (!source_ || Finished()) return;
    level_ = std::min(FULL, level_ + perFrame_);
    working_->FadeFromPalette(source_.get(), level_, 1);
}

void PaletteFade::Apply(TAVCanvas* canvas)
{
    if (!source_ || sourceApplied_) return;
    if (Finished()) {
        canvas->SetPal(source_.get());
        sourceApplied_ = true;
        working_.reset();
    } else {
        canvas->SetPal(working_.get());
    }
}

void PaletteFade::Clear()
{
    source_.reset();
    working_.reset();
    level_ = FULL;
    perFrame_ = FULL;
    sourceApplied_ = false;
}

}  // namespace starcatch
