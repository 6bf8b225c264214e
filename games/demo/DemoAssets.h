// Everything the demo loads from the device: the palette and two fonts from the system
// package, and from the game's own package its title font, sprites and sound effects.
#pragma once

#include "TAVAudioManager.h"
#include "TAVFont.h"
#include "TAVImgManager.h"
#include "TAVPalette.h"
#include "TAVRef.h"

class TAVAudioItem;
class TAVImage;

namespace starcatch {

class DemoAssets {
public:
    // Entry names inside the packages.
    static const wchar PALETTE[];       // system package
    static const wchar TEXT_FONT[];     // system package
    static const wchar ALERT_FONT[];    // system package
    static const wchar TITLE_FONT[];    // game package
    static const wchar SPRITES[];       // game package: image set
    static const wchar SOUNDS[];        // game package: audio set

    // Loads every file; what cannot be loaded is reported on the debug output and left
    // out (the game then draws or plays without it). True when everything loaded.
    // The paths are package prefixes ending in "@".
    bool Load(const TAVString& systemPath, const TAVString& dataPath);
    // Drops every reference.
    void Clear();

    TAVPalette* Palette() const { return palette_.get(); }
    TAVFont* TitleFont() const { return titleFont_.get(); }
    TAVFont* TextFont() const { return textFont_.get(); }
    TAVFont* AlertFont() const { return alertFont_.get(); }

    // A sprite of the image set by name ("Ship", "Gem", "Ring", "Spark"); null when absent.
    TAVImage* Sprite(const wchar* name) const;
    // A sound of the audio set by name ("Chime", "Blip"); null when absent.
    TAVAudioItem* Sound(const wchar* name) const;

private:
    TAVRef<TAVPalette> palette_;
    TAVRef<TAVSimpleFont> titleFont_;
    TAVRef<TAVSimpleFont> textFont_;
    TAVRef<TAVSimpleFont> alertFont_;
    TAVRef<TAVImgManager> sprites_;
    TAVRef<TAVAudioManager> sounds_;
};

}  // namespace starcatch
