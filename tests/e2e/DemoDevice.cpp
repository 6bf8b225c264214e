/*
 * Reads the demo's palette and sprites through the engine and unpacks them into plain arrays that
 * tests compare with screenshots. Load must succeed before ScreenColour or Mismatches mean
 * anything: it fills the 256 screen colours from STD.PAL, then decodes each sprite named in
 * SPRITE_NAMES. LoadPackageImage adds further sprites to the same map, and Mismatches checks a
 * sprite's opaque pixels against a screenshot.
 */
#include "DemoDevice.h"

#include <algorithm>

#include "TAVImage.h"
#include "TAVImgManager.h"
#include "TAVPalette.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"
#include "TAVSHACode.h"
#include "TAVStream.h"
#include "platform/Utf.h"

namespace tave2e {

namespace {

const std::string SYSTEM_PACKAGE = "/Vell/Bin/System.TAV";
const std::string GAME_PACKAGE = "/Vell/Game/StarCatch.TAV";
const char* const SPRITE_NAMES[] = {"Ship", "Gem", "Ring", "Spark"};

// Copies the top bits into the freed low bits so the full range survives: 31 gives 248 | 7 = 255,
// 0 stays 0.
uint8_t Widen5(unsigned v)
{
    return uint8_t(v << 3 | v >> 2);
}
uint8_t Widen6(unsigned v)
{
    // Same for the 6-bit green channel: 63 gives 252 | 3 = 255.
    return uint8_t(v << 2 | v >> 4);
}

bool Decode(TAVImage* image, DecodedSprite& out)
{
    // Only 8-bit RLE images are accepted, since the index of every pixel is read back as one byte.
    if (!image || image->subType != TAVRLEImage::SUBTYPE_RLE || image->format != 8) return false;
    auto* rle = static_cast<TAVRLEImage*>(image);
    TAVRef<TAVRowImage> target{TAVRowImage::Create()};
    // Some fields of `out` are filled before any later failure, so a sprite that fails to decode
    // can still leave a partly filled entry in the map.
    if (target->Reset(rle->width, rle->height, 8) != 0) return false;
    out.width = rle->width;
    out.height = rle->height;
    // Both vectors are sized before DecodeTo so the opaque flags can be written in place, one per
    // pixel in row order.
    out.opaque.assign(size_t(out.width) * out.height, 0);
    out.index.assign(out.opaque.size(), 0);
    if (!rle->DecodeTo(target.get(), out.opaque)) return false;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.index[size_t(y) * out.width + x] = *static_cast<uint8_t*>(target->LockData(x, y));
    return true;
}

}  // namespace

int DecodedSprite::OpaqueCount() const
{
    return int(std::count(opaque.begin(), opaque.end(), 1));
}

bool DemoDevice::Load(std::string& error)
{
    TAVRef<TAVPalette> palette{TAVPalette::Create()};
    std::u16string palettePath = tavplat::FromUtf8(Root() + SYSTEM_PACKAGE + "@STD.PAL");
    if (palette->ImportPAL(TAVString(palettePath.c_str())) != 0 || palette->numColors != 256) {
        error = "cannot read STD.PAL from the system package";
        return false;
    }
    uint16_t words[256];
    palette->MakeWordPalette(words, 16);
    for (int i = 0; i < 256; ++i)
        screen_[i] = {Widen5(words[i] >> 11), Widen6((words[i] >> 5) & 0x3F), Widen5(words[i] & 0x1F)};

    TAVRef<TAVImgManager> set{TAVImgManager::Create()};
    std::u16string setPath = tavplat::FromUtf8(Root() + GAME_PACKAGE + "@Sprites.RPK");
    TAVStream* s = TAVStream::CreateStream(setPath.c_str(), TAVStream::MODE_READ);
    // -1 stands for a stream that would not open, so both failures share one message.
    int loaded = s ? set->LoadDataFromStream(s) : -1;
    if (s) s->Close();
    if (loaded < 0) {
        error = "cannot read Sprites.RPK from the game's package";
        return false;
    }
    for (const char* name : SPRITE_NAMES) {
        std::u16string wide = tavplat::FromUtf8(name);
        // Items are looked up by the SHA code of the UTF-16 name, with its length in code units.
        auto* image = static_cast<TAVImage*>(set->GetItemByIdNamei(TAVSHACode::SHA(wide.c_str(), int32_t(wide.size()))));
        if (!Decode(image, sprites_[name])) {
            error = std::string("sprite ") + name + " is missing or not an 8-bit RLE image";
            return false;
        }
    }
    return true;
}

bool DemoDevice::LoadPackageImage(const std::string& package, const std::string& entry, const std::string& name,
                                  std::string& error)
{
    TAVRef<TAVRLEImage> image{TAVRLEImage::Create()};
    std::u16string path = tavplat::FromUtf8(Root() + package + "@" + entry);
    if (image->LoadFromFile(TAVString(path.c_str())) < 0 || !Decode(image.get(), sprites_[name])) {
        error = "cannot read " + entry + " from " + package;
        return false;
    }
    return true;
}

int DemoDevice::Mismatches(const Screenshot& shot, const std::string& name, int x, int y) const
{
    const DecodedSprite& sprite = Sprite(name);
    int misses = 0;
    for (int sy = 0; sy < sprite.height; ++sy)
        for (int sx = 0; sx < sprite.width; ++sx) {
            size_t i = size_t(sy) * sprite.width + sx;
            // Transparent pixels are skipped, so whatever lies behind the sprite never counts as a
            // miss.
            if (sprite.opaque[i] && !(shot.Canvas(x + sx, y + sy) == ScreenColour(sprite.index[i]))) ++misses;
        }
    return misses;
}

}  // namespace tave2e
