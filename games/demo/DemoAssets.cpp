#include "DemoAssets.h"

#include "TAVAudioItem.h"
#include "TAVDebug.h"
#include "TAVImage.h"
#include "TAVSHACode.h"
#include "TAVStreamHandle.h"
#include "TAVTextUtil.h"

namespace starcatch {

const wchar DemoAssets::PALETTE[] = u"STD.PAL";
const wchar DemoAssets::TEXT_FONT[] = u"MGray.TFT";
const wchar DemoAssets::ALERT_FONT[] = u"MRed.TFT";
const wchar DemoAssets::TITLE_FONT[] = u"Title.TFT";
const wchar DemoAssets::SPRITES[] = u"Sprites.RPK";
const wchar DemoAssets::SOUNDS[] = u"Sounds.SET";

namespace {

// Items of image and audio sets are filed under the identifier of their name.
uint32_t IdOf(const wchar* name)
{
    return TAVSHACode::SHA(name, TAVTextUtil::Strlen(name));
}

bool Report(int result, const TAVString& path)
{
    if (result < 0) TAVDebug::DPF(u"Star Catch: cannot load %s", path.c_str());
    return result >= 0;
}

// Loads a serialised object from `path` into a new object of type T. The stream is read
// here rather than through LoadFromFile so that damaged data counts as a failure too.
template <typename T>
bool LoadObject(TAVRef<T>& ref, const TAVString& path)
{
    ref = TAVRef<T>(T::Create());
    int result = -1;
    if (TAVStreamHandle s = ref ? TAVOpenStream(path, TAVStream::MODE_READ) : nullptr)
        result = ref->LoadDataFromStream(s.get());
    if (Report(result, path)) return true;
    ref.reset();
    return false;
}

}  // namespace

bool DemoAssets::Load(const TAVString& systemPath, const TAVString& dataPath)
{
    Clear();
    bool ok = true;
    palette_ = TAVRef<TAVPalette>(TAVPalette::Create());
    if (!Report(palette_->ImportPAL(systemPath + PALETTE), systemPath + PALETTE)) {
        palette_.reset();
        ok = false;
    }
    ok &= LoadObject(textFont_, systemPath + TEXT_FONT);
    ok &= LoadObject(alertFont_, systemPath + ALERT_FONT);
    ok &= LoadObject(titleFont_, dataPath + TITLE_FONT);
    ok &= LoadObject(sprites_, dataPath + SPRITES);
    ok &= LoadObject(sounds_, dataPath + SOUNDS);
    return ok;
}

void DemoAssets::Clear()
{
    palette_.reset();
    titleFont_.reset();
    textFont_.reset();
    alertFont_.reset();
    sprites_.reset();
    sounds_.reset();
}

TAVImage* DemoAssets::Sprite(const wchar* name) const
{
    // An image set holds only images (raw or run-length), so the item is one.
    return sprites_ ? static_cast<TAVImage*>(sprites_->GetItemByIdNamei(IdOf(name))) : nullptr;
}

TAVAudioItem* DemoAssets::Sound(const wchar* name) const
{
    // An audio set holds only audio items.
    return sounds_ ? static_cast<TAVAudioItem*>(sounds_->GetItemByIdNamei(IdOf(name))) : nullptr;
}

}  // namespace starcatch
