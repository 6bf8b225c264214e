// The XM loader: header figures, patterns, instruments with envelopes, samples and the
// conversion of the volume column and the effects.
#include <gtest/gtest.h>

#include "ModLoadSupport.h"
#include "TAVModLoaderXM.h"

namespace {

using modtest::Bytes;
using modtest::Loaded;
using modtest::XmFile;
using modtest::XmInstrument;
using modtest::XmSample;

TEST(ModLoaderXM, HeaderFiguresAndPatternRows)
{
    XmFile f;
    f.channels = 6;
    // Three orders, with restart 2 inside the song, so it is kept as given.
    f.orders = {1, 0, 1};
    f.restart = 2;
    f.speed = 3;
    f.bpm = 140;
    f.patterns.resize(2);
    // Pattern 1 has 32 rows; pattern 0 keeps the default 64.
    f.patterns[1].rows = 32;
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    EXPECT_EQ(r.channelCount, 6);
    EXPECT_EQ(r.orderCount, 3);
    EXPECT_EQ(r.restartPos, 2);
    EXPECT_EQ(r.patternCount, 2);
    // 12 tracks is 2 patterns x 6 channels, one track per channel per pattern.
    EXPECT_EQ(r.trackCount, 12);
    EXPECT_EQ(r.initialSpeed, 3);
    EXPECT_EQ(r.initialTempo, 140);
    EXPECT_EQ(r.flags, TAVMOD_XMPERIODS | TAVMOD_LINEARFREQ);
    EXPECT_EQ(r.positions[0], 1);
    EXPECT_EQ(r.patternRows[0], 64);
    EXPECT_EQ(r.patternRows[1], 32);
    // Row 31 is the last row of the 32-row pattern and reads as empty; row 32 lies past its end
    // and gives the {0xFF} marker.
    EXPECT_EQ(m.Row(1, 5, 31), std::vector<uint8_t>{});
    EXPECT_EQ(m.Row(1, 5, 32), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(tavplat::ToUtf8(m.module->songName.c_str()), "xm song");

    f.flags = 0;  // Amiga frequencies
    f.restart = 3;  // outside the song: restarts at its start
    f.bpm = 0;      // no tempo: the default
    Loaded amiga;
    ASSERT_EQ(amiga.Load(f.Write()), 0);
    // With the flags cleared, only the linear-frequency flag disappears; XM periods stay on.
    EXPECT_EQ(amiga.R().flags, TAVMOD_XMPERIODS);
    EXPECT_EQ(amiga.R().restartPos, 0);
    EXPECT_EQ(amiga.R().initialTempo, 125);
}

TEST(ModLoaderXM, TheLoaderReportsSuccessAsOne)
{
    // Module, track and loader are wired by hand so that Load's own return value is seen directly.
    // Cleanup releases the loader first, then the track and the module contents.
    TAVRef<TAVModModule> module(TAVModModule::Create());
    TAVRef<TAVModTrack> track(TAVModTrack::Create());
    module->SetTrack(track.get());
    track->Init();
    TAVModLoaderXM* loader = TAVModLoaderXM::Create();
    loader->module = module.get();
    ASSERT_EQ(loader->Init(), 0);
    auto s = TAVOpenByteStream(XmFile().Write());
    EXPECT_EQ(loader->Load(s.get()), 1);
    loader->Release();
    track->Cleanup();
    module->FreeContent();
}

TEST(ModLoaderXM, VolumeColumnConversions)
{
    // Volume-column bytes map to effects. 0x10 to 0x50 set the volume to v - 0x10, so 0x50 gives C
    // 64 and 0x51 is dropped. In the 0x6x and 0x7x slides, 0x72 becomes slide 0x20. Fine slides
    // become E B x or E A x (0x84 gives E 0xB4). Vibrato becomes 4 with x in the high or low
    // nibble. Panning 0xC8 becomes 8 0x80. Pan slides become 0x0x or 0xx0. Porta 0xFB becomes 3
    // 0xB0. A slide with a zero argument writes nothing.
    struct Case {
        uint8_t v;
        std::vector<uint8_t> body;
    } cases[] = {
        {0x10, {TAVTRK_MODEFFECTC, 0}},
        {0x50, {TAVTRK_MODEFFECTC, 64}},
        {0x51, {}},
        {0x0F, {}},
        {0x63, {TAVTRK_XMVOLSLIDE, 0x03}},
        {0x60, {}},
        {0x72, {TAVTRK_XMVOLSLIDE, 0x20}},
        {0x70, {}},
        {0x84, {TAVTRK_MODEFFECTE, 0xB4}},
        {0x95, {TAVTRK_MODEFFECTE, 0xA5}},
        {0xA6, {TAVTRK_MODEFFECT4, 0x60}},
        {0xB7, {TAVTRK_MODEFFECT4, 0x07}},
        {0xC8, {TAVTRK_MODEFFECT8, 0x80}},
        {0xD9, {TAVTRK_XMPANSLIDE, 0x09}},
        {0xD0, {}},
        {0xEA, {TAVTRK_XMPANSLIDE, 0xA0}},
        {0xFB, {TAVTRK_MODEFFECT3, 0xB0}},
    };
    XmFile f;
    f.channels = 1;
    // Each case sits on every second row of channel 0.
    for (size_t i = 0; i < std::size(cases); ++i)
        f.patterns[0].cells[{int(i) * 2, 0}] = {0, 0, cases[i].v, 0, 0};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.Row(0, 0, int(i) * 2), cases[i].body) << std::hex << int(cases[i].v);
}

TEST(ModLoaderXM, NotesInstrumentsAndEffects)
{
    // Notes and instruments drop by one: note 49 becomes 48, key-off 97 becomes 96, and instrument
    // 3 becomes 2. A volume-column byte is written before the effect column's pair, so 0x20 then C
    // 0x30 gives two C pairs. Global volume is capped at 64. Effect 0x14 becomes key-off note 96.
    // Effects 0x15, 0x21 and 0x1A write nothing. Effect 0 with an argument and C 0 are kept.
    struct Case {
        std::array<uint8_t, 5> cell;  // note, instrument, volume, effect, parameter
        std::vector<uint8_t> body;
    } cases[] = {
        {{49, 0, 0, 0, 0}, {TAVTRK_NOTE, 48}},
        {{97, 0, 0, 0, 0}, {TAVTRK_NOTE, 96}},  // key-off
        {{1, 3, 0x20, 0xC, 0x30},
         {TAVTRK_NOTE, 0, TAVTRK_INSTRUMENT, 2, TAVTRK_MODEFFECTC, 0x10, TAVTRK_MODEFFECTC, 0x30}},
        {{0, 0, 0, 0xA, 0x0F}, {TAVTRK_XMVOLSLIDE, 0x0F}},
        {{0, 0, 0, 0x10, 0x30}, {TAVTRK_XMGLOBALVOL, 0x30}},
        {{0, 0, 0, 0x10, 0x50}, {TAVTRK_XMGLOBALVOL, 64}},
        {{0, 0, 0, 0x11, 0x21}, {TAVTRK_XMGLOBALSLIDE, 0x21}},
        {{0, 0, 0, 0x14, 0x00}, {TAVTRK_NOTE, 96}},
        {{0, 0, 0, 0x15, 0x10}, {}},
        {{0, 0, 0, 0x19, 0x0F}, {TAVTRK_XMPANSLIDE, 0x0F}},
        {{0, 0, 0, 0x1B, 0x32}, {TAVTRK_S3MRETRIG, 0x32}},
        {{0, 0, 0, 0x1D, 0x11}, {TAVTRK_S3MTREMOR, 0x11}},
        {{0, 0, 0, 0x21, 0x12}, {}},
        {{0, 0, 0, 0x0F, 0x03}, {TAVTRK_MODEFFECTF, 0x03}},
        {{0, 0, 0, 0x0E, 0x62}, {TAVTRK_MODEFFECTE, 0x62}},
        {{0, 0, 0, 0x00, 0x47}, {TAVTRK_MODEFFECT0, 0x47}},
        {{0, 0, 0, 0x0C, 0x00}, {TAVTRK_MODEFFECTC, 0x00}},
        {{0, 0, 0, 0x1A, 0x11}, {}},  // no other letter is played
    };
    XmFile f;
    f.channels = 2;
    for (size_t i = 0; i < std::size(cases); ++i)
        f.patterns[0].cells[{int(i) * 2, 1}] = cases[i].cell;
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.Row(0, 1, int(i) * 2), cases[i].body) << "case " << i;
    // Channel 0 is never written, so its rows stay empty.
    EXPECT_EQ(m.Row(0, 0, 0), std::vector<uint8_t>{});
}

TEST(ModLoaderXM, UnpackedCellsAndEmptyPatterns)
{
    XmFile f;
    f.channels = 2;
    // Row 0 in the plain form (note byte first, all four fields following), then empty
    // cells in the masked form.
    f.patterns[0].rows = 2;
    // The plain cell 25, 1, 0x30, 0x0F, 6 becomes note 24, instrument 0, C 0x20 and F 6. 0x80 is
    // an empty cell for the rest of row 0 and for the first cell of row 1. 0x81 carries only a
    // note, so 13 becomes note 12 on channel 1 of row 1.
    f.patterns[0].rawPacked = {25, 1, 0x30, 0x0F, 0x06, 0x80, 0x80, 0x81, 13};
    XmFile::Pattern empty;
    empty.rows = 16;  // no packed data: 16 empty rows
    f.patterns.push_back(empty);
    f.orders = {0, 1};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    EXPECT_EQ(m.Row(0, 0, 0), (std::vector<uint8_t>{TAVTRK_NOTE, 24, TAVTRK_INSTRUMENT, 0,
                                                    TAVTRK_MODEFFECTC, 0x20, TAVTRK_MODEFFECTF, 6}));
    EXPECT_EQ(m.Row(0, 1, 0), std::vector<uint8_t>{});
    EXPECT_EQ(m.Row(0, 1, 1), (std::vector<uint8_t>{TAVTRK_NOTE, 12}));
    EXPECT_EQ(m.R().patternRows[1], 16);
    // The last of the 16 rows in the pattern with no data reads as empty.
    EXPECT_EQ(m.Row(1, 1, 15), std::vector<uint8_t>{});
}

TEST(ModLoaderXM, InstrumentsKeepTheirMapEnvelopesAndSamples)
{
    XmInstrument ins;
    ins.noteMap[0] = 1;
    ins.noteMap[95] = 1;
    ins.volPoints[0] = {0, 64};
    ins.volPoints[1] = {10, 32};
    // Envelope values are scaled by four: 64 becomes 256 and 32 becomes 128, while 200 is held at
    // 256.
    ins.volPoints[2] = {20, 200};  // beyond the envelope's range: full
    ins.volCount = 3;
    ins.volSustain = 1;
    ins.volLoopStart = 0;
    // The loop end is held at index 11, the last of the 12 points.
    ins.volLoopEnd = 15;  // beyond the 12 points: the last one
    ins.volType = 7;
    ins.fadeOut = 0x400;
    ins.samples = {
        {.data = {1, 1, 1, 1}, .loopStart = 1, .loopLength = 2, .volume = 48, .finetune = -16,
         .type = 1, .panning = 200, .relativeNote = -12},
        {.data = Bytes(2000, 0), .loopStart = 100, .loopLength = 400, .type = 2 | 16,
         .relativeNote = 5},
    };
    XmFile f;
    f.instruments = {ins};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODINSTRUMENT& r = m.R().instruments[0];
    EXPECT_EQ(r.sampleCount, 2);
    EXPECT_EQ(r.noteSampleMap[0], 1);
    EXPECT_EQ(r.noteSampleMap[95], 1);
    EXPECT_EQ(r.volEnvFlags, 7);
    EXPECT_EQ(r.volEnvPointCount, 3);
    EXPECT_EQ(r.volEnvSustain, 1);
    EXPECT_EQ(r.volEnvLoopEnd, 11);
    EXPECT_EQ(r.volEnvelope[1].pos, 10);
    EXPECT_EQ(r.volEnvelope[0].val, 256);
    EXPECT_EQ(r.volEnvelope[1].val, 128);
    EXPECT_EQ(r.volEnvelope[2].val, 256);
    EXPECT_EQ(r.fadeOutSpeed, 0x400);

    const TAVMODSAMPLE& a = r.samples[0];
    EXPECT_EQ(a.length, 4u);
    EXPECT_EQ(a.loopstart, 1u);
    EXPECT_EQ(a.loopend, 3u);
    EXPECT_EQ(a.volume, 48);
    // A finetune of -16 appears as baseRate 112.
    EXPECT_EQ(a.baseRate, 112);
    EXPECT_EQ(a.transpose, -12);
    EXPECT_EQ(a.panning, 200);
    EXPECT_EQ(a.flags, TAVSMP_OWNPAN | TAVSMP_SIGNED | TAVSMP_DELTA | TAVSMP_LOOP);
    // Delta-coded: 1, 1, 1, 1 are the values 1, 2, 3, 4.
    EXPECT_EQ(m.store.Slot(a.handle)[3], 4);

    const TAVMODSAMPLE& b = r.samples[1];
    // A 16-bit sample halves every byte figure: 2000 bytes is 1000 values, loop start 100 / 2 =
    // 50, and loop end (100 + 400) / 2 = 250.
    EXPECT_EQ(b.length, 1000u);  // 2000 bytes of 16-bit values
    EXPECT_EQ(b.loopstart, 50u);
    EXPECT_EQ(b.loopend, 250u);
    EXPECT_EQ(b.flags, TAVSMP_OWNPAN | TAVSMP_SIGNED | TAVSMP_DELTA | TAVSMP_LOOP |
                           TAVSMP_PINGPONG | TAVSMP_16BIT);
    // Sample b's data starts right after the 4 one-byte values of sample a.
    EXPECT_EQ(b.dataOffset, a.dataOffset + 4);
}

TEST(ModLoaderXM, InstrumentHeadersAreAsLongAsTheirSizeSays)
{
    XmInstrument empty;
    // Each instrument header is skipped by its stated size. Values after a 29-byte header and a
    // 300-byte header still line up: {5, 5} delta-decodes to 5, 10, and the last instrument's {7}
    // reads as 7.
    empty.shortEmptyForm = true;  // stops after the sample count: 29 bytes
    XmInstrument longer;
    longer.headerSize = 300;  // room for fields a later tracker may add
    longer.samples = {{.data = {5, 5}}};
    XmInstrument last;
    last.samples = {{.data = {7}}};
    XmFile f;
    f.instruments = {empty, longer, empty, last};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODRECORD& r = m.R();
    ASSERT_EQ(r.instrumentCount, 4);
    EXPECT_EQ(r.instruments[0].sampleCount, 0);
    EXPECT_EQ(r.instruments[1].sampleCount, 1);
    EXPECT_EQ(m.store.Slot(r.instruments[1].samples[0].handle)[1], 10);
    EXPECT_EQ(r.instruments[2].sampleCount, 0);
    EXPECT_EQ(m.store.Slot(r.instruments[3].samples[0].handle)[0], 7);
}

TEST(ModLoaderXM, SampleDataCutOffByTheFileKeepsWhatIsThere)
{
    XmInstrument ins;
    // The length field claims 10 bytes but only 3 follow, so the length becomes 3 and the loop end
    // is cut from 8 to 3. The deltas 1, 1, 1 decode to 1, 2, 3.
    ins.samples = {{.data = {1, 1, 1}, .type = 1, .lengthField = 10},  // 3 of 10 bytes
                   {.data = {}, .lengthField = 5}};                     // none at all
    ins.samples[0].loopLength = 8;
    XmFile f;
    f.instruments = {ins};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODSAMPLE& a = m.R().instruments[0].samples[0];
    EXPECT_EQ(a.length, 3u);
    EXPECT_EQ(a.loopend, 3u);
    EXPECT_EQ(m.store.Slot(a.handle)[2], 3);
    // A sample with no bytes at all loads with length 0 instead of failing.
    EXPECT_EQ(m.R().instruments[0].samples[1].length, 0u);
}

TEST(ModLoaderXM, DamagedFilesFail)
{
    using FileDamage = void (*)(XmFile&);
    // Each case damages a default file and then trims bytes from its end; every one must make Load
    // return -1.
    struct Case {
        const char* name;
        FileDamage damage;
        size_t cut;  // bytes cut off the end, after the damage
    } cases[] = {
        {"no channels", [](XmFile& f) { f.channels = 0; }, 0},
        {"33 channels", [](XmFile& f) { f.channels = 33; }, 0},
        {"257 orders", [](XmFile& f) { f.orders.assign(257, 0); }, 0},
        {"257 rows", [](XmFile& f) { f.patterns[0].rows = 257; }, 0},
        {"more patterns than the file holds", [](XmFile& f) { f.patternCountField = 5000; }, 0},
        {"header size past the end", [](XmFile& f) { f.headerSize = 100000; }, 99000},
        {"packed cells run out",
         [](XmFile& f) {
             f.patterns[0].cells[{63, 3}] = {1, 1, 1, 1, 1};
             f.patterns[0].packedSizeField = 200;
         },
         0},
        {"pattern data cut off", [](XmFile& f) { f.patterns[0].cells[{63, 3}] = {1, 1, 1, 1, 1}; },
         5},
        {"sample headers cut off",
         [](XmFile& f) {
             XmInstrument ins;
             ins.samples.resize(3);
             f.instruments = {ins};
         },
         50},
        {"instrument header cut off", [](XmFile& f) { f.instruments.resize(2); }, 263 + 240},
    };
    for (const Case& c : cases) {
        XmFile f;
        c.damage(f);
        Bytes b = f.Write();
        b.resize(b.size() - c.cut);
        Loaded m;
        EXPECT_EQ(m.Load(b), -1) << c.name;
        // A failed load leaves no tracks behind.
        EXPECT_EQ(m.R().tracks, nullptr) << c.name;
    }
}

}  // namespace
