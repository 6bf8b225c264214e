#include "TAVImgManager.h"

#include <vector>

#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {

// The fewest bytes one stored item can take: type, id, and the shortest image form (a
// raw image's three size words and a coded block's method word). Counts that the
// remaining stream cannot hold are rejected before any slot is made for them.
constexpr int MIN_ITEM_BYTES = 4 + 4 + 12 + 4;

// A new empty image of a stored type; null for a type this manager does not hold.
TAVImage* CreateImageOfType(int32_t type)
{
    if (type == TAVRowImage::SUBTYPE_RAW) return TAVRowImage::Create();
    if (type == TAVRLEImage::SUBTYPE_RLE) return TAVRLEImage::Create();
    return nullptr;
}

}  // namespace

TAVImgManager* TAVImgManager::Create()
{
    return new TAVImgManager();
}

void TAVImgManager::Releasei()
{
    delete this;
}

int TAVImgManager::SaveDataToStream(TAVStream* s)
{
    return SaveTypedItemsToStream(s);
}

int TAVImgManager::LoadDataFromStream(TAVStream* s)
{
    TAVStreamReader in(s);
    const int32_t count = in.I32();
    if (!in.Ok() || count < 1 || !in.Count(count, MIN_ITEM_BYTES)) return -1;
    ReallocSlots(count);

    std::vector<int> added;  // slots this load filled, taken back if it fails
    auto fail = [&] {
        for (int index : added) ReleaseItem(index);
        return -1;
    };

    int first = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = in.I32(), id = in.I32();
        if (!in.Ok()) return fail();
        TAVRef<TAVImage> item(CreateImageOfType(type));
        if (!item || item->LoadDataFromStream(s) < 0) return fail();
        in.Resync();  // the item read its record from the stream itself
        int index = AddItem(uint32_t(id), item.get());
        // An identifier already present keeps its item; the new one goes with `item`.
        if (index >= 0 && slots[index].item == item.get()) added.push_back(index);
        if (index < 0) return fail();
        if (first < 0) first = index;
    }
    return first;
}
