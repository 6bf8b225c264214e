#include "TAVAudioManager.h"

#include <new>

#include "AudioRecordReader.h"
#include "TAVCDCAudioItem.h"
#include "TAVStream.h"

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
    AudioRecordReader in(s);
    int32_t count;
    if (!in.ReadInt(count) || count < 0 || count > in.BytesLeft() / MIN_ENTRY_BYTES) return -1;
    ReallocSlots(slotCount + count);

    for (int32_t i = 0; i < count; ++i) {
        int32_t type, id;
        if (!in.ReadInt(type) || !in.ReadInt(id)) return -1;
        // No other item class is known: its record cannot even be skipped.
        if (type != ITEM_TYPE_RAW) return -1;
        TAVCDCAudioItem* item = TAVCDCAudioItem::Create();
        if (!item) return -1;
        if (item->LoadDataFromStream(s) != 0) {
            item->Release();
            return -1;
        }
        AddItem(uint32_t(id), item);
        item->Release();  // the manager holds its own reference
    }
    return 0;
}
