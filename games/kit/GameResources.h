// What every game module does with its files: find the system package, load serialised
// engine objects from a package, look items up by name and play a sound effect.
#pragma once

#include "TAVFont.h"
#include "TAVPalette.h"
#include "TAVRef.h"
#include "TAVStreamHandle.h"
#include "TAVString.h"

class TAVAudioDevice;
class TAVAudioItem;
class TAVSystem;

namespace tavkit {

// The system package's prefix ("\Vell\Bin\System.TAV@"), as the host reports it.
TAVString SystemPath(TAVSystem* system);

// The identifier under which sets keep an item called `name`.
uint32_t NameId(const wchar* name);

// Loads an object of type T from `path` (a file or 'package@entry'). Null when the
// file is missing or its data is damaged.
template <typename T>
TAVRef<T> LoadObject(const TAVString& path)
{
    TAVRef<T> object(T::Create());
    TAVStreamHandle stream = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!object || !stream || object->LoadDataFromStream(stream.get()) < 0) return {};
    return object;
}

// What every screen of the system is drawn with: the shared palette and the two fonts of
// the system package, MGray.TFT for text and MRed.TFT for titles and focus.
struct SystemLook {
    TAVRef<TAVPalette> palette;
    TAVRef<TAVSimpleFont> textFont;
    TAVRef<TAVSimpleFont> focusFont;
    // False when something is missing or damaged (the rest is still loaded).
    bool Load(TAVSystem* system);
};

// Starts `item` on a free channel at full volume; nothing without a device or an item.
void PlaySound(TAVAudioDevice* device, TAVAudioItem* item);

}  // namespace tavkit
