// A timed palette fade shared by the launcher and the demo games: a working copy of the
// source palette is scaled towards black by the time elapsed since the fade started and
// handed to the canvas, so every pixel on screen fades without being redrawn.
//
// The level runs from 0 (black) to 256 (full colour). A fade goes through the modes
// FADING_IN or FADING_OUT, then FINISHED for one step (the step that reports the end),
// then IDLE, where the canvas keeps the last palette it was given.
#pragma once

#include "TAVPalette.h"
#include "TAVRef.h"

class TAVCanvas;

namespace tavkit {

class PaletteFader {
public:
    enum Mode { IDLE = 0, FADING_IN = 1, FADING_OUT = 2, FINISHED = 3 };
    static constexpr int FULL = 256;

    // The palette to fade (a reference is taken); the working copy starts black.
    void SetSource(TAVPalette* source);
    // Starts a fade of `durationMs` milliseconds from now (the engine's timer).
    void Start(Mode mode, int durationMs);
    // Advances the fade to the current time. True on the one step that reports that the
    // fade has finished (the step after the level reached its end).
    bool Step();
    // Gives the canvas the working palette while a fade runs or has just finished.
    void Apply(TAVCanvas* canvas);
    // Sets the level directly and refreshes the working copy.
    void SetLevel(int level);

    // a + (b - a) eased by a quarter sine of the level: slow at the end of a fade in.
    int Ease(int a, int b) const;

    int Level() const { return level_; }
    Mode CurrentMode() const { return mode_; }
    TAVPalette* Source() const { return source_.get(); }
    TAVPalette* Working() const { return working_.get(); }

    void Clear();

private:
    void Refresh();

    TAVRef<TAVPalette> source_;
    TAVRef<TAVPalette> working_;
    Mode mode_ = IDLE;
    int start_ = 0;
    int duration_ = 1;
    int level_ = 0;
};

}  // namespace tavkit
