// The S3M loader: channel mapping, order list, instruments, packed patterns and the
// conversion of every command.
#include <gtest/gtest.h>

#include "ModLoadSupport.h"

namespace {

using modtest::Bytes;
using modtest::Loaded;
using modtest::S3mCell;
using modtest::S3mFile;

TEST(ModLoaderS3M, UsedChannelSettingsBecomeConsecutiveChannelsInSettingOrder)
{
    // Channel settings below 8 get panning 48 and setting 8 gets 192 here, and 255 marks a channel
    // as unused. Used channels are ordered by their setting value: file channel 1 (setting 0),
    // then file channel 3 (setting 1), then file channel 0 (setting 8).
    S3mFile f;
    f.settings.fill(255);
    f.settings[0] = 8;
    f.settings[1] = 0;
    f.settings[2] = 255;
    f.settings[3] = 1;
    // Each note byte holds the octave in its high nibble and the semitone in its low nibble,
    // giving octave × 12 + semitone: 0x41 is 49. Instrument 1 in the file is instrument 0 in the
    // module.
    f.patterns[0] = {{.row = 0, .channel = 0, .note = 0x40, .instrument = 1},
                     {.row = 0, .channel = 1, .note = 0x41, .instrument = 1},
                     {.row = 0, .channel = 2, .note = 0x42, .instrument = 1},  // unused
                     {.row = 0, .channel = 3, .note = 0x43, .instrument = 1}};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    ASSERT_EQ(r.channelCount, 3);
    // One pattern with three used channels gives three tracks.
    EXPECT_EQ(r.trackCount, 3);
    auto note = [&](int ch) { return m.Row(0, ch, 0); };
    EXPECT_EQ(note(0), (std::vector<uint8_t>{TAVTRK_INSTRUMENT, 0, TAVTRK_NOTE, 49}));  // file 1
    EXPECT_EQ(note(1), (std::vector<uint8_t>{TAVTRK_INSTRUMENT, 0, TAVTRK_NOTE, 51}));  // file 3
    EXPECT_EQ(note(2), (std::vector<uint8_t>{TAVTRK_INSTRUMENT, 0, TAVTRK_NOTE, 48}));  // file 0
    EXPECT_EQ(r.panning[0], 48);
    EXPECT_EQ(r.panning[1], 48);
    EXPECT_EQ(r.panning[2], 192);
    // Channels past the module's keep the default alternation.
    EXPECT_EQ(r.panning[3], 0);
}

TEST(ModLoaderS3M, OrderMarkersAreLeftOutAndHeaderFiguresTaken)
{
    S3mFile f;
    // 254 and 255 are order markers and are left out. The three entries that remain are positions
    // 0 to 2, and any later position reads 0.
    f.orders = {0, 254, 1, 255, 2};
    f.patterns.resize(3);
    f.speed = 4;
    f.tempo = 150;
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    EXPECT_EQ(r.orderCount, 3);
    EXPECT_EQ((std::vector<int>{r.positions[0], r.positions[1], r.positions[2], r.positions[3]}),
              (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(r.patternCount, 3);
    // Three patterns times four channels: the S3mFile defaults give four used channels.
    EXPECT_EQ(r.trackCount, 12);
    EXPECT_EQ(r.initialSpeed, 4);
    EXPECT_EQ(r.initialTempo, 150);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(tavplat::ToUtf8(m.module->songName.c_str()), "s3m song");
    EXPECT_EQ(m.Log(), "Loader Found!\nTrack Init Success!\nLoader Execute Success!\n");
}

TEST(ModLoaderS3M, DefaultPanningBytesSetTheChannelsThatAskForIt)
{
    S3mFile f;
    // A default pan byte of 252 makes the loader read the pan bytes. A pan byte with 0x20 set
    // gives its low nibble × 16: 3 gives 48, 15 gives 240.
    f.defaultPan = 252;
    f.pans[0] = 0x20 | 3;
    f.pans[1] = 0x0F;  // without bit 0x20 the channel keeps its setting's panning
    f.pans[2] = 0x20 | 15;
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    EXPECT_EQ(m.R().panning[0], 48);
    EXPECT_EQ(m.R().panning[1], 48);
    EXPECT_EQ(m.R().panning[2], 240);
}

TEST(ModLoaderS3M, InstrumentsBecomeOneSampleEach)
{
    S3mFile f;
    // Format 1 keeps sample bytes as signed; format 2 marks them as unsigned.
    f.sampleFormat = 1;
    f.instruments = {
        {.length = 4, .loopBegin = 1, .loopEnd = 3, .volume = 40, .flags = 1, .c2spd = 0x12345,
         .data = {1, 2, 3, 4}},
        {.length = 2, .volume = 99, .flags = 4, .data = {0, 1, 0, 2}},
        {.length = 8, .id = "SCRI", .data = {}},  // not a sampled instrument
    };
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    ASSERT_EQ(r.instrumentCount, 3);
    const TAVMODSAMPLE& a = r.instruments[0].samples[0];
    EXPECT_EQ(r.instruments[0].sampleCount, 1);
    // Only the low 16 bits of c2spd are kept: 0x12345 becomes 0x2345.
    EXPECT_EQ(a.baseRate, 0x2345);
    EXPECT_EQ(a.length, 4u);
    EXPECT_EQ(a.loopstart, 1u);
    EXPECT_EQ(a.loopend, 3u);
    EXPECT_EQ(a.volume, 40);
    // Flag 1 is the loop bit and flag 4 the 16-bit bit, and both are turned into TAVSMP flags.
    EXPECT_EQ(a.flags, TAVSMP_LOOP | TAVSMP_SIGNED);
    EXPECT_EQ(a.dataOffset % 16, 0u);
    EXPECT_EQ(m.store.Slot(a.handle)[2], 3);
    const TAVMODSAMPLE& b = r.instruments[1].samples[0];
    EXPECT_EQ(b.flags, TAVSMP_16BIT | TAVSMP_SIGNED);
    // The file volume of 99 is held to 64.
    EXPECT_EQ(b.volume, 64);
    EXPECT_EQ(m.store.Slot(b.handle)[1], 2);  // the high bytes of the 16-bit values
    EXPECT_EQ(r.instruments[2].samples[0].length, 0u);
    EXPECT_EQ(r.instruments[2].samples[0].handle, -1);

    f.sampleFormat = 2;  // unsigned samples
    Loaded u;
    ASSERT_EQ(u.Load(f.Write()), 0);
    EXPECT_EQ(u.R().instruments[0].samples[0].flags, TAVSMP_LOOP);
    // The unsigned byte 1 is stored as 0x81 once its top bit is flipped to make it signed.
    EXPECT_EQ(u.store.Slot(u.R().instruments[0].samples[0].handle)[0], int8_t(0x81));
}

TEST(ModLoaderS3M, CellsConvertInstrumentNoteVolumeThenCommand)
{
    struct Case {
        S3mCell cell;
        std::vector<uint8_t> body;
    } cases[] = {
        {{.note = 0x45, .instrument = 3}, {TAVTRK_INSTRUMENT, 2, TAVTRK_NOTE, 53}},
        {{.note = 0x00, .instrument = 0}, {TAVTRK_NOTE, 0}},
        {{.note = 254, .instrument = 0}, {TAVTRK_MODEFFECTC, 0}},  // note cut
        {{.note = 255, .instrument = 2}, {TAVTRK_INSTRUMENT, 1}},
        {{.volume = 30}, {TAVTRK_MODEFFECTC, 30}},
        {{.volume = 0}, {TAVTRK_MODEFFECTC, 0}},
        {{.note = 0x31, .instrument = 1, .volume = 10, .command = 1, .info = 3},
         {TAVTRK_INSTRUMENT, 0, TAVTRK_NOTE, 37, TAVTRK_MODEFFECTC, 10, TAVTRK_S3MSPEED, 3}},
    };
    S3mFile f;
    for (size_t i = 0; i < std::size(cases); ++i) {
        S3mCell c = cases[i].cell;
        // Each case gets its own row, at an even row number.
        c.row = int(i) * 2;
        f.patterns[0].push_back(c);
    }
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.Row(0, 0, int(i) * 2), cases[i].body) << "case " << i;
}

TEST(ModLoaderS3M, EveryCommandHasItsConversion)
{
    struct Case {
        int command, info;
        std::vector<uint8_t> body;
    } cases[] = {
        {1, 0x06, {TAVTRK_S3MSPEED, 0x06}},
        {2, 0x05, {TAVTRK_MODEFFECTB, 0x05}},
        {3, 0x16, {TAVTRK_MODEFFECTD, 0x16}},
        {4, 0x0F, {TAVTRK_S3MVOLSLIDE, 0x0F}},
        {5, 0xF2, {TAVTRK_S3MSLIDEDOWN, 0xF2}},
        {6, 0xE3, {TAVTRK_S3MSLIDEUP, 0xE3}},
        {7, 0x20, {TAVTRK_MODEFFECT3, 0x20}},
        {8, 0x44, {TAVTRK_MODEFFECT4, 0x44}},
        {9, 0x21, {TAVTRK_S3MTREMOR, 0x21}},
        {10, 0x37, {TAVTRK_MODEFFECT0, 0x37}},
        {11, 0x02, {TAVTRK_MODEFFECT4, 0, TAVTRK_S3MVOLSLIDE, 0x02}},
        {12, 0x20, {TAVTRK_MODEFFECT3, 0, TAVTRK_S3MVOLSLIDE, 0x20}},
        {13, 0x10, {}},  // M: not played
        {15, 0x08, {TAVTRK_MODEFFECT9, 0x08}},
        {17, 0x13, {TAVTRK_S3MRETRIG, 0x13}},
        {18, 0x44, {TAVTRK_MODEFFECT7, 0x44}},
        {19, 0x01, {TAVTRK_MODEFFECTE, 0x01}},
        {19, 0x12, {TAVTRK_MODEFFECTE, 0x32}},
        {19, 0x23, {TAVTRK_MODEFFECTE, 0x53}},
        {19, 0x31, {TAVTRK_MODEFFECTE, 0x41}},
        {19, 0x42, {TAVTRK_MODEFFECTE, 0x72}},
        {19, 0x8F, {TAVTRK_MODEFFECTE, 0x8F}},
        {19, 0xB3, {TAVTRK_MODEFFECTE, 0x63}},
        {19, 0xC2, {TAVTRK_MODEFFECTE, 0xC2}},
        {19, 0xD1, {TAVTRK_MODEFFECTE, 0xD1}},
        {19, 0xE4, {TAVTRK_MODEFFECTE, 0xE4}},
        {19, 0x51, {}},
        {19, 0xA1, {}},
        {19, 0xF0, {}},
        {20, 32, {}},
        {20, 33, {TAVTRK_S3MTEMPO, 33}},
        {24, 0x80, {TAVTRK_MODEFFECT8, 0x80}},
        {22, 0x40, {}},  // V: global volume is not played
        {0, 0x11, {}},
        {255, 0x11, {}},
    };
    S3mFile f;
    // At most 32 cases fit in a pattern, on rows 0, 2 and so on up to 62; the division rounds up.
    f.patterns.resize((std::size(cases) + 31) / 32);
    for (size_t i = 0; i < std::size(cases); ++i)
        f.patterns[i / 32].push_back({.row = int(i % 32) * 2, .channel = 0,
                                      .command = cases[i].command, .info = cases[i].info});
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.Row(int(i / 32), 0, int(i % 32) * 2), cases[i].body)
            << "command " << cases[i].command << " info " << cases[i].info;
}

TEST(ModLoaderS3M, APatternWithoutParapointerIsEmpty)
{
    S3mFile f;
    f.orders = {0, 1};
    f.patterns = {{{.row = 0, .note = 0x40, .instrument = 1}}, {}};
    // Pattern 1 is written without a parapointer, so the loader has no data for it.
    f.absentPatterns = {1};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (int row : {0, 17, 63}) EXPECT_EQ(m.Row(1, 0, row), std::vector<uint8_t>{}) << row;
    // Reading row 64 of the empty pattern gives the single byte 0xFF.
    EXPECT_EQ(m.Row(1, 0, 64), std::vector<uint8_t>{0xFF});
}

TEST(ModLoaderS3M, DamagedFilesFail)
{
    // Each case damages the description, the written bytes, or both.
    using FileDamage = void (*)(S3mFile&);
    using ByteDamage = void (*)(Bytes&);
    struct Case {
        const char* name;
        FileDamage file;
        ByteDamage bytes;
    } cases[] = {
        {"no used channel", [](S3mFile& f) { f.settings.fill(255); }, nullptr},
        {"instrument parapointer past the end",
         [](S3mFile& f) {
             f.instruments.resize(1);
             f.pointerOverride[0] = 0xFFFF;
         },
         nullptr},
        {"pattern parapointer past the end", [](S3mFile& f) { f.pointerOverride[0] = 0x8000; },
         nullptr},
        {"order count beyond the file", nullptr, [](Bytes& b) { modtest::Set16(b, 32, 0xFFFF); }},
        {"pattern count beyond the file", nullptr,
         [](Bytes& b) { modtest::Set16(b, 36, 0x7000); }},
        {"packed pattern cut off", nullptr, [](Bytes& b) { b.erase(b.end() - 10, b.end()); }},
    };
    for (const Case& c : cases) {
        S3mFile f;
        if (c.file) c.file(f);
        Bytes b = f.Write();
        if (c.bytes) c.bytes(b);
        Loaded m;
        EXPECT_EQ(m.Load(b), -1) << c.name;
        // A failed load returns −1 and leaves the record without tracks.
        EXPECT_EQ(m.R().tracks, nullptr) << c.name;
    }
}

}  // namespace
