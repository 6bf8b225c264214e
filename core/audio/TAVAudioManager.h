// TAVAudioManager: a numbered collection of audio items, stored and loaded as a set.
//
// Set layout: int32 count, then count entries of {int32 type: the item's sub-type word;
// int32 id: the item's identifier in the manager; the item's own record}. Type 1 (raw
// items, plain or compressed records) is the only type a set can hold.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAV_API TAVAudioManager : public TAVFManager {
public:
    // The sub-type word of the items a set holds.
    static constexpr int32_t ITEM_TYPE_RAW = 1;
    // The smallest entry: type, id and a plain record header.
    static constexpr int MIN_ENTRY_BYTES = 20;

    // Null when memory runs out.
    static TAVAudioManager* Create();

    void Releasei() override;
    // Writes every slot holding an item, in slot order. Returns 0.
    int SaveDataToStream(TAVStream* s) override;
    // Adds the set's items under their identifiers (an identifier already present keeps
    // its item). Returns 0; -1 when the count does not fit the stream or an entry has a
    // type other than 1 or a damaged record: the load stops there and the items added
    // before it stay.
    int LoadDataFromStream(TAVStream* s) override;

protected:
    TAVAudioManager() = default;
    ~TAVAudioManager() override = default;
};
