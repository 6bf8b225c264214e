// Feeds arbitrary bytes to the image-set loader. A rejected set must leave the manager as
// it was (here: with only the item it held before); every image of an accepted set is
// drawn, and the set saved and loaded again gives the same identifiers.
#include <cstdlib>

#include "ImageFuzzDraw.h"
#include "TAVByteStream.h"
#include "TAVImgManager.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVImgManager> set(TAVImgManager::Create());
    TAVRef<TAVRowImage> resident(TAVRowImage::Create());
    set->AddItem(0xFEEDu, resident.get());

    auto input = TAVOpenByteStream(std::vector<unsigned char>(data, data + size));
    if (set->LoadDataFromStream(input.get()) < 0) {
        for (int i = 0; i < set->slotCount; ++i)
            if (set->GetItemByIndexi(i) && set->GetItemByIndexi(i) != resident.get()) abort();
        return 0;
    }
    for (int i = 0; i < set->slotCount; ++i)
        if (auto* img = static_cast<TAVImage*>(set->GetItemByIndexi(i))) imagefuzz::DrawEverywhere(img);

    auto saved = TAVOpenByteStream();
    set->SaveDataToStream(saved.get());
    saved->Rewind();
    TAVRef<TAVImgManager> again(TAVImgManager::Create());
    if (again->LoadDataFromStream(saved.get()) < 0) abort();
    for (int i = 0; i < set->slotCount; ++i)
        if (set->GetItemByIndexi(i) && !again->GetItemByIdNamei(set->GetIdNameByIndex(i))) abort();
    return 0;
}
