// Textures and texture sets: the order derived from the image, the set file and what a
// short, corrupt or unreadable set does to the manager.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVFxTexManager.h"
#include "TAVFxTexture.h"
#include "TAVPixelFormat.h"
#include "TAVRef.h"


namespace {

using Bytes = std::vector<unsigned char>;

void PutWord(Bytes& b, int32_t v)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + 4);
}

int32_t WordAt(const Bytes& b, size_t offset)
{
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

// A square 8-bit texture whose texels are filled with `fill`.
TAVFxTexture* MakeTexture(int side, unsigned char fill)
{
    TAVFxTexture* t = TAVFxTexture::Create();
    EXPECT_EQ(t->Reset(side, side, TAVFMT_INDEX8), 0);
    for (int y = 0; y < side; ++y)
        std::memset(t->LockData(0, y), fill, side);
    return t;
}

Bytes SavedTexture(int side, unsigned char fill)
{
    TAVRef<TAVFxTexture> t(MakeTexture(side, fill));
    auto s = TAVOpenByteStream();
    EXPECT_EQ(t->SaveDataToStream(s.get()), 0);
    return s->Bytes();
}

// A PGM interchange stream: width, height, then one index per pixel.
Bytes Pgm(int w, int h)
{
    Bytes b;
    PutWord(b, w);
    PutWord(b, h);
    b.resize(b.size() + size_t(w) * h, 7);
    return b;
}

TEST(TextureTest, OrderFollowsThePowerOfTwoWidth)
{
    struct Case {
        int width, height, order;
    };
    const Case cases[] = {
        {4, 4, 2},     {8, 8, 3},       {16, 16, 4},  {32, 32, 5}, {64, 64, 6},
        {128, 128, 7}, {256, 256, 8},   {512, 512, 9}, {1024, 1024, 10},
        {100, 100, 0},  // not a power of two: a single texel is addressed
        {2, 2, 0},      {2048, 2048, 0}, {1, 1, 0},    {0, 0, 0},
        {64, 128, 6},  // taller than wide: the first 64 rows are the texture
        {64, 32, 0},   // too few rows for 64 x 64 texels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Loaded from the saved image form, imported from a PGM file, and made by Reset.
        TAVRef<TAVRowImage> image(TAVRowImage::Create());
        ASSERT_EQ(image->Reset(c.width, c.height, TAVFMT_INDEX8), 0);
        auto saved = TAVOpenByteStream();
        ASSERT_EQ(image->SaveDataToStream(saved.get()), 0);
        saved->Rewind();
        TAVRef<TAVFxTexture> loaded(TAVFxTexture::Create());
        EXPECT_EQ(loaded->LoadDataFromStream(saved.get()), 1);
        EXPECT_EQ(loaded->order, c.order);

        TAVRef<TAVFxTexture> imported(TAVFxTexture::Create());
        auto pgm = TAVOpenByteStream(Pgm(c.width, c.height));
        EXPECT_EQ(imported->ImportPGM(pgm.get(), 0, nullptr), 1);
        EXPECT_EQ(imported->order, c.order);

        TAVRef<TAVFxTexture> made(TAVFxTexture::Create());
        made->Reset(c.width, c.height, TAVFMT_INDEX8);
        EXPECT_EQ(made->order, c.order);
    }
}

TEST(TextureTest, FailedLoadsAndFreeClearTheOrder)
{
    const Bytes good = SavedTexture(16, 3);
    TAVRef<TAVFxTexture> t(TAVFxTexture::Create());
    auto s = TAVOpenByteStream(good);
    ASSERT_EQ(t->LoadDataFromStream(s.get()), 1);
    EXPECT_EQ(t->order, 4);
    EXPECT_EQ(*static_cast<unsigned char*>(t->LockData(15, 15)), 3);

    auto cut = TAVOpenByteStream(Bytes(good.begin(), good.end() - 1));
    EXPECT_EQ(t->LoadDataFromStream(cut.get()), -1);
    EXPECT_EQ(t->order, 0);

    ASSERT_EQ(t->Reset(32, 32, TAVFMT_INDEX8), 0);
    EXPECT_EQ(t->order, 5);
    const Bytes pgm = Pgm(8, 8);
    auto shortPgm = TAVOpenByteStream(Bytes(pgm.begin(), pgm.end() - 4));
    EXPECT_EQ(t->ImportPGM(shortPgm.get(), 0, nullptr), -1);
    EXPECT_EQ(t->order, 0);

    ASSERT_EQ(t->Reset(32, 32, TAVFMT_INDEX8), 0);
    t->Free();
    EXPECT_EQ(t->order, 0);

    // A PPM import converted to 8 bits.
    Bytes ppm;
    PutWord(ppm, 8);
    PutWord(ppm, 8);
    ppm.resize(ppm.size() + 8 * 8 * 4, 0);
    auto ppmStream = TAVOpenByteStream(ppm);
    EXPECT_EQ(t->ImportPPM(ppmStream.get(), TAVFMT_INDEX8), 1);
    EXPECT_EQ(t->order, 3);
}

// A manager with textures of sides 4, 8, 16 under 0x10, 0x20, 0x30.
TAVFxTexManager* MakeSet()
{
    TAVFxTexManager* set = TAVFxTexManager::Create();
    for (int i = 0; i < 3; ++i) {
        TAVRef<TAVFxTexture> t(MakeTexture(4 << i, static_cast<unsigned char>(i + 1)));
        EXPECT_EQ(set->AddItem(uint32_t(0x10 * (i + 1)), t.get()), i);
    }
    return set;
}

Bytes SavedSet(TAVFxTexManager* set)
{
    auto s = TAVOpenByteStream();
    EXPECT_EQ(set->SaveDataToStream(s.get()), 0);
    return s->Bytes();
}

TEST(TexManagerTest, SavingWritesOccupiedSlotsAndReloadingCompactsThem)
{
    TAVRef<TAVFxTexManager> set(MakeSet());
    set->ReleaseItem(1);  // the slot of 0x20 becomes free
    const Bytes bytes = SavedSet(set.get());
    EXPECT_EQ(WordAt(bytes, 0), 2);
    EXPECT_EQ(WordAt(bytes, 4), 1);  // kind
    EXPECT_EQ(WordAt(bytes, 8), 0x10);
    EXPECT_EQ(WordAt(bytes, 12), 4);  // the texture's own form starts with its width

    TAVRef<TAVFxTexManager> back(TAVFxTexManager::Create());
    auto s = TAVOpenByteStream(bytes);
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(size_t(s->Tell()), bytes.size());
    EXPECT_EQ(back->GetIndexByIdName(0x10), 0);
    EXPECT_EQ(back->GetIndexByIdName(0x30), 1);
    EXPECT_EQ(back->GetIndexByIdName(0x20), -1);
    TAVFxTexture* t = back->GetTexture(0x30);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->order, 4);
    EXPECT_EQ(*static_cast<unsigned char*>(t->LockData(15, 15)), 3);
    EXPECT_EQ(t->refCount, 1);  // the manager holds the only reference

    // Loading into a manager that already holds textures returns the first new slot.
    TAVRef<TAVFxTexManager> full(MakeSet());
    auto again = TAVOpenByteStream(SavedSet(full.get()));
    TAVRef<TAVFxTexManager> other(TAVFxTexManager::Create());
    TAVRef<TAVFxTexture> extra(MakeTexture(4, 9));
    other->AddItem(0x99u, extra.get());
    EXPECT_EQ(other->LoadDataFromStream(again.get()), 1);
    EXPECT_EQ(other->GetIndexByIdName(0x30), 3);
}

TEST(TexManagerTest, StopsAtEndMarksUnknownKindsAndDamage)
{
    // One good record, then whatever the case appends; N says three records.
    const Bytes texture = SavedTexture(8, 5);
    auto set = [&](int32_t n, const Bytes& tail) {
        Bytes b;
        PutWord(b, n);
        PutWord(b, 1);
        PutWord(b, 0x77);
        b.insert(b.end(), texture.begin(), texture.end());
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    auto record = [&](int32_t kind, const Bytes& body) {
        Bytes b;
        PutWord(b, kind);
        PutWord(b, 0x88);
        b.insert(b.end(), body.begin(), body.end());
        b.resize(b.size() + 64, 0);  // room, so only the record itself stops the load
        return b;
    };
    Bytes badFormat = texture;
    badFormat[8] = 99;  // the format word of the image form
    struct Case {
        const char* what;
        Bytes bytes;
        bool firstKept;
    };
    const Case cases[] = {
        {"no records", set(0, {}), false},
        {"negative count", set(-1, {}), false},
        {"more records than the stream can hold", set(100000, {}), false},
        {"end mark", set(3, record(2, texture)), true},
        {"unknown kind", set(3, record(3, texture)), true},
        {"kind 0", set(3, record(0, texture)), true},
        {"texture of an unknown pixel format", set(3, record(1, badFormat)), true},
        {"stream ends after the first record", set(3, Bytes(60, 0)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAVRef<TAVFxTexManager> m(TAVFxTexManager::Create());
        auto s = TAVOpenByteStream(c.bytes);
        EXPECT_EQ(m->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(m->GetTexture(0x88), nullptr);
        TAVFxTexture* first = m->GetTexture(0x77);
        EXPECT_EQ(first != nullptr, c.firstKept);
        if (first) {
            EXPECT_EQ(first->order, 3);
        }
    }
}

} // namespace
