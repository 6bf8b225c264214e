/*
 * Helpers shared by the game modules: locating the system package, hashing item names, loading the
 * system palette and fonts, and starting a sound effect.
 */
#include "GameResources.h"

#include "TAVAudioChannel.h"
#include "TAVAudioDevice.h"
#include "TAVSHACode.h"
#include "TAVSystem.h"
#include "TAVTextUtil.h"

namespace tavkit {

TAVString SystemPath(TAVSystem* system)
{
    // Query (0, 1) names the system package; older hosts may not answer it.
    constexpr TAVSYSQUERYID kSystemPathQuery = {0, 1};
    const auto* path = system ? static_cast<const TAVString*>(system->Query(kSystemPathQuery)) : nullptr;
    // When the host gives no answer a fixed default prefix is used, and entry names are appended
    // to it directly.
    return path ? *path : TAVString(u"\\Vell\\Bin\\System.TAV@");
}

uint32_t NameId(const wchar* name)
{
    return TAVSHACode::SHA(name, TAVTextUtil::Strlen(name));
}

bool SystemLook::Load(TAVSystem* system)
{
    TAVString systemPath = SystemPath(system);
    palette.reset(TAVPalette::Create());
    // All three loads run even when an earlier one fails, so Load still fills in whatever it can.
    bool ok = palette->ImportPAL(systemPath + u"STD.PAL") == 0;
    textFont = LoadObject<TAVSimpleFont>(systemPath + u"MGray.TFT");
    focusFont = LoadObject<TAVSimpleFont>(systemPath + u"MRed.TFT");
    return ok && textFont && focusFont;
}

void PlaySound(TAVAudioDevice* device, TAVAudioItem* item)
{
    if (!device || !item) return;
    TAVAUDIOPLAYINFO info{};
    info.priority = TAVAudioChannel::PRIORITY_MIN;
    info.volLeft = info.volRight = TAVAudioChannel::VOLUME_UNITY;
    device->PlayItem(item, &info);
}

}  // namespace tavkit
