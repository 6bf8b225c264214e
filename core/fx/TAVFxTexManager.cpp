#include "TAVFxTexManager.h"

#include "ImageStreamIO.h"
#include "TAVFxTexture.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"

namespace {

// The fewest bytes one record takes: kind, identifier and an empty image's three words.
// Counts that the remaining stream cannot hold are refused before slots are made.
constexpr int MIN_RECORD_BYTES = 4 + 4 + 12;

} // namespace

TAVFxTexManager* TAVFxTexManager::Create()
{
    return new TAVFxTexManager();
}

void TAVFxTexManager::Releasei()
{
    delete this;
}

TAVFxTexture* TAVFxTexManager::GetTexture(uint32_t id)
{
    return static_cast<TAVFxTexture*>(GetItemByIdNamei(id));
}

int TAVFxTexManager::SaveDataToStream(TAVStream* s)
{
    using tavimage::WriteInt32;
    if (!WriteInt32(s, LiveItemCount())) return -1;
    for (int i = 0; i < slotCount; ++i) {
        const TAVFMSLOT& slot = slots[i];
        if (slot.useCount <= 0 || !slot.item) continue;
        if (!WriteInt32(s, KIND_TEXTURE) || !WriteInt32(s, int32_t(slot.idName)) ||
            slot.item->SaveDataToStream(s) < 0)
            return -1;
    }
    return 0;
}

int TAVFxTexManager::LoadDataFromStream(TAVStream* s)
{
    int32_t count = 0;
    {
        TAVStreamReader in(s);
        count = in.I32();
        if (!in.Ok() || count < 1 || in.Count(count, MIN_RECORD_BYTES) == 0) return -1;
    }
    ReallocSlots(count);

    int first = -1;
    for (int32_t i = 0; i < count; ++i) {
        // A reader per record: the texture reads the stream itself in between.
        TAVStreamReader in(s);
        const int32_t kind = in.I32();
        const uint32_t id = in.U32();
        if (!in.Ok() || kind != KIND_TEXTURE) return -1;
        TAVRef<TAVFxTexture> texture(TAVFxTexture::Create());
        if (texture->LoadDataFromStream(s) < 0) return -1;
        const int index = AddItem(id, texture.get());
        if (index < 0) return -1;
        if (first < 0) first = index;
    }
    return first;
}
