/*
 * Tests the engine's item manager through iotest::Manager and Payload. Each slot holds an
 * identifier, a use count and a reference to its item, plus a string name when the manager is
 * created with true. Adding an item takes a reference, and releasing a slot drops it and leaves
 * the slot free for the next add. String names become identifiers through TAVSHACode::SHA. Defrag
 * compacts the slots, and saving writes only the used slots.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TAVByteStream.h"
#include "TAVRef.h"
#include "TAVSHACode.h"
#include "TestIoObject.h"

using iotest::Manager;
using iotest::Payload;

namespace {

using ManagerPtr = TAVRef<Manager>;
using PayloadPtr = TAVRef<Payload>;

// Items owned by the test; the manager holds extra references while they are added.
struct Items {
    explicit Items(int n)
    {
        // Each payload gets the value 100 + i, which shows up in the saved words; the vector holds
        // the first reference, so refCount starts at 1.
        for (int i = 0; i < n; ++i) all.emplace_back(Payload::Create(100 + i));
    }
    Payload* operator[](int i) { return all[size_t(i)].get(); }
    std::vector<PayloadPtr> all;
};

}  // namespace

TEST(FManager, AddingAKnownIdentifierReturnsItsSlotUnchanged)
{
    ManagerPtr m(Manager::Create(false));
    Items items(2);
    EXPECT_EQ(m->AddItem(0xABCDu, items[0]), 0);
    EXPECT_EQ(m->AddItem(0xABCDu, items[1]), 0);
    // Adding a known identifier neither takes a reference to the new item nor replaces the old
    // one.
    EXPECT_EQ(items[0]->refCount, 2);
    EXPECT_EQ(items[1]->refCount, 1);
    EXPECT_EQ(m->GetItemByIdNamei(0xABCD), items[0]);
    EXPECT_EQ(m->slots[0].useCount, 1);
}

TEST(FManager, ReleasedSlotsAreReusedAndEmptyUntilThen)
{
    ManagerPtr m(Manager::Create(false));
    Items items(4);
    m->AddItem(1u, items[0]);
    m->AddItem(2u, items[1]);
    m->AddItem(3u, items[2]);
    // Releasing frees the slot: its reference is dropped and lookups by index or identifier find
    // nothing.
    m->ReleaseItem(1);
    EXPECT_EQ(items[1]->refCount, 1);
    EXPECT_EQ(m->GetItemByIndexi(1), nullptr);
    EXPECT_EQ(m->GetIdNameByIndex(1), 0u);
    EXPECT_EQ(m->GetIndexByIdName(2), -1);
    // The next add takes the free slot 1 instead of appending, so slotCount stays 3.
    EXPECT_EQ(m->AddItem(4u, items[3]), 1);
    EXPECT_EQ(m->GetItemByIndexi(1), items[3]);
    EXPECT_EQ(m->slotCount, 3);
}

TEST(FManager, ReleasingAFreeSlotOrABadIndexIsIgnored)
{
    ManagerPtr m(Manager::Create(false));
    Items items(1);
    m->AddItem(1u, items[0]);
    m->ReleaseItem(0);
    // Slot 0 is already free and the other indices are out of range; refCount staying at 1 shows
    // no reference was dropped twice.
    for (int index : {0, -1, 1, 1000}) m->ReleaseItem(index);
    EXPECT_EQ(items[0]->refCount, 1);
}

TEST(FManager, DefragMovesLaterItemsDownInOrder)
{
    ManagerPtr m(Manager::Create(false));
    Items items(3);
    for (int i = 0; i < 3; ++i) m->AddItem(uint32_t(10 + i), items[i]);
    m->ReleaseItem(0);
    // Later items move down in order, so identifier 12 moves from index 2 to index 1 and slotCount
    // shrinks to 2.
    m->Defrag();
    EXPECT_EQ(m->slotCount, 2);
    EXPECT_EQ(m->GetItemByIndexi(0), items[1]);
    EXPECT_EQ(m->GetItemByIndexi(1), items[2]);
    EXPECT_EQ(m->GetIndexByIdName(12), 1);
}

TEST(FManager, StringNamesAreHashedAndKeptOnRequest)
{
    Items items(2);
    ManagerPtr named(Manager::Create(true));
    ManagerPtr unnamed(Manager::Create(false));
    for (Manager* m : {named.get(), unnamed.get()}) {
        EXPECT_EQ(m->AddItem(TAVString(u"abc"), items[0]), 0);
        EXPECT_EQ(m->AddItem(TAVString(u"Title.rle"), items[1]), 1);
        // The identifier is H0 of the SHA-1 of the name's low bytes.
        EXPECT_EQ(m->GetIdNameByIndex(0), 0xA9993E36u);
        EXPECT_EQ(m->GetIndexByStrName(u"Title.rle"), 1);
        EXPECT_EQ(m->GetIndexByStrName(u"title.rle"), -1);  // names are case-sensitive
        EXPECT_EQ(m->GetItemByStrNamei(u"abc"), items[0]);
        EXPECT_EQ(m->GetItemByIdNamei(TAVSHACode::SHA(u"Title.rle", 9)), items[1]);
    }
    EXPECT_TRUE(named->GetStrNameByIndex(1) == u"Title.rle");
    // A manager created with false keeps no names, though lookups by name still work through the
    // hash.
    EXPECT_TRUE(unnamed->GetStrNameByIndex(1) == u"");
    // An item added by identifier in a naming manager gets an empty name.
    Items more(1);
    EXPECT_EQ(named->AddItem(77u, more[0]), 2);
    EXPECT_TRUE(named->GetStrNameByIndex(2) == u"");
}

TEST(FManager, LookupsOfUnknownNamesOrBadIndicesFindNothing)
{
    ManagerPtr m(Manager::Create(true));
    Items items(1);
    m->AddItem(5u, items[0]);
    for (int index : {-1, 1, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(m->GetItemByIndexi(index), nullptr);
        EXPECT_EQ(m->GetIdNameByIndex(index), 0u);
        EXPECT_TRUE(m->GetStrNameByIndex(index) == u"");
    }
    EXPECT_EQ(m->GetIndexByIdName(6), -1);
    EXPECT_EQ(m->GetItemByIdNamei(6), nullptr);
    EXPECT_EQ(m->GetItemByStrNamei(u"missing"), nullptr);
    // A null item is refused with -1.
    EXPECT_EQ(m->AddItem(7u, nullptr), -1);
}

TEST(FManager, IdentifierZeroIsNotConfusedWithAFreeSlot)
{
    ManagerPtr m(Manager::Create(false));
    Items items(2);
    m->AddItem(1u, items[0]);
    m->ReleaseItem(0);  // slot 0 is now free, with identifier 0
    // A free slot holds identifier 0, yet lookups skip it, so 0 can still be added as a real
    // identifier.
    EXPECT_EQ(m->GetIndexByIdName(0), -1);
    EXPECT_EQ(m->AddItem(0u, items[1]), 0);
    EXPECT_EQ(m->GetItemByIdNamei(0), items[1]);
}

TEST(FManager, SlotTableGrowsByAQuarter)
{
    ManagerPtr m(Manager::Create(false));
    Items items(9);
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        m->AddItem(uint32_t(i + 1), items[i]);
        capacities.push_back(m->slotCapacity);
    }
    // Capacity recorded after each add; the sequence pins the exact growth steps, including adds
    // that leave capacity unchanged.
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 10, 10}));
}

TEST(FManager, ClearAndReleaseDropEveryReference)
{
    Items items(3);
    ManagerPtr m(Manager::Create(true));
    for (int i = 0; i < 3; ++i) m->AddItem(uint32_t(i + 1), items[i]);
    // Clear drops every reference and frees the table, so the capacity is 0 too.
    m->Clear();
    EXPECT_EQ(m->slotCount, 0);
    EXPECT_EQ(m->slotCapacity, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->refCount, 1);

    for (int i = 0; i < 3; ++i) m->AddItem(uint32_t(i + 1), items[i]);
    // Destroying the manager also gives back its reference to every item.
    m.reset();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->refCount, 1);
}

TEST(FManager, SavesIdentifiersAndItemDataOfUsedSlots)
{
    ManagerPtr m(Manager::Create(false));
    Items items(3);
    for (int i = 0; i < 3; ++i) m->AddItem(uint32_t(0x10 + i), items[i]);
    m->ReleaseItem(1);
    auto s = TAVOpenByteStream();
    EXPECT_EQ(m->SaveDataToStream(s.get()), 0);
    std::vector<int32_t> words(s->Bytes().size() / 4);
    std::memcpy(words.data(), s->Bytes().data(), s->Bytes().size());
    // The count of used slots, then for each used slot its identifier and the payload's value; the
    // freed slot 1 is left out.
    EXPECT_EQ(words, (std::vector<int32_t>{2, 0x10, 100, 0x12, 102}));
}
