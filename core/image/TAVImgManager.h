// TAVImgManager: a resource manager holding raw and run-length images under numeric
// identifiers, saved and loaded as one image-set file:
//   int32 count, then per item: int32 type (the item's sub-type word: 1 raw, 2 RLE),
//   int32 id, and the item's own serialised form.
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAV_API TAVImgManager : public TAVFManager {
public:
    // A new empty manager, reference count 1.
    static TAVImgManager* Create();

    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: the occupied slots in index order; returns 0.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads an image set and adds its items. Returns the manager index of the
    // first item, or -1 for an empty set. A short or corrupt set, or an item of an unknown
    // type (whose length is not stored, so nothing after it can be read), also gives -1
    // and takes back every item this load had added: the manager is left as it was.
    int LoadDataFromStream(TAVStream* s) override;

protected:
    TAVImgManager() = default;
    ~TAVImgManager() override = default;
};
