/*
 * Tests TAVPalette: creation with 256 entries, nearest-colour lookup, conversion to 16-bit word
 * palettes, fades towards black or white and between two palettes, the 1024-byte PAL file and the
 * count-prefixed serialised form. The fades and word conversions use only the low 24 bits of an
 * entry, while the serialised form keeps all 32. Loads that read bad data return -1 and leave the
 * palette with no entries and null colors. Paths that cannot be opened leave the palette
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageTestSupport.h"
#include "TAVByteStream.h"
#include "TAVPalette.h"
#include "TestSupport.h"

using imgtest::MakePalette;

TEST(Palette, CreateHas256Entries)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    EXPECT_EQ(pal->numColors, 256);
    EXPECT_NE(pal->colors, nullptr);
    EXPECT_EQ(pal->classId, 0u);
    EXPECT_EQ(pal->subType, 0);
}

TEST(Palette, NearestIndexTiesGoToTheLowestIndex)
{
    std::vector<uint32_t> colors(10, 0x000000);
    colors[3] = 0x123456;
    colors[7] = 0x123456;
    colors[5] = 0x123457;
    TAVRef<TAVPalette> pal(MakePalette(colors));
    // Entries 3 and 7 are equal, and the tie goes to the lower index.
    EXPECT_EQ(pal->GetNearestIndex(0x123456), 3);
    // Bits 24-31 take no part in the distance.
    EXPECT_EQ(pal->GetNearestIndex(0xFF123456), 3);
    // 0x123458 is one blue step from entry 5 and two from entries 3 and 7, so entry 5 wins.
    EXPECT_EQ(pal->GetNearestIndex(0x123458), 5);
    // Every zero entry is equally near, so the lowest index, 0, wins.
    EXPECT_EQ(pal->GetNearestIndex(0x000001), 0);
}

TEST(Palette, NearestIndexOfTinyPalettesIsZero)
{
    TAVRef<TAVPalette> one(MakePalette({0x808080}));
    EXPECT_EQ(one->GetNearestIndex(0xFFFFFF), 0);
    TAVRef<TAVPalette> none(MakePalette({}));
    // An empty palette also returns 0, an index with no entry behind it.
    EXPECT_EQ(none->GetNearestIndex(0xFFFFFF), 0);
}

TEST(Palette, WordPalettes)
{
    // The third entry's top byte is ignored: 0x345678 in 16 bits is (0x34>>3)<<11 | (0x56>>2)<<5 |
    // 0x78>>3 = 0x3000 | 0x2A0 | 0xF = 0x32AF. 0xF8FCF8 has every kept bit set, so it becomes all
    // ones in each format.
    TAVRef<TAVPalette> pal(MakePalette({0xFFFFFF, 0x000000, 0x12345678, 0xF8FCF8}));
    struct Case {
        int format;
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {16, {0xFFFF, 0x0000, 0x32AF, 0xFFFF}},
        {15, {0x7FFF, 0x0000, 0x194F, 0x7FFF}},
        {12, {0x0FFF, 0x0000, 0x0357, 0x0FFF}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out(4, 0xAAAA);
        pal->MakeWordPalette(out.data(), c.format);
        EXPECT_EQ(out, c.words) << "format " << c.format;
        std::vector<uint32_t> dw(4, 0xAAAAAAAA);
        // The DW form writes the same values widened to 32-bit words.
        pal->MakeWordPaletteDW(dw.data(), c.format);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dw[i], c.words[i]) << "format " << c.format;
    }
    // Formats other than 16, 15 and 12 write nothing, so the 0xAAAA fill stays.
    for (int format : {8, 32, 0}) {
        std::vector<uint16_t> out(4, 0xAAAA);
        pal->MakeWordPalette(out.data(), format);
        EXPECT_EQ(out, std::vector<uint16_t>(4, 0xAAAA)) << "format " << format;
    }
}

TEST(Palette, FadeTowardsBlackAndWhite)
{
    TAVRef<TAVPalette> src(MakePalette({0xFF102030, 0x00FFFFFF, 0x00000000}));
    TAVRef<TAVPalette> out(TAVPalette::Create());

    // A step of 256 copies the source without its top byte. The last argument picks the target, 1
    // for black and 0 for white, which step 0 reaches exactly.
    out->FadeFromPalette(src.get(), 256, 1);
    EXPECT_EQ(std::vector<uint32_t>(out->colors, out->colors + 3),
              (std::vector<uint32_t>{0x102030, 0xFFFFFF, 0x000000}));
    out->FadeFromPalette(src.get(), 256, 0);
    EXPECT_EQ(std::vector<uint32_t>(out->colors, out->colors + 3),
              (std::vector<uint32_t>{0x102030, 0xFFFFFF, 0x000000}));
    out->FadeFromPalette(src.get(), 0, 1);
    EXPECT_EQ(std::vector<uint32_t>(out->colors, out->colors + 3), std::vector<uint32_t>(3, 0));
    out->FadeFromPalette(src.get(), 0, 0);
    EXPECT_EQ(std::vector<uint32_t>(out->colors, out->colors + 3), std::vector<uint32_t>(3, 0xFFFFFF));

    // Towards black at 128, each channel is halved: 0x10, 0x20 and 0x30 become 0x08, 0x10 and
    // 0x18.
    out->FadeFromPalette(src.get(), 128, 1);
    EXPECT_EQ(out->colors[0], 0x081018u);
    // Towards white: 0x10 + ((0xEF * 128) >> 8) = 0x10 + 0x77.
    out->FadeFromPalette(src.get(), 128, 0);
    EXPECT_EQ(out->colors[0], 0x878F97u);
    // The output takes the source's size of 3, although it was created with 256 entries.
    EXPECT_EQ(out->numColors, 3);
}

TEST(Palette, FadeOfItselfWorksInPlace)
{
    TAVRef<TAVPalette> pal(MakePalette({0x804020, 0x102030}));
    // Source and destination are the same object; each entry is computed only from itself, so
    // 0x804020 becomes 0x402010.
    pal->FadeFromPalette(pal.get(), 128, 1);
    EXPECT_EQ(pal->colors[0], 0x402010u);
    EXPECT_EQ(pal->colors[1], 0x081018u);
}

TEST(Palette, CrossFadeClampsItsStep)
{
    TAVRef<TAVPalette> from(MakePalette({0xFF000000, 0x00FF8000}));
    TAVRef<TAVPalette> to(MakePalette({0x00FFFFFF, 0x000080FF}));
    TAVRef<TAVPalette> out(TAVPalette::Create());
    // The step is clamped to 0-256: a step of 300 gives the target palette exactly, a step of -5
    // gives the source, and the top bytes are dropped either way.
    out->FadeFromPalette(from.get(), to.get(), 300);
    EXPECT_EQ(out->colors[0], 0xFFFFFFu);
    EXPECT_EQ(out->colors[1], 0x0080FFu);
    out->FadeFromPalette(from.get(), to.get(), -5);
    EXPECT_EQ(out->colors[0], 0x000000u);
    EXPECT_EQ(out->colors[1], 0xFF8000u);
    out->FadeFromPalette(from.get(), to.get(), 128);
    // Each channel is 0 + (0xFF * 128 >> 8) = 0x7F.
    EXPECT_EQ(out->colors[0], 0x7F7F7Fu);
    // Signed arithmetic shift: 0xFF + ((0 - 0xFF) * 128 >> 8) = 0xFF - 0x80.
    EXPECT_EQ(out->colors[1], 0x7F807Fu);
    EXPECT_EQ(out->numColors, 2);
}

TEST(Palette, CrossFadeOfDifferentSizesChangesNothing)
{
    TAVRef<TAVPalette> from(MakePalette({1, 2, 3}));
    TAVRef<TAVPalette> to(MakePalette({4, 5}));
    TAVRef<TAVPalette> out(MakePalette({7}));
    // The sizes 3 and 2 differ, so the output keeps its single entry.
    out->FadeFromPalette(from.get(), to.get(), 100);
    EXPECT_EQ(out->numColors, 1);
    EXPECT_EQ(out->colors[0], 7u);
}

TEST(Palette, PalFileRoundTrip)
{
    tavtest::TempDir dir;
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    // Entry i is i * 0x01020304, so entry 1 is 0x01020304, with its top byte set as well.
    for (int i = 0; i < 256; ++i) pal->colors[i] = uint32_t(i) * 0x01020304u;
    ASSERT_EQ(pal->ExportPAL(TAVString(dir.U16("a.pal").c_str())), 0);
    std::string bytes = dir.Read("a.pal");
    ASSERT_EQ(bytes.size(), 1024u);
    // Entry 1 is stored as its little-endian word: blue, green, red, fourth byte.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x04\x03\x02\x01", 4));

    // The import resizes an empty palette to 256 entries.
    TAVRef<TAVPalette> back(MakePalette({}));
    ASSERT_EQ(back->ImportPAL(TAVString(dir.U16("a.pal").c_str())), 0);
    ASSERT_EQ(back->numColors, 256);
    EXPECT_EQ(std::vector<uint32_t>(back->colors, back->colors + 256),
              std::vector<uint32_t>(pal->colors, pal->colors + 256));
}

TEST(Palette, ExportOfAnotherSizeWritesAnEmptyFile)
{
    tavtest::TempDir dir;
    TAVRef<TAVPalette> pal(MakePalette(std::vector<uint32_t>(16, 0x123456)));
    // A 16-entry palette fails with -1, but the file has already been created and left empty.
    EXPECT_EQ(pal->ExportPAL(TAVString(dir.U16("small.pal").c_str())), -1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("small.pal")));
    EXPECT_EQ(dir.Read("small.pal").size(), 0u);
}

TEST(Palette, ShortPalFileFailsAndLeavesThePaletteEmpty)
{
    // 1023 bytes, one short of the 1024 a full PAL file takes.
    auto s = TAVOpenByteStream(std::vector<unsigned char>(1023, 0x11));
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    EXPECT_EQ(pal->ImportPAL(s.get()), -1);
    EXPECT_EQ(pal->numColors, 0);
    EXPECT_EQ(pal->colors, nullptr);
}

TEST(Palette, MissingFilesLeaveThePaletteUnchanged)
{
    tavtest::TempDir dir;
    TAVRef<TAVPalette> pal(MakePalette({0xABCDEF}));
    EXPECT_LT(pal->ImportPAL(TAVString(dir.U16("missing.pal").c_str())), 0);
    EXPECT_LT(pal->ExportPAL(TAVString(dir.U16("no/such/folder/x.pal").c_str())), 0);
    ASSERT_EQ(pal->numColors, 1);
    EXPECT_EQ(pal->colors[0], 0xABCDEFu);
}

TEST(Palette, SerialisedRoundTripKeepsAllBits)
{
    TAVRef<TAVPalette> pal(MakePalette({0xFF000001, 0x80FFFFFF, 0x00123456}));
    auto s = TAVOpenByteStream();
    // Success returns 1 here, not 0: one count word plus three colour words.
    EXPECT_EQ(pal->SaveDataToStream(s.get()), 1);
    EXPECT_EQ(s->Bytes().size(), 4u + 12u);
    s->Rewind();
    TAVRef<TAVPalette> back(TAVPalette::Create());
    EXPECT_EQ(back->LoadDataFromStream(s.get()), 1);
    ASSERT_EQ(back->numColors, 3);
    EXPECT_EQ(back->colors[0], 0xFF000001u);
    EXPECT_EQ(back->colors[1], 0x80FFFFFFu);
    EXPECT_EQ(back->colors[2], 0x00123456u);
}

TEST(Palette, BadSerialisedPalettesFailAndLeaveItEmpty)
{
    struct Case {
        const char* what;
        std::vector<int32_t> words;
    };
    // "count beyond the stream" claims 3 entries but carries only 2 words.
    const Case cases[] = {
        {"no count", {}},
        {"negative count", {-1}},
        {"count beyond the stream", {3, 1, 2}},
        {"absurd count", {0x7FFFFFFF, 1}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.words.size() * 4);
        if (!bytes.empty()) std::memcpy(bytes.data(), c.words.data(), bytes.size());
        auto s = TAVOpenByteStream(bytes);
        TAVRef<TAVPalette> pal(TAVPalette::Create());
        EXPECT_EQ(pal->LoadDataFromStream(s.get()), -1) << c.what;
        EXPECT_EQ(pal->numColors, 0) << c.what;
        EXPECT_EQ(pal->colors, nullptr) << c.what;
    }
}

TEST(Palette, ReallocRefusesBadCounts)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    // A refused count still empties the palette, even a fresh 256-entry one: the count becomes 0
    // and colors becomes null.
    EXPECT_EQ(pal->Realloc(-1), -1);
    EXPECT_EQ(pal->numColors, 0);
    // The first count above MAX_ENTRIES is refused as well, while a count of 3 succeeds
    // afterwards.
    EXPECT_EQ(pal->Realloc(TAVPalette::MAX_ENTRIES + 1), -1);
    EXPECT_EQ(pal->colors, nullptr);
    EXPECT_EQ(pal->Realloc(3), 0);
    EXPECT_EQ(pal->numColors, 3);
}
