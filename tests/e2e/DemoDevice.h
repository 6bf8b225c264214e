// What the built demo device holds, read through the engine: the palette's colours as
// the screen shows them and the game's sprites, so tests know the exact pixels to expect.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Screenshot.h"

namespace tave2e {

// A decoded 8-bit sprite: palette indices and which pixels are opaque.
struct DecodedSprite {
    int width = 0, height = 0;
    std::vector<uint8_t> index;
    std::vector<uint8_t> opaque;  // 1 for drawn pixels
    int OpaqueCount() const;
};

class DemoDevice {
public:
    // The device folder the build made.
    static std::string Root() { return DEVICE_DIR; }

    // Reads STD.PAL from the system package and the sprite set from the game's package.
    // False (with `error`) when something is missing or damaged.
    bool Load(std::string& error);

    // Reads the RLE image `entry` of the package at device path `package` (such as
    // "/Vell/Game/Gallery.TAV") under the sprite name `name`. False (with `error`) when it
    // is missing or damaged.
    bool LoadPackageImage(const std::string& package, const std::string& entry, const std::string& name,
                          std::string& error);

    // The screen colour of a palette index: the 5-6-5 value the engine makes of it, widened
    // back to 8 bits per channel as screenshots are.
    Rgb ScreenColour(int index) const { return screen_[index & 255]; }
    const DecodedSprite& Sprite(const std::string& name) const { return sprites_.at(name); }

    // How many opaque pixels of the sprite, drawn with its top-left corner at canvas
    // point (x, y), differ from the screenshot.
    int Mismatches(const Screenshot& shot, const std::string& sprite, int x, int y) const;

private:
    Rgb screen_[256];
    std::map<std::string, DecodedSprite> sprites_;
};

}  // namespace tave2e
