// The MOD loader: signatures, the module figures, sample headers and cell conversion.
#include <gtest/gtest.h>

#include "ModLoadSupport.h"

namespace {

using modtest::Bytes;
using modtest::Loaded;
using modtest::ModFile;

TEST(ModLoaderMOD, EverySignatureGivesItsChannelCount)
{
    const std::pair<const char*, int> cases[] = {
        {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"6CHN", 6},
        {"8CHN", 8}, {"CD81", 8}, {"OKTA", 8}, {"16CN", 16}, {"32CN", 32},
    };
    for (auto [id, channels] : cases) {
        ModFile f;
        f.signature = id;
        f.channels = channels;
        Loaded m;
        ASSERT_EQ(m.Load(f.Write()), 0) << id;
        EXPECT_EQ(m.R().channelCount, channels) << id;
        EXPECT_EQ(m.R().trackCount, channels) << id;
    }
    for (const char* id : {"    ", "M.K", "m.k.", "FLT8"}) {
        ModFile f;
        f.signature = id;
        Loaded m;
        EXPECT_EQ(m.Load(f.Write()), -1) << id;
        EXPECT_EQ(m.Log(), "No Loader Found!") << id;
    }
}

TEST(ModLoaderMOD, PatternCountCoversOrderEntriesBeyondTheSongLength)
{
    ModFile f;
    f.songLength = 6;
    for (int i = 0; i < 6; ++i) f.orders[i] = uint8_t(i);
    f.orders[100] = 9;
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    EXPECT_EQ(r.patternCount, 10);
    EXPECT_EQ(r.trackCount, 40);
    EXPECT_EQ(r.orderCount, 6);
    EXPECT_EQ(r.positions[5], 5);
    EXPECT_EQ(r.positions[100], 9);
    EXPECT_EQ(r.initialSpeed, 6);
    EXPECT_EQ(r.initialTempo, 125);
    EXPECT_EQ(r.instrumentCount, 31);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.patterns[9 * 4 + 3], 39);
    EXPECT_EQ(r.patternRows[9], 64);
    EXPECT_EQ(tavplat::ToUtf8(m.module->songName.c_str()), "Name?");
}

TEST(ModLoaderMOD, CellsBecomeInstrumentNoteAndEffect)
{
    struct Case {
        int period, instrument, effect, param;
        std::vector<uint8_t> body;
    } cases[] = {
        {428, 0, 0, 0, {TAVTRK_NOTE, 48}},
        {0, 1, 0, 0, {TAVTRK_INSTRUMENT, 0}},
        {0, 17, 0, 0, {TAVTRK_INSTRUMENT, 16}},  // high bit of the instrument in byte 0
        {1712, 2, 0xC, 0x20, {TAVTRK_INSTRUMENT, 1, TAVTRK_NOTE, 24, TAVTRK_MODEFFECTC, 0x20}},
        {1800, 0, 0, 0, {TAVTRK_NOTE, 24}},  // above the table: the first entry
        {907, 0, 0, 0, {TAVTRK_NOTE, 35}},   // between entries: the next lower period
        {906, 0, 0, 0, {TAVTRK_NOTE, 35}},
        {56, 0, 0, 0, {TAVTRK_NOTE, 83}},
        {55, 0, 0, 0, {}},  // below the table: no note
        {0, 0, 0, 0x37, {TAVTRK_MODEFFECT0, 0x37}},
        {0, 0, 0xF, 0, {TAVTRK_MODEFFECTF, 0}},
        {0, 0, 0xE, 0x62, {TAVTRK_MODEFFECTE, 0x62}},
    };
    ModFile f;
    f.channels = 8;
    f.signature = "8CHN";
    for (size_t i = 0; i < std::size(cases); ++i)
        f.Cell(0, int(i) / 8 * 3, int(i) % 8, cases[i].period, cases[i].instrument,
               cases[i].effect, cases[i].param);
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.Row(0, int(i) % 8, int(i) / 8 * 3), cases[i].body) << "case " << i;
    // The row after an empty one belongs to the same group as the other empty rows.
    EXPECT_EQ(m.Row(0, 0, 1), std::vector<uint8_t>{});
}

TEST(ModLoaderMOD, SampleHeadersBecomeSamples)
{
    ModFile f;
    f.samples[0] = {.words = 100, .finetune = 15, .volume = 70, .loopStart = 10, .loopWords = 200};
    f.samples[1] = {.words = 10, .finetune = 7, .volume = 32, .loopStart = 2, .loopWords = 1};
    f.samples[2] = {.words = 10, .finetune = 0x18, .volume = 0, .loopStart = 0, .loopWords = 2};
    Loaded m(false);
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODSAMPLE& a = m.R().instruments[0].samples[0];
    EXPECT_EQ(a.baseRate, 8280);
    EXPECT_EQ(a.volume, 64);  // volumes above 64 are not valid and are clamped
    EXPECT_EQ(a.length, 0u);  // no data in the file
    const TAVMODSAMPLE& b = m.R().instruments[1].samples[0];
    EXPECT_EQ(b.baseRate, 8757);
    EXPECT_EQ(b.volume, 32);
    EXPECT_EQ(b.flags, TAVSMP_SIGNED);  // a one-word loop does not loop
    EXPECT_EQ(m.R().instruments[2].samples[0].baseRate, 7895);  // finetune taken mod 16

    f.sampleData = Bytes(400, 0);
    Loaded full(false);
    ASSERT_EQ(full.Load(f.Write()), 0);
    const TAVMODSAMPLE& looped = full.R().instruments[0].samples[0];
    EXPECT_EQ(looped.length, 200u);
    EXPECT_EQ(looped.loopstart, 20u);
    EXPECT_EQ(looped.loopend, 200u);  // clipped to the length
    EXPECT_EQ(looped.flags, TAVSMP_SIGNED | TAVSMP_LOOP);
    EXPECT_EQ(looped.dataOffset, 0u);
    EXPECT_EQ(full.R().instruments[2].samples[0].loopend, 4u);
}

TEST(ModLoaderMOD, DamagedFilesFail)
{
    {
        ModFile f;
        f.songLength = 129;  // longer than the order table
        Loaded m;
        EXPECT_EQ(m.Load(f.Write()), -1);
    }
    {
        ModFile f;
        f.orders[0] = 3;
        f.patternsWritten = 3;  // the fourth pattern is missing
        Loaded m;
        EXPECT_EQ(m.Load(f.Write()), -1);
        EXPECT_EQ(m.R().tracks, nullptr);
    }
    {
        Bytes b = ModFile().Write();
        b.resize(1084 + 1000);  // cut inside the only pattern
        Loaded m;
        EXPECT_EQ(m.Load(b), -1);
    }
}

}  // namespace
