/*
 * Keeps the manager's slot table, where each item sits under a 32-bit identifier (the SHA of its
 * name for string keys) together with a use count and one reference to the item. AddItem first
 * returns a slot that already holds the identifier, then reuses the first free slot, and only then
 * grows the table through ReallocSlots. ReleaseItem counts uses down and, at the last one,
 * releases the item and any kept name and zeroes the slot. Lookups scan in-use slots linearly,
 * Clear releases everything and frees the table, and the save methods write only slots that hold
 * an item.
 */
#include "TAVIoObject.h"

#include "TAVSHACode.h"
#include "TAVStream.h"

namespace {

// Largest table ReallocSlots will allocate: keeps the byte size inside an int.
constexpr int MAX_SLOTS = (1 << 30) / int(sizeof(TAVFMSLOT));

uint32_t IdOf(const TAVString& name)
{
    return TAVSHACode::SHA(name.c_str(), name.Length());
}

bool InUse(const TAVFMSLOT& slot)
{
    return slot.useCount > 0;
}

}  // namespace

TAVFManager::~TAVFManager()
{
    Clear();
}

void TAVFManager::Free()
{
    Clear();
}

void TAVFManager::Releasei()
{
    delete this;
}

bool TAVFManager::ReallocSlots(int n)
{
    // A table already larger than n needs nothing: with slotCapacity 10, n = 9 returns at once
    // while n = 10 grows.
    if (slotCapacity > n) return true;
    // A quarter of headroom, so n = 8 allocates 10 slots.
    int grown = n + n / 4;
    if (n < 0 || grown > MAX_SLOTS) return false;
    // slots and slotCapacity are assigned only after a non-null result, so a failed call leaves
    // both fields as they were.
    void* table = TAVMem::Realloc(slots, grown * int(sizeof(TAVFMSLOT)));
    if (!table) return false;
    slots = static_cast<TAVFMSLOT*>(table);
    slotCapacity = grown;
    return true;
}

int TAVFManager::AddItem(uint32_t idName, TAVIoObject* item)
{
    if (!item) return -1;
    int existing = GetIndexByIdName(idName);
    if (existing >= 0) return existing;

    // Free slots are reused before the table grows.
    int index = 0;
    while (index < slotCount && InUse(slots[index])) ++index;
    if (index == slotCount) {
        if (!ReallocSlots(slotCount + 1)) return -1;
        // slotCount rises only after the growth succeeded, so a failure adds no slot.
        ++slotCount;
    }
    TAVFMSLOT& slot = slots[index];
    slot.useCount = 1;
    slot.idName = idName;
    // Created empty; the name overload of AddItem fills it in.
    slot.strName = keepStrNames ? TAVString::Create() : nullptr;
    slot.item = item;
    // This reference belongs to the slot and is dropped by ReleaseItem or Clear.
    ++item->refCount;
    return index;
}

int TAVFManager::AddItem(const TAVString& name, TAVIoObject* item)
{
    uint32_t id = IdOf(name);
    int existing = GetIndexByIdName(id);
    // Returning early leaves the name already stored in an existing slot untouched.
    if (existing >= 0) return existing;
    int index = AddItem(id, item);
    if (index >= 0 && slots[index].strName) *slots[index].strName = name;
    return index;
}

void TAVFManager::ReleaseItem(int index)
{
    if (index < 0 || index >= slotCount || !InUse(slots[index])) return;
    TAVFMSLOT& slot = slots[index];
    // Other uses remain, so the slot keeps its item.
    if (--slot.useCount >= 1) return;
    TAVIoObject* item = slot.item;
    TAVString* strName = slot.strName;
    // The slot is zeroed before the releases, which may delete the item, so it never points at a
    // released object.
    slot = TAVFMSLOT{0, 0, nullptr, nullptr};
    if (item) item->Release();
    if (strName) strName->Release();
}

int TAVFManager::GetIndexByIdName(uint32_t id)
{
    // Free slots are skipped: their cleared identifier 0 must not match a real one.
    for (int i = 0; i < slotCount; ++i) {
        if (InUse(slots[i]) && slots[i].idName == id) return i;
    }
    return -1;
}

int TAVFManager::GetIndexByStrName(const TAVString& name)
{
    return GetIndexByIdName(IdOf(name));
}

TAVIoObject* TAVFManager::GetItemByIdNamei(uint32_t id)
{
    return GetItemByIndexi(GetIndexByIdName(id));
}

TAVIoObject* TAVFManager::GetItemByStrNamei(const TAVString& name)
{
    return GetItemByIndexi(GetIndexByStrName(name));
}

TAVIoObject* TAVFManager::GetItemByIndexi(int index)
{
    // A free slot is not rejected here, but its item is null, so null comes back.
    if (index < 0 || index >= slotCount) return nullptr;
    return slots[index].item;
}

uint32_t TAVFManager::GetIdNameByIndex(int index)
{
    if (index < 0 || index >= slotCount) return 0;
    return slots[index].idName;
}

TAVString TAVFManager::GetStrNameByIndex(int index)
{
    if (index < 0 || index >= slotCount || !slots[index].strName) return TAVString();
    return *slots[index].strName;
}

void TAVFManager::Clear()
{
    for (int i = 0; i < slotCount; ++i) {
        // Free slots hold null pointers, so only items of live slots are released.
        if (slots[i].item) slots[i].item->Release();
        if (slots[i].strName) slots[i].strName->Release();
    }
    TAVMem::Free(slots);
    slots = nullptr;
    slotCount = 0;
    slotCapacity = 0;
}

void TAVFManager::Defrag()
{
    int kept = 0;
    for (int i = 0; i < slotCount; ++i) {
        // Live slots move forward in order; kept never passes i, so no live slot is overwritten
        // before it is copied.
        if (InUse(slots[i])) slots[kept++] = slots[i];
    }
    slotCount = kept;
}

int TAVFManager::LiveItemCount() const
{
    int live = 0;
    for (int i = 0; i < slotCount; ++i)
        if (slots[i].item) ++live;
    return live;
}

int TAVFManager::SaveDataToStream(TAVStream* s)
{
    if (!s) return -1;
    // The count comes first so a reader knows how many records follow; it matches the slots
    // written below.
    s->WriteInt(LiveItemCount());
    for (int i = 0; i < slotCount; ++i) {
        if (!slots[i].item) continue;
        s->WriteInt(int(slots[i].idName));
        slots[i].item->SaveDataToStream(s);
    }
    return 0;
}

int TAVFManager::SaveTypedItemsToStream(TAVStream* s)
{
    if (!s) return -1;
    s->WriteInt(LiveItemCount());
    for (int i = 0; i < slotCount; ++i) {
        TAVIoObject* item = slots[i].item;
        if (!item) continue;
        // subType precedes idName so that a loader can pick the kind of item before reading its
        // data.
        s->WriteInt(item->subType);
        s->WriteInt(int(slots[i].idName));
        item->SaveDataToStream(s);
    }
    return 0;
}
