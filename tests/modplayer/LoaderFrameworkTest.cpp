// The loader framework: choosing a loader, the load log, handing samples to the store,
// and failures that must leave nothing behind.
#include <gtest/gtest.h>

#include "ModLoadSupport.h"
#include "TAVModLoader.h"

namespace {

using modtest::Bytes;
using modtest::Loaded;
using modtest::ModFile;
using modtest::XmFile;

// Walks the loader chain through next from m.module->loaders; each loader reports version
// 0x1000000 and points back at the module it was added to.
TEST(ModLoaderFramework, LoadersAreTriedInTheOrderModS3mXm)
{
    Loaded m;
    std::vector<std::string> names;
    for (TAVModLoader* l = m.module->loaders; l; l = l->next) {
        TAVString name;
        l->GetName(name);
        names.push_back(tavplat::ToUtf8(name.c_str()));
        EXPECT_EQ(l->GetVersion(), 0x1000000);
        EXPECT_EQ(l->module, m.module.get());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TAV MOD File TypeLoader", "TAV S3M File TypeLoader",
                                               "TAV XM File TypeLoader"}));
}

TEST(ModLoaderFramework, UnknownOrMissingPiecesFailWithTheirLogEntry)
{
    {
        Loaded m;
        // 2000 bytes of 'x' match no loader; the load returns -1 and the log holds nothing but the
        // one entry.
        EXPECT_EQ(m.Load(Bytes(2000, 'x')), -1);
        EXPECT_EQ(m.Log(), "No Loader Found!");
    }
    {
        Loaded m;
        // Empty input fails the same way as unrecognised input.
        EXPECT_EQ(m.Load({}), -1);
        EXPECT_EQ(m.Log(), "No Loader Found!");
    }
    {
        // Without a track writer nothing can be converted.
        TAVRef<TAVModModule> module(TAVModModule::Create());
        // Here the module gets only its loaders, so the MOD file is recognised and the load stops
        // at track init, with both steps in the log.
        TAVModAddLoaders(module.get());
        auto s = TAVOpenByteStream(ModFile().Write());
        EXPECT_EQ(module->LoadDataFromStream(s.get()), -1);
        EXPECT_EQ(tavplat::ToUtf8(module->log.c_str()), "Loader Found!\nTrack Init Failed!\n");
    }
}

TEST(ModLoaderFramework, ModLoadLogsEachInstrumentAndItsSamples)
{
    ModFile f;
    // Lengths are given in 16-bit words: sample 0 has 4 bytes and sample 2 has 2, so the 6 data
    // bytes cover both and every other sample is empty.
    f.samples[0].words = 2;
    f.samples[2].words = 1;
    f.sampleData = {1, 2, 3, 4, 5, 6};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    // The log has three status lines and MODLOADER, then one line for each of the 31 MOD
    // instruments: index, one sample, byte length, and SEK only when the sample has data.
    std::string expected = "Loader Found!\nTrack Init Success!\nLoader Execute Success!\nMODLOADER";
    for (int i = 0; i < 31; ++i) {
        int length = i == 0 ? 4 : (i == 2 ? 2 : 0);
        expected += "LDI:" + std::to_string(i) + "//NOS:1//LEN:" + std::to_string(length);
        if (length) expected += "//SEK:0";
        expected += "\n";
    }
    EXPECT_EQ(m.Log(), expected);
    // The data follows the patterns sample after sample.
    EXPECT_EQ(m.store.Slot(m.R().instruments[0].samples[0].handle),
              (std::vector<int8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Sample 2 starts at the fifth data byte, right after sample 0's 4 bytes.
    EXPECT_EQ(m.store.Slot(m.R().instruments[2].samples[0].handle).front(), 5);
    // An empty sample gets handle -1 and no slot, so only two slots are used.
    EXPECT_EQ(m.R().instruments[1].samples[0].handle, -1);
    EXPECT_EQ(m.store.Used(), 2);
}

TEST(ModLoaderFramework, SampleDataCutOffByTheFileKeepsWhatIsThere)
{
    ModFile f;
    // Loop start and loop length are in words as well: the loop runs from byte 4 for 12 bytes, up
    // to byte 16.
    f.samples[0] = {.words = 8, .loopStart = 2, .loopWords = 6};  // 16 bytes, loop 4..16
    f.samples[1].words = 4;
    f.sampleData = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};  // 10 of 16 bytes, then nothing
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODSAMPLE& cut = m.R().instruments[0].samples[0];
    // Only 10 bytes are present, so the length becomes 10; the loop end is cut to 10 while the
    // start (4) and the loop flag stay.
    EXPECT_EQ(cut.length, 10u);
    EXPECT_EQ(cut.loopstart, 4u);
    EXPECT_EQ(cut.loopend, 10u);
    EXPECT_TRUE(cut.flags & TAVSMP_LOOP);
    std::vector<int8_t> slot = m.store.Slot(cut.handle);
    // 26 is the 10 bytes that were read plus 16 guard bytes.
    ASSERT_EQ(slot.size(), 26u);
    EXPECT_EQ(std::vector<int8_t>(slot.begin(), slot.begin() + 10),
              (std::vector<int8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Sample 1 wants 8 bytes but finds none left, so it is empty: handle -1, and a log line with
    // LEN:0 and no SEK.
    const TAVMODSAMPLE& missing = m.R().instruments[1].samples[0];
    EXPECT_EQ(missing.length, 0u);
    EXPECT_EQ(missing.handle, -1);
    EXPECT_NE(m.Log().find("LDI:1//NOS:1//LEN:0\n"), std::string::npos);
}

TEST(ModLoaderFramework, LoopsOutsideTheSampleAreDropped)
{
    ModFile f;
    // The loop starts at byte 12 of an 8-byte sample, so the loop and ping-pong flags are cleared
    // and loopend is set to the sample's length.
    f.samples[0] = {.words = 4, .loopStart = 6, .loopWords = 2};  // loop starts past the end
    f.sampleData = Bytes(8, 1);
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    const TAVMODSAMPLE& s = m.R().instruments[0].samples[0];
    EXPECT_EQ(s.flags & (TAVSMP_LOOP | TAVSMP_PINGPONG), 0);
    EXPECT_EQ(s.loopend, 8u);
}

// An XM with `samples` one-byte samples spread over instruments of 16 samples each.
Bytes XmWithSamples(int samples)
{
    XmFile f;
    // Each instrument takes up to 16 samples, for example 129 samples become eight full
    // instruments and a ninth with one; sample k holds the single byte k.
    while (samples > 0) {
        modtest::XmInstrument ins;
        for (int k = 0; k < 16 && samples > 0; ++k, --samples)
            ins.samples.push_back({.data = {uint8_t(k)}});
        f.instruments.push_back(ins);
    }
    return f.Write();
}

TEST(ModLoaderFramework, TheStoreHolds128SamplesAndThe129thFailsTheLoad)
{
    {
        Loaded m;
        EXPECT_EQ(m.Load(XmWithSamples(128)), 0);
        EXPECT_EQ(m.store.Used(), 128);
    }
    // Whether the load has a store or not, the 129-sample file fails; afterwards no slot is used
    // and the record has no instruments or tracks.
    for (bool withStore : {true, false}) {
        Loaded m(withStore);
        EXPECT_EQ(m.Load(XmWithSamples(129)), -1);
        // Nothing of the failed load stays: the stored samples are dropped again and the
        // record is empty.
        EXPECT_EQ(m.store.Used(), 0);
        EXPECT_EQ(m.R().instrumentCount, 0);
        EXPECT_EQ(m.R().instruments, nullptr);
        EXPECT_EQ(m.R().tracks, nullptr);
    }
}

TEST(ModLoaderFramework, WithoutAStoreSamplesAreDescribedButNotLoaded)
{
    ModFile f;
    f.samples[0].words = 2;
    f.samples[1].words = 2;
    f.sampleData = {1, 2, 3, 4, 5, 6, 7, 8};
    Loaded m(false);
    ASSERT_EQ(m.Load(f.Write()), 0);
    // With no store every handle stays -1, yet the sample's data is still read past, so the next
    // sample's length is found.
    EXPECT_EQ(m.R().instruments[0].samples[0].handle, -1);
    // The second sample's data is still found after the first one's.
    EXPECT_EQ(m.R().instruments[1].samples[0].length, 4u);
}

TEST(ModLoaderFramework, ALoadReplacesThePreviousSong)
{
    ModFile f;
    f.samples[0].words = 2;
    f.sampleData = {1, 2, 3, 4};
    Loaded m;
    ASSERT_EQ(m.Load(f.Write()), 0);
    ASSERT_EQ(m.store.Used(), 1);
    // The XM puts its 3 samples in one instrument; the MOD's one stored sample is dropped once and
    // the store then holds only the new three.
    ASSERT_EQ(m.Load(XmWithSamples(3)), 0);
    EXPECT_EQ(m.store.drops, 1);
    EXPECT_EQ(m.store.Used(), 3);
    EXPECT_EQ(m.R().instrumentCount, 1);
}

// --- The sample reader ---

struct ConversionCase {
    const char* name;
    Bytes stored;
    uint32_t inFlags;
    uint32_t outFlags;
    uint32_t count;
    // Values are compared as unsigned bytes or unsigned 16-bit values, so 0x80 means -128 in
    // 8-bit.
    std::vector<int> expected;  // output values (bytes, or 16-bit values)
};

TEST(ModSampleReader, ConvertsStoredFormsToTheWantedOutput)
{
    // Traces: the unsigned value 0x00 becomes 0x80; little-endian 0x1234 keeps 0x12; the delta
    // sums run 0x10, 0x20, 0x110 (wrapping to 0x10), 0x8F, 0x10E (wrapping to 0x0E); the 16-bit
    // sum 0x0200 + 0xFE00 wraps to 0; the 8-bit 0x40 becomes 0x4000 in 16 bits.
    const ConversionCase cases[] = {
        {"8-bit signed stays", {0x00, 0x7F, 0x80, 0xFF}, TAVSMP_SIGNED, TAVSMP_SIGNED, 4,
         {0x00, 0x7F, 0x80, 0xFF}},
        {"8-bit unsigned flips the sign bit", {0x00, 0x80, 0xFF}, 0, TAVSMP_SIGNED, 3,
         {0x80, 0x00, 0x7F}},
        {"16-bit keeps its high byte", {0x34, 0x12, 0xFF, 0x80}, TAVSMP_16BIT | TAVSMP_SIGNED,
         TAVSMP_SIGNED, 2, {0x12, 0x80}},
        {"16-bit big-endian", {0x12, 0x34}, TAVSMP_16BIT | TAVSMP_SIGNED | TAVSMP_BIGENDIAN,
         TAVSMP_SIGNED | TAVSMP_16BIT, 1, {0x1234}},
        {"8-bit delta sums and wraps", {0x10, 0x10, 0xF0, 0x7F, 0x7F},
         TAVSMP_SIGNED | TAVSMP_DELTA, TAVSMP_SIGNED, 5, {0x10, 0x20, 0x10, 0x8F, 0x0E}},
        {"16-bit delta", {0x00, 0x01, 0x00, 0x01, 0x00, 0xFE},
         TAVSMP_16BIT | TAVSMP_SIGNED | TAVSMP_DELTA, TAVSMP_SIGNED | TAVSMP_16BIT, 3,
         {0x0100, 0x0200, 0x0000}},
        {"8-bit to 16-bit", {0x40}, TAVSMP_SIGNED, TAVSMP_SIGNED | TAVSMP_16BIT, 1, {0x4000}},
        {"values past the data are silent", {0x05}, TAVSMP_SIGNED, TAVSMP_SIGNED, 3,
         {0x05, 0, 0}},
    };
    for (const ConversionCase& c : cases) {
        TAVStreamReader in(std::span<const uint8_t>(c.stored.data(), c.stored.size()));
        TAVModSampleReader reader;
        reader.Setup(c.inFlags, c.outFlags);
        std::vector<int> got;
        // The output buffer's width follows the wanted 16-bit flag, since Read writes that form.
        if (c.outFlags & TAVSMP_16BIT) {
            std::vector<uint16_t> out(c.count);
            reader.Read(in, out.data(), c.count);
            got.assign(out.begin(), out.end());
        } else {
            std::vector<uint8_t> out(c.count);
            reader.Read(in, out.data(), c.count);
            got.assign(out.begin(), out.end());
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(ModSampleReader, DeltaSumsRunOnAcrossChunks)
{
    // 3000 values of +1: the running sum must not restart at the 1024-value chunks.
    Bytes stored(3000, 1);
    TAVStreamReader in(std::span<const uint8_t>(stored.data(), stored.size()));
    // Room is left for the guard bytes; the return value is the count of values prepared, and past
    // 127 the sums wrap just as int8_t(i + 1) does.
    std::vector<int8_t> out(3000 + TAVMOD_GUARDBYTES);
    EXPECT_EQ(TAVModPrepareSample(in, 3000, 0, 0, TAVSMP_SIGNED | TAVSMP_DELTA, out.data()),
              3000u);
    for (int i : {0, 1023, 1024, 2047, 2999}) EXPECT_EQ(out[i], int8_t(i + 1)) << i;
}

TEST(ModSampleReader, GuardBytesContinueTheSampleAsItPlays)
{
    Bytes stored;
    for (int i = 0; i < 40; ++i) stored.push_back(uint8_t(i));
    struct Case {
        const char* name;
        uint32_t length, loopStart, flags;
        std::vector<int8_t> guard;
    } cases[] = {
        {"no loop: silence", 40, 0, TAVSMP_SIGNED, std::vector<int8_t>(16, 0)},
        {"forward loop: from the loop start", 40, 10, TAVSMP_SIGNED | TAVSMP_LOOP,
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"ping-pong: the end mirrored", 40, 10, TAVSMP_SIGNED | TAVSMP_LOOP | TAVSMP_PINGPONG,
         {39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24}},
        {"short sample: nothing from outside it", 4, 2, TAVSMP_SIGNED | TAVSMP_LOOP,
         {2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"short ping-pong", 3, 0, TAVSMP_SIGNED | TAVSMP_LOOP | TAVSMP_PINGPONG,
         {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TAVStreamReader in(std::span<const uint8_t>(stored.data(), stored.size()));
        std::vector<int8_t> out(c.length + TAVMOD_GUARDBYTES);
        // The loop end passed is the sample's length, so every loop runs up to the last value.
        TAVModPrepareSample(in, c.length, c.loopStart, c.length, c.flags, out.data());
        EXPECT_EQ(std::vector<int8_t>(out.begin() + c.length, out.end()), c.guard) << c.name;
    }
}

}  // namespace
