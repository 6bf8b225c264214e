/*
 * Checks 8-bit blend tables against a plain nearest-colour search. For each palette, the light
 * table and the alpha tables must match the palette's own GetNearestIndex on every entry tested.
 * RefBlend repeats the blend arithmetic entry by entry. Further tests cover table sizing, save and
 * load of the serialised form and its corrupt variants, import of a table stored after a palette,
 * and the spatial nearest-colour search against tavNearestIndex.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cmath>

#include "ImageTestSupport.h"
#include "NearestColor.h"
#include "TAVBlendTable8.h"
#include "TAVByteStream.h"
#include "TAVPalette.h"
#include "TestSupport.h"

using imgtest::MakePalette;
using imgtest::RandomColors;

namespace {

// The plain search every table entry must agree with.
int Reference(const TAVPalette* pal, int r, int g, int b)
{
    // Any tie goes to whatever index GetNearestIndex picks, so the tables must break ties the same
    // way.
    return pal->GetNearestIndex(tavRgb(r, g, b));
}

// Each channel is d*a + s*b + 0.5, with NaN taken as 0 and the result clamped to 0..255 before
// truncation. For example, d=200 and s=255 with weights 1.3 and -0.2 give 260 - 51 + 0.5 = 209.5,
// which becomes 209.
int RefBlend(int d, int s, float a, float b)
{
    float v = float(d) * a;
    v = v + float(s) * b;
    v = v + 0.5f;
    int i = std::isnan(v) ? 0 : v <= 0 ? 0 : v >= 255 ? 255 : int(v);
    return i;
}

// Palettes that stress the search: random ones, ones with many repeated entries (ties),
// a grey ramp, and a few clustered colours far from most queries.
std::vector<std::vector<uint32_t>> TestPalettes()
{
    std::vector<std::vector<uint32_t>> out = {RandomColors(1), RandomColors(2, 40), RandomColors(3, 3)};
    std::vector<uint32_t> grey;
    for (int i = 0; i < 256; ++i) grey.push_back(tavRgb(255 - i, 255 - i, 255 - i));
    out.push_back(grey);
    std::vector<uint32_t> cluster;
    // Red runs 200..207, green 10..17 and blue 90..93, so the entries differ only a little.
    for (int i = 0; i < 256; ++i) cluster.push_back(tavRgb(200 + i % 8, 10 + i / 32, 90 + (i / 8) % 4));
    out.push_back(cluster);
    return out;
}

}  // namespace

TEST(BlendTable, CreateIsEmpty)
{
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    EXPECT_EQ(t->table, nullptr);
    EXPECT_EQ(t->numRows, 0);
    ASSERT_EQ(t->SetTableSize(3), 0);
    // Each row holds 256 bytes, so row 2 starts 512 bytes in.
    EXPECT_EQ(t->GetEntry(2), t->table + 512);
    // A negative size fails with -1 and leaves the table empty, not at its old size.
    EXPECT_EQ(t->SetTableSize(-2), -1);
    EXPECT_EQ(t->table, nullptr);
    EXPECT_EQ(t->numRows, 0);
}

TEST(BlendTable, LightTableFollowsTheNearestColourRuleExactly)
{
    for (const auto& colors : TestPalettes()) {
        TAVRef<TAVPalette> pal(MakePalette(colors));
        TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
        t->BuildLightPal(pal.get());
        ASSERT_EQ(t->numRows, 256);
        int mismatches = 0;
        for (int c = 0; c < 256; ++c) {
            uint32_t rgb = colors[size_t(c)];
            for (int l = 0; l < 256; ++l) {
                // Row c, entry l, is palette colour c scaled by l/256: for l = 255, a channel of
                // 255 gives 254.
                int want = Reference(pal.get(), (tavRed(rgb) * l) >> 8, (tavGreen(rgb) * l) >> 8,
                                     (tavBlue(rgb) * l) >> 8);
                mismatches += t->GetEntry(c)[l] != want;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(BlendTable, BlendTableFollowsTheNearestColourRuleExactly)
{
    // The weights include source only (0, 1) and an out-of-range pair (1.3, -0.2) whose sums need
    // clamping.
    const float weights[][2] = {{0.5f, 0.5f}, {0.25f, 0.8f}, {0.0f, 1.0f}, {1.3f, -0.2f}};
    for (const auto& colors : TestPalettes()) {
        TAVRef<TAVPalette> pal(MakePalette(colors));
        for (const auto& w : weights) {
            TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
            t->BuildAphaTable(pal.get(), w[0], w[1]);
            ASSERT_EQ(t->numRows, 256);
            int mismatches = 0;
            // Every fourth row against the plain search keeps the test quick; the rows
            // are built independently, so a fault in the search shows in any of them.
            for (int d = 0; d < 256; d += (d == 252 ? 3 : 4))
                for (int s = 0; s < 256; ++s) {
                    uint32_t D = colors[size_t(d)], S = colors[size_t(s)];
                    int want = Reference(pal.get(), RefBlend(tavRed(D), tavRed(S), w[0], w[1]),
                                         RefBlend(tavGreen(D), tavGreen(S), w[0], w[1]),
                                         RefBlend(tavBlue(D), tavBlue(S), w[0], w[1]));
                    mismatches += t->GetEntry(d)[s] != want;
                }
            EXPECT_EQ(mismatches, 0) << "a " << w[0] << " b " << w[1];
        }
    }
}

// With weights 0 and 1 the blend is the source colour itself, so every row must give the first
// palette index with the same RGB (the top byte is ignored).
TEST(BlendTable, SourceOnlyBlendGivesTheLowestEqualIndex)
{
    std::vector<uint32_t> colors = RandomColors(7, 100);
    TAVRef<TAVPalette> pal(MakePalette(colors));
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->BuildAphaTable(pal.get(), 0.0f, 1.0f);
    for (int s = 0; s < 256; ++s) {
        int lowest = 0;
        while ((colors[size_t(lowest)] & 0xFFFFFF) != (colors[size_t(s)] & 0xFFFFFF)) ++lowest;
        for (int r : {0, 17, 255}) EXPECT_EQ(t->GetEntry(r)[s], lowest) << "row " << r << " col " << s;
    }
}

TEST(BlendTable, ShortPalettesCountMissingEntriesAsBlack)
{
    TAVRef<TAVPalette> pal(MakePalette({0xFFFFFF, 0x000000, 0x808080}));
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->BuildLightPal(pal.get());
    ASSERT_EQ(t->numRows, 256);
    // White at level 255 is (254,254,254), nearest to white at index 0. Level 0 is black, and
    // index 1 is the lowest black.
    EXPECT_EQ(t->GetEntry(0)[255], 0);  // (254, 254, 254)
    EXPECT_EQ(t->GetEntry(0)[0], 1);
    // Row 200 lies past the three given colours, so it is black, and the lowest black index is 1.
    EXPECT_EQ(t->GetEntry(200)[255], 1);
    t->BuildAphaTable(pal.get(), 0.5f, 0.5f);
    // Half of white plus half of black is 127.5 + 0.5 = 128 per channel, which is exactly the grey
    // at index 2.
    EXPECT_EQ(t->GetEntry(0)[200], 2);  // white and black mix to grey
}

TEST(BlendTable, SerialisedRoundTrip)
{
    TAVRef<TAVPalette> pal(MakePalette(RandomColors(11)));
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->BuildAphaTable(pal.get(), 0.5f, 0.5f);
    tavtest::TempDir dir;
    TAVString path(dir.U16("Gray.Tab").c_str());
    ASSERT_EQ(t->SaveToFile(path), 0);

    TAVRef<TAVBlendTable8> back(TAVBlendTable8::Create());
    ASSERT_EQ(back->LoadFromFile(path), 0);
    ASSERT_EQ(back->numRows, 256);
    // 256 rows of 256 bytes.
    EXPECT_EQ(std::memcmp(back->table, t->table, 65536), 0);
}

TEST(BlendTable, CorruptSerialisedTablesFailAndLeaveItEmpty)
{
    TAVRef<TAVPalette> pal(MakePalette(RandomColors(12)));
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->BuildLightPal(pal.get());
    auto good = TAVOpenByteStream();
    t->SaveDataToStream(good.get());
    const std::vector<unsigned char> bytes = good->Bytes();

    // The first four bytes of the serialised form are the row count.
    auto withRows = [&](int32_t rows) {
        std::vector<unsigned char> b = bytes;
        std::memcpy(b.data(), &rows, 4);
        return b;
    };
    std::vector<unsigned char> flipped = bytes;
    flipped[20] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"truncated", std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))},
        {"no end word", std::vector<unsigned char>(bytes.begin(), bytes.end() - 4)},
        {"fewer rows coded than declared", withRows(257)},
        {"more rows coded than declared", withRows(255)},
        {"negative rows", withRows(-1)},
        {"absurd rows", withRows(0x01000000)},
        {"damaged coded data", flipped},
    };
    for (const Case& c : cases) {
        auto s = TAVOpenByteStream(c.bytes);
        TAVRef<TAVBlendTable8> back(TAVBlendTable8::Create());
        // The table is sized first, so a failed load must also clear an earlier table.
        back->SetTableSize(1);
        int r = back->LoadDataFromStream(s.get());
        // A flipped byte inside LZ data may still decode to 65536 bytes: then it must
        // load whole, never partly.
        if (r == 1) {
            EXPECT_EQ(back->numRows, 256) << c.what;
            continue;
        }
        EXPECT_EQ(r, -1) << c.what;
        EXPECT_EQ(back->numRows, 0) << c.what;
        EXPECT_EQ(back->table, nullptr) << c.what;
    }
}

TEST(BlendTable, ImportPalReadsTheTableAfterThePalette)
{
    tavtest::TempDir dir;
    std::string file(1024, 'p');
    // 1024 bytes of palette, then 65536 table bytes that vary from one to the next, so any shift
    // in the offset would show.
    for (int i = 0; i < 65536; ++i) file.push_back(char(i * 7 / 256 + i));
    dir.Write("blend.pal", file);
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    ASSERT_EQ(t->ImportPAL(TAVString(dir.U16("blend.pal").c_str())), 0);
    ASSERT_EQ(t->numRows, 256);
    EXPECT_EQ(std::memcmp(t->table, file.data() + 1024, 65536), 0);

    // One byte short of a full table: the load fails and clears the table.
    dir.Write("short.pal", file.substr(0, 1024 + 65535));
    EXPECT_EQ(t->ImportPAL(TAVString(dir.U16("short.pal").c_str())), -1);
    EXPECT_EQ(t->numRows, 0);
    EXPECT_EQ(t->table, nullptr);
}

TEST(BlendTable, ImportOfAMissingFileLeavesTheTableUnchanged)
{
    tavtest::TempDir dir;
    TAVRef<TAVBlendTable8> t(TAVBlendTable8::Create());
    t->SetTableSize(1);
    t->table[5] = 42;
    // A missing file, unlike a short one, leaves the old table untouched.
    EXPECT_LT(t->ImportPAL(TAVString(dir.U16("missing.pal").c_str())), 0);
    EXPECT_EQ(t->numRows, 1);
    EXPECT_EQ(t->table[5], 42);
}

TEST(NearestColorSearch, AgreesWithThePlainSearchEverywhere)
{
    // A lattice of levels that includes both sides of cell boundaries and the cube's
    // corners, against several palettes including short ones.
    std::vector<int> levels = {15, 16, 127, 128, 255};
    // Adds 0, 7, ..., 252 to the boundary levels.
    for (int v = 0; v < 256; v += 7) levels.push_back(v);
    std::vector<std::vector<uint32_t>> palettes = TestPalettes();
    palettes.push_back({0x123456});
    palettes.push_back({0x000000, 0x000000});
    palettes.push_back({0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00});
    for (const auto& colors : palettes) {
        TAVNearestColorSearch search(colors);
        int mismatches = 0;
        for (int r : levels)
            for (int g : levels)
                for (int b : levels)
                    mismatches += search.Find(r, g, b) != tavNearestIndex(colors, tavRgb(r, g, b));
        EXPECT_EQ(mismatches, 0) << "palette of " << colors.size();
        EXPECT_EQ(search.Find(0xFFFFFF), tavNearestIndex(colors, 0xFFFFFF));
    }
    // An empty palette answers 0.
    TAVNearestColorSearch empty(std::span<const uint32_t>{});
    EXPECT_EQ(empty.Find(0x123456), 0);
}
