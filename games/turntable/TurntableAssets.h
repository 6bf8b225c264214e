// What Turntable loads from the device: the shared palette and text font from the system
// package, and from its own package the background, the texture set and the light table
// made for the palette.
#pragma once

#include "TAVBlendTable8.h"
#include "TAVFont.h"
#include "TAVFxTexManager.h"
#include "TAVImage.h"
#include "TAVPalette.h"
#include "TAVRef.h"

class TAVFxTexture;

namespace turntable {

class TurntableAssets {
public:
    // Entry names inside the packages.
    static const wchar PALETTE[];     // system package
    static const wchar TEXT_FONT[];   // system package
    static const wchar BACKGROUND[];  // game package: raw 8-bit image
    static const wchar TEXTURES[];    // game package: texture set
    static const wchar LIGHT_TABLE[]; // game package: light table of the palette
    // Identifier of the cube's texture in the texture set.
    static constexpr uint32_t CUBE_TEXTURE = 1;

    // Loads every file; what cannot be loaded is reported on the debug output and left
    // out. True when everything loaded. The paths are package prefixes ending in "@".
    bool Load(const TAVString& systemPath, const TAVString& dataPath);
    void Clear();

    TAVPalette* Palette() const { return palette_.get(); }
    TAVFont* TextFont() const { return font_.get(); }
    TAVRowImage* Background() const { return background_.get(); }
    TAVBlendTable8* LightTable() const { return light_.get(); }
    // The cube's texture; null when absent.
    TAVFxTexture* CubeTexture() const;

private:
    TAVRef<TAVPalette> palette_;
    TAVRef<TAVSimpleFont> font_;
    TAVRef<TAVRowImage> background_;
    TAVRef<TAVFxTexManager> textures_;
    TAVRef<TAVBlendTable8> light_;
};

} // namespace turntable
