#include "TAVImgManager.h"

#include <vector>

#include "StreamBounds.h"
#include "TAVImage.h"
#include "TAVRLEImage.h"
#include "TAVStream.h"

namespace {

// The fewest bytes one stored item can take: type, id, and the shortest image form (a
// raw image's three size words and a coded block's method word). Counts that the
// remaining stream cannot hold are rejected before any slot is made for them.
constexpr int MIN_ITEM_BYTES = 4 + 4 + 12 + 4;

bool ReadWord(TAVStream* s, int32_t& v)
{
    return s->Read(&v, 1, 4) == 4;
}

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
    int32_t count = 0;
    if (!ReadWord(s, count) || count < 1) return -1;
    if (count > TAVStreamBytesLeft(s) / MIN_ITEM_BYTES) return -1;
    ReallocSlots(count);

    std::vector<int> added;  // slots this load filled, taken back if it fails
    auto fail = [&] {
        for (int index : added) ReleaseItem(index);
        return -1;
    };

    int first = -1;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0, id = 0;
        if (!ReadWord(s, type) || !ReadWord(s, id)) return fail();
        TAVImage* item = CreateImageOfType(type);
        if (!item) return fail();
        if (item->LoadDataFromStream(s) < 0) {
            item->Release();
            return fail();
        }
        int index = AddItem(uint32_t(id), item);
        // An identifier already present keeps its item; the new one is dropped below.
        if (index >= 0 && slots[index].item == item) added.push_back(index);
        item->Release();
        if (index < 0) return fail();
        if (first < 0) first = index;
    }
    return first;
}
