/*
 * Checks that TAVAudioManager saves its occupied slots as one set and loads them back. As the
 * expected head and the damaged sets show, a set is a count word followed, for each entry, by a
 * type word (1 for an item), an identifier word and the item's own record. Loading stops at the
 * first entry it cannot read.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TAVAudioCodec.h"
#include "TAVAudioManager.h"

using namespace tavtest;

namespace {

TAVCDCAudioItem* ItemAt(TAVAudioManager* m, uint32_t id)
{
    return static_cast<TAVCDCAudioItem*>(m->GetItemByIdNamei(id));
}

}  // namespace

TEST(AudioManager, SetRoundTripsPlainAndCompressedItemsWithTheirIdentifiers)
{
    TAVRef<TAVAudioManager> m(TAVAudioManager::Create());
    auto plain = MakeCdcItem(Ramp(30), 0, 8000, 0);
    auto packed = MakeCdcItem(Sine(1200, 5000, 0.01), 1, 22050, TAVCODEC_IMA_ADPCM);
    m->AddItem(0xCAFEF00Du, plain.get());
    m->AddItem(7u, packed.get());
    m->AddItem(9u, plain.get());
    m->ReleaseItem(2);  // a free slot is not saved

    auto s = TAVOpenByteStream();
    ASSERT_EQ(m->SaveDataToStream(s.get()), 0);
    RecordBytes head;
    head.Word(2).Word(1).Word(int32_t(0xCAFEF00Du));
    ASSERT_GE(s->Bytes().size(), 12u);
    // Count 2, then the first entry's type 1 and its identifier.
    EXPECT_EQ(std::vector<unsigned char>(s->Bytes().begin(), s->Bytes().begin() + 12), head.Bytes());

    s->Rewind();
    TAVRef<TAVAudioManager> back(TAVAudioManager::Create());
    ASSERT_EQ(back->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(back->slotCount, 2);
    ASSERT_NE(ItemAt(back.get(), 0xCAFEF00Du), nullptr);
    EXPECT_EQ(ItemValues(*ItemAt(back.get(), 0xCAFEF00Du)), Ramp(30));
    EXPECT_EQ(ItemAt(back.get(), 0xCAFEF00Du)->refCount, 1) << "only the manager holds it";
    TAVCDCAudioItem* second = ItemAt(back.get(), 7u);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->codecId, TAVCODEC_IMA_ADPCM);
    // 1200 interleaved stereo values are 600 frames.
    EXPECT_EQ(second->sampleNum, 600);
    EXPECT_EQ(second->sampleRate, 22050);
    // Identifier 9 sat in the slot freed by ReleaseItem(2), so it was never saved.
    EXPECT_EQ(ItemAt(back.get(), 9u), nullptr);
}

// A set that goes wrong part way stops with -1; the items before the bad entry stay.
TEST(AudioManager, LoadStopsAtTheFirstEntryItCannotRead)
{
    auto good = SavedBytes(MakeCdcItem(Ramp(4), 0, 8000, 0).get());
    struct Case {
        const char* name;
        RecordBytes bytes;
        int result;
        int itemsKept;
    } cases[] = {
        {"unknown type", RecordBytes().Word(3).Word(1).Word(1).Raw(good).Word(2).Word(2).Raw(good).Word(1).Word(3).Raw(good), -1, 1},
        {"unknown codec", RecordBytes().Word(2).Word(1).Word(1).Raw(good).Word(1).Word(2).Word(99).Raw(good), -1, 1},
        {"truncated record", RecordBytes().Word(2).Word(1).Word(1).Raw(good).Word(1).Word(2).Word(8000).Word(0).Word(100), -1, 1},
        {"count beyond the stream", RecordBytes().Word(1000).Word(1).Word(1).Raw(good), -1, 0},
        {"negative count", RecordBytes().Word(-1).Word(1).Word(1).Raw(good), -1, 0},
        {"no count", RecordBytes(), -1, 0},
        {"empty set", RecordBytes().Word(0), 0, 0},
    };
    // Where the count is sound, the first entry is good and the bad one follows it. A count of
    // 1000 with only one entry is refused before any entry is read, so no item is kept.
    for (const Case& c : cases) {
        TAVRef<TAVAudioManager> m(TAVAudioManager::Create());
        auto s = c.bytes.Stream();
        EXPECT_EQ(m->LoadDataFromStream(s.get()), c.result) << c.name;
        int items = 0;
        for (int i = 0; i < m->slotCount; ++i) items += m->slots[i].item != nullptr;
        EXPECT_EQ(items, c.itemsKept) << c.name;
        if (c.itemsKept) {
            EXPECT_EQ(ItemValues(*ItemAt(m.get(), 1u)), Ramp(4)) << c.name;
        }
    }
}

TEST(AudioManager, ExistingIdentifierKeepsItsItem)
{
    TAVRef<TAVAudioManager> m(TAVAudioManager::Create());
    auto mine = MakeCdcItem(Ramp(3, 50), 0, 8000, 0);
    m->AddItem(1u, mine.get());
    auto s = RecordBytes().Word(1).Word(1).Word(1).Raw(SavedBytes(MakeCdcItem(Ramp(4), 0, 8000, 0).get())).Stream();
    ASSERT_EQ(m->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(m->GetItemByIdNamei(1u), mine.get());
    // Loading an identifier that is already present keeps the existing item, adds no slot and
    // still succeeds.
    EXPECT_EQ(m->slotCount, 1);
}
