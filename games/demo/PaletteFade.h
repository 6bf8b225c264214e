// Fades the canvas palette in from black: a working copy of the game's palette is made
// darker or brighter each frame and handed to the canvas, which refreshes the screen
// colours of every pixel with the next copy to the screen.
#pragma once

#include "TAVPalette.h"
#include "TAVRef.h"

class TAVCanvas;

namespace starcatch {

class PaletteFade {
public:
    // Starts from black; the fade takes `frames` steps. A null source fades nothing.
    void Start(TAVPalette* source, int frames);
    // Advances one frame.
    void Step();
    // Gives the canvas the palette of the current level: the working copy while fading,
    // then the source itself once (the canvas keeps it from then on).
    void Apply(TAVCanvas* canvas);

    // 0 black .. 256 full colour.
    int Level() const { return level_; }
    bool Finished() const { return level_ >= FULL; }

    // Drops both palettes.
    void Clear();

private:
    static constexpr int FULL = 256;

    TAVRef<TAVPalette> source_;
    TAVRef<TAVPalette> working_;
    int level_ = FULL;
    int perFrame_ = FULL;
    bool sourceApplied_ = false;
};

}  // namespace starcatch
