// TAVIoObject: the base of every reference-counted engine object that saves and loads
// itself through a TAVStream. TAVFManager: the base of the resource managers, a slot
// table mapping 32-bit name identifiers (and optionally string names) to shared items.
//
// Field order and virtual slot order are part of the module contract: game modules and
// the host are built against this header and share objects across library boundaries.
#pragma once

#include "TAVExport.h"
#include "TAVString.h"
#include "TAVTypes.h"

class TAVStream;

class TAV_API TAVIoObject {
public:
    TAVIoObject(const TAVIoObject&) = delete;
    TAVIoObject& operator=(const TAVIoObject&) = delete;

    // Slot 1: releases everything the object owns and returns it to its empty state.
    virtual void Free() = 0;
    // Slot 2: destroys and deletes the object.
    virtual void Releasei() = 0;
    // Slot 3: writes the object's own data; the base writes nothing and returns 0.
    virtual int SaveDataToStream(TAVStream* s);
    // Slot 4: reads the object's own data; the base reads nothing and returns 0.
    virtual int LoadDataFromStream(TAVStream* s);

    // Drops one reference; at zero or below the object frees its resources and deletes
    // itself. Inline so that every module runs the same protocol. Always returns 1.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    // Bare data framing: the object's data alone, in a stream opened from `path`.
    // -1 when the stream cannot be opened (LoadFromFile also reports the path through
    // the debug output).
    int SaveToFile(const TAVString& path);
    int LoadFromFile(const TAVString& path);

    // Identification header in its wide form: classId, subType, name as UTF-16 text.
    int SaveInfo(TAVStream* s);
    // Header (classId, subType, name as 8-bit text with length) followed by the data.
    int SaveObjectToStream(TAVStream* s);
    // -1 when the stored classId or subType differs from this object's (nothing past the
    // first mismatching word is read) or when the header is damaged; 0 otherwise. The
    // result of LoadDataFromStream is not passed on.
    int LoadObjectFromStream(TAVStream* s);
    // The two above on a stream opened from `path`; -1 when it cannot be opened.
    int SaveObjectToFile(const TAVString& path);
    int LoadObjectToFile(const TAVString& path);

    // No registry maps class identifiers to classes, so these return null.
    static TAVIoObject* CreateFromFile(const TAVString& path);
    static TAVIoObject* CreateFromStream(TAVStream* s);

    int32_t refCount = 1;
    int32_t subType = 0;
    uint32_t classId = 0;
    TAVString name;

protected:
    TAVIoObject() = default;
    // Declared after the four slots above so they keep their positions; only Releasei()
    // deletes an object.
    virtual ~TAVIoObject() = default;
};

// One entry of a manager's slot table. A slot with useCount <= 0 is free.
struct TAVFMSLOT {
    int32_t useCount;
    uint32_t idName;
    TAVString* strName;  // owned; null unless the manager keeps string names
    TAVIoObject* item;   // holds one reference while the slot is in use
};

class TAV_API TAVFManager : public TAVIoObject {
public:
    // Clear() and delete.
    void Free() override;
    void Releasei() override;
    // int32 N = slots holding an item, then per such slot: idName and the item's data.
    int SaveDataToStream(TAVStream* s) override;

    // Index of the slot holding `idName`; an existing slot is returned unchanged (the
    // given item gains no reference). Otherwise the first free slot, or a new one, takes
    // the item and one reference to it. -1 for a null item.
    int AddItem(uint32_t idName, TAVIoObject* item);
    // The same keyed by the identifier of `name`; the name is kept when keepStrNames is set.
    int AddItem(const TAVString& name, TAVIoObject* item);
    // Drops one use of the slot; at the last use the item and name are released and the
    // slot becomes free. Out-of-range indices are ignored.
    void ReleaseItem(int index);

    // -1 when not found.
    int GetIndexByIdName(uint32_t id);
    int GetIndexByStrName(const TAVString& name);
    // The item without adding a reference; null when not found or out of range.
    TAVIoObject* GetItemByIdNamei(uint32_t id);
    TAVIoObject* GetItemByStrNamei(const TAVString& name);
    TAVIoObject* GetItemByIndexi(int index);
    // 0 when out of range.
    uint32_t GetIdNameByIndex(int index);
    // "" when out of range or when the slot keeps no name.
    TAVString GetStrNameByIndex(int index);

    // Releases every item and name and frees the table.
    void Clear();
    // Removes free slots, keeping the order of the others (their indices change).
    void Defrag();

    int32_t keepStrNames = 0;
    int32_t slotCapacity = 0;
    int32_t slotCount = 0;
    TAVFMSLOT* slots = nullptr;

protected:
    TAVFManager() = default;
    ~TAVFManager() override;
    // Grows the table to n + n / 4 slots when slotCapacity <= n. False when the
    // allocation failed (the table is left as it was).
    bool ReallocSlots(int n);
    // Slots holding an item.
    int LiveItemCount() const;
    // The saved form of the sets whose items are of several kinds (images, sounds):
    // int32 N, then per item its subType, its idName and its data.
    int SaveTypedItemsToStream(TAVStream* s);
};
