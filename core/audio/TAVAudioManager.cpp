#include "TAVAudioManager.h"

#include <new>

#include "TAVCDCAudioItem.h"
#include "TAVRef.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

TAVAudioManager* TAVAudioManager::Create()
{
    return new (std::nothrow) TAVAudioManager();
}

void TAVAudioManager::Releasei()
{
    delete this;
}

int TAVAudioManager::SaveDataToStream(TAVStream* s)
{
    return SaveTypedItemsToStream(s);
}

int TAVAudioManager::LoadDataFromStream(TAVStream* s)
{
    if (!s) return -1;
    TAVStreamReader in(s);
    const int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.Holds(int64_t(count) * MIN_ENTRY_BYTES)) return -1;
    ReallocSlots(slotCount + count);

    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = in.I32(), id = in.I32();
        if (!in.Ok()) return -1;
        // No other item class is known: its record cannot even be skipped.
        if (type != ITEM_TYPE_RAW) return -1;
        TAVRef<TAVCDCAudioItem> item(TAVCDCAudioItem::Create());
        if (!item || item->LoadDataFromStream(s) != 0) return -1;
        in.Resync();  // the item read its record from the stream itself
        AddItem(uint32_t(id), item.get());  // the manager takes its own reference
    }
    return 0;
}
