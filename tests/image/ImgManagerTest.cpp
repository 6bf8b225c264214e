// Image sets: raw and RLE images under numeric identifiers, saved and loaded as one file,
// and what a short, corrupt or unreadable set does to the manager.
#include <gtest/gtest.h>

#include "RLETestSupport.h"
#include "TAVImgManager.h"

using rletest::MakeRaw;
using rletest::Pixels;
using rletest::RunWords;

namespace {

// A manager holding a raw 16-bit image under 0x1111 and an 8-bit RLE image under 0x2222.
TAVImgManager* MakeSet()
{
    TAVImgManager* set = TAVImgManager::Create();
    TAVRef<TAVRowImage> raw(MakeRaw(3, 2, 16, {1, 2, 3, 4, 5, 0xFFFF}));
    TAVRef<TAVRowImage> sprite(MakeRaw(4, 2, 8, {0, 1, 2, 0, 3, 0, 0, 4}));
    TAVRef<TAVRLEImage> rle(TAVRLEImage::Create());
    rle->AssignFrom(sprite.get(), 8, 0);
    set->AddItem(0x1111u, raw.get());
    set->AddItem(0x2222u, rle.get());
    return set;
}

std::vector<unsigned char> Saved(TAVImgManager* set)
{
    auto s = TAVOpenByteStream();
    EXPECT_EQ(set->SaveDataToStream(s.get()), 0);
    return s->Bytes();
}

int32_t WordAt(const std::vector<unsigned char>& bytes, size_t offset)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

}  // namespace

TEST(ImgManager, SetRoundTripsItemsTypesAndIdentifiers)
{
    TAVRef<TAVImgManager> set(MakeSet());
    const auto bytes = Saved(set.get());
    EXPECT_EQ(WordAt(bytes, 0), 2);       // count
    EXPECT_EQ(WordAt(bytes, 4), 1);       // first item: raw image
    EXPECT_EQ(WordAt(bytes, 8), 0x1111);  // and its identifier

    TAVRef<TAVImgManager> back(TAVImgManager::Create());
    auto s = TAVOpenByteStream(bytes);
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(size_t(s->Tell()), bytes.size());

    auto* raw = static_cast<TAVRowImage*>(back->GetItemByIdNamei(0x1111));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->subType, 1);
    EXPECT_EQ(raw->format, 16);
    EXPECT_EQ(Pixels(raw), (std::vector<uint32_t>{1, 2, 3, 4, 5, 0xFFFF}));

    auto* rle = static_cast<TAVRLEImage*>(back->GetItemByIdNamei(0x2222));
    ASSERT_NE(rle, nullptr);
    EXPECT_EQ(rle->subType, 2);
    EXPECT_EQ(RunWords(rle), RunWords(static_cast<TAVRLEImage*>(set->GetItemByIdNamei(0x2222))));
    // The manager holds the only reference to each loaded item.
    EXPECT_EQ(raw->refCount, 1);
    EXPECT_EQ(rle->refCount, 1);
}

TEST(ImgManager, LoadReturnsTheIndexOfTheFirstItemAdded)
{
    TAVRef<TAVImgManager> set(MakeSet());
    const auto bytes = Saved(set.get());

    // Into a manager that already holds one other image, in slot 0.
    TAVRef<TAVImgManager> target(TAVImgManager::Create());
    TAVRef<TAVRowImage> other(MakeRaw(1, 1, 8, {7}));
    target->AddItem(0x9999u, other.get());
    auto s = TAVOpenByteStream(bytes);
    EXPECT_EQ(target->LoadDataFromStream(s.get()), 1);
    EXPECT_EQ(target->GetItemByIndexi(2), target->GetItemByIdNamei(0x2222));

    // Loading the same set again: identifiers already present keep their items.
    TAVIoObject* kept = target->GetItemByIdNamei(0x1111);
    s->Rewind();
    EXPECT_EQ(target->LoadDataFromStream(s.get()), 1);
    EXPECT_EQ(target->GetItemByIdNamei(0x1111), kept);
    EXPECT_EQ(target->slotCount, 3);
}

TEST(ImgManager, SavingSkipsFreeSlots)
{
    TAVRef<TAVImgManager> set(MakeSet());
    set->ReleaseItem(0);
    const auto bytes = Saved(set.get());
    EXPECT_EQ(WordAt(bytes, 0), 1);
    EXPECT_EQ(WordAt(bytes, 4), 2);
    EXPECT_EQ(WordAt(bytes, 8), 0x2222);
}

// Every way a set can fail: the load returns -1 and the manager keeps exactly what it had
// before, so no half-loaded or missing item is ever handed out.
TEST(ImgManager, FailedLoadsLeaveTheManagerAsItWas)
{
    TAVRef<TAVImgManager> set(MakeSet());
    const auto good = Saved(set.get());
    // Offset of the second item's type word: after count, the raw item's type, id and data.
    auto probe = TAVOpenByteStream(good);
    probe->Seek(12, TAVStream::SEEK_FROM_START);
    TAVRef<TAVRowImage> scratch(TAVRowImage::Create());
    scratch->LoadDataFromStream(probe.get());
    const size_t secondType = size_t(probe->Tell());

    auto replaced = [&](size_t offset, int32_t value) {
        auto v = good;
        std::memcpy(v.data() + offset, &value, 4);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"empty stream", {}},
        {"count 0", replaced(0, 0)},
        {"negative count", replaced(0, -3)},
        {"count larger than the stream can hold", replaced(0, 1 << 28)},
        {"count one more than stored", replaced(0, 3)},
        {"unknown type of the first item", replaced(4, 7)},
        {"unknown type of the second item", replaced(secondType, 0)},
        {"raw image of a negative width", replaced(12, -5)},
    };
    for (size_t n = 4; n < good.size(); n += 3)
        cases.push_back({"cut short", std::vector<unsigned char>(good.begin(), good.begin() + long(n))});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAVRef<TAVImgManager> target(TAVImgManager::Create());
        TAVRef<TAVRowImage> other(MakeRaw(1, 1, 8, {7}));
        target->AddItem(0x9999u, other.get());
        auto s = TAVOpenByteStream(c.bytes);
        EXPECT_EQ(target->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(target->GetItemByIdNamei(0x9999), other.get());
        EXPECT_EQ(target->GetItemByIdNamei(0x1111), nullptr);
        EXPECT_EQ(target->GetItemByIdNamei(0x2222), nullptr);
        EXPECT_EQ(other->refCount, 2);
    }
}
