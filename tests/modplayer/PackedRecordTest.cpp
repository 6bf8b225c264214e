// The packed module record: what is written loads back as the same module with the same
// prepared sample data, and a damaged record fails without leaving anything behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <tuple>

#include "ModLoadSupport.h"

namespace {

using modtest::Bytes;
using modtest::Loaded;
using modtest::XmFile;
using modtest::XmInstrument;

// The store arrays the packed reader fills, freed at the end.
struct Store {
    // Slot k holds the pointer and byte size for sample handle k; the destructor frees whatever
    // the reader allocated, including after a failed load.
    int8_t* data[TAVMOD_MAXSAMPLES] = {};
    int32_t size[TAVMOD_MAXSAMPLES] = {};
    ~Store()
    {
        for (int8_t* d : data) TAVMem::Free(d);
    }
    // True only when every slot has both a null pointer and a zero size. The failure tests use it
    // to show that a rejected record left neither an allocation nor a size behind.
    bool Empty() const
    {
        for (int k = 0; k < TAVMOD_MAXSAMPLES; ++k)
            if (data[k] || size[k]) return false;
        return true;
    }
};

// Writes the record and the given store arrays to a new in-memory stream and returns its bytes. A
// save that does not return 0 fails the calling test but still returns whatever was written.
Bytes Pack(TAVModModule* m, const int8_t* const* data, const int32_t* size)
{
    auto s = TAVOpenByteStream();
    EXPECT_EQ(m->SavePackedRecord(s.get(), data, size), 0);
    return s->Bytes();
}

// Fills store's arrays and m's record from b, returning LoadPackedRecord's result; the tests
// expect 0 on success and -1 on any damage.
int Unpack(const Bytes& b, TAVModModule* m, Store& store)
{
    auto s = TAVOpenByteStream(b);
    return m->LoadPackedRecord(s.get(), store.data, store.size);
}

// A small XM that uses every part of the record: two patterns of different lengths, an
// instrument with envelope and two samples (one looping), an empty instrument.
Bytes SmallXm()
{
    XmFile f;
    f.channels = 2;
    f.orders = {0, 1, 0};
    // Cell fields are note, instrument, volume, effect, parameter; a zero field is left out of the
    // packed cell.
    f.patterns[0].cells[{0, 0}] = {49, 1, 0x40, 0xA, 0x12};
    f.patterns[0].cells[{5, 1}] = {50, 1, 0, 0x10, 0x20};
    XmFile::Pattern p1;
    p1.rows = 8;
    p1.cells[{7, 1}] = {97, 0, 0, 0, 0};
    f.patterns.push_back(p1);
    XmInstrument ins;
    ins.noteMap[40] = 1;
    ins.volPoints[0] = {0, 64};
    ins.volPoints[1] = {8, 16};
    ins.volCount = 2;
    ins.volType = 1;
    ins.fadeOut = 300;
    // With the test store these two samples take slots 0 and 1 in turn. The first has 6 bytes with
    // a forward loop from byte 2 for 3 bytes; the second has 2 bytes and its own panning and
    // relative note.
    ins.samples = {{.data = {10, 1, 1, 1, 1, 1}, .loopStart = 2, .loopLength = 3, .type = 1},
                   {.data = {0xF0, 0x10}, .panning = 30, .relativeNote = 3}};
    XmInstrument empty;
    f.instruments = {ins, empty};
    return f.Write();
}

// The leading plain fields of the record and of each instrument are compared as raw bytes up to
// their first pointer. Samples are compared field by field, and the pattern, row and track arrays
// by content, because their pointers differ between the two records.
void ExpectSameRecord(const TAVMODRECORD& a, const TAVMODRECORD& b)
{
    EXPECT_EQ(std::memcmp(&a, &b, offsetof(TAVMODRECORD, instruments)), 0);
    ASSERT_EQ(a.instrumentCount, b.instrumentCount);
    for (int i = 0; i < a.instrumentCount; ++i) {
        const TAVMODINSTRUMENT& x = a.instruments[i];
        const TAVMODINSTRUMENT& y = b.instruments[i];
        EXPECT_EQ(std::memcmp(&x, &y, offsetof(TAVMODINSTRUMENT, samples)), 0) << i;
        ASSERT_EQ(x.sampleCount, y.sampleCount);
        for (int k = 0; k < x.sampleCount; ++k) {
            const TAVMODSAMPLE& s = x.samples[k];
            const TAVMODSAMPLE& t = y.samples[k];
            EXPECT_EQ(std::tie(s.baseRate, s.transpose, s.volume, s.panning, s.length,
                               s.loopstart, s.loopend, s.flags, s.dataOffset, s.handle),
                      std::tie(t.baseRate, t.transpose, t.volume, t.panning, t.length,
                               t.loopstart, t.loopend, t.flags, t.dataOffset, t.handle));
        }
    }
    // The pattern table holds one track index per pattern and channel.
    int cells = a.patternCount * a.channelCount;
    EXPECT_TRUE(std::equal(a.patterns, a.patterns + cells, b.patterns));
    EXPECT_TRUE(std::equal(a.patternRows, a.patternRows + a.patternCount, b.patternRows));
    // Lengths are asserted equal first, so the memcmp never reads past the shorter track.
    for (int t = 0; t < a.trackCount; ++t) {
        ASSERT_EQ(a.trackLength[t], b.trackLength[t]);
        EXPECT_EQ(std::memcmp(a.tracks[t], b.tracks[t], a.trackLength[t]), 0) << t;
    }
}

TEST(ModPackedRecord, WrittenModulesLoadBackUnchanged)
{
    modtest::ModFile mod;
    // Sample 0 takes 3 words (6 bytes) and sample 4 takes 2 words (4 bytes), so the 10 data bytes
    // fill both exactly; samples 1 to 3 have no length and take none.
    mod.samples[0] = {.words = 3, .loopStart = 1, .loopWords = 2};
    mod.samples[4].words = 2;
    mod.sampleData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    mod.Cell(0, 3, 2, 428, 5, 0xC, 0x20);
    for (const Bytes& source : {SmallXm(), mod.Write()}) {
        Loaded m;
        ASSERT_EQ(m.Load(source), 0);
        // The test store's arrays hold the prepared bytes with their guard bytes, so the round
        // trip also covers the mixer's data.
        Bytes packed = Pack(m.module.get(), m.store.data, m.store.size);

        TAVRef<TAVModModule> again(TAVModModule::Create());
        Store store;
        ASSERT_EQ(Unpack(packed, again.get(), store), 0);
        ExpectSameRecord(m.R(), again->record);
        // An empty slot must stay empty after reloading, and a filled one must keep its size and
        // bytes.
        for (int k = 0; k < TAVMOD_MAXSAMPLES; ++k) {
            ASSERT_EQ(store.size[k], m.store.size[k]) << k;
            if (store.size[k]) {
                EXPECT_EQ(std::memcmp(store.data[k], m.store.data[k], store.size[k]), 0) << k;
            }
        }
        // Writing the loaded record again gives the same bytes.
        EXPECT_EQ(Pack(again.get(), store.data, store.size), packed);
        // Only Loaded frees its content in its destructor, so a bare module frees its own.
        again->FreeContent();
    }
}

TEST(ModPackedRecord, StoreSlotsKeepTheirNumbersAcrossGaps)
{
    Loaded m;
    ASSERT_EQ(m.Load(SmallXm()), 0);
    // Slot 0 emptied (no sample names it any more): slot 1 must stay slot 1.
    TAVMODSAMPLE& first = m.R().instruments[0].samples[0];
    m.store.DropSample(first.handle);
    // Clearing the handle as well keeps the record from naming the emptied slot.
    first.handle = -1;
    Bytes packed = Pack(m.module.get(), m.store.data, m.store.size);
    TAVRef<TAVModModule> again(TAVModModule::Create());
    Store store;
    ASSERT_EQ(Unpack(packed, again.get(), store), 0);
    int second = again->record.instruments[0].samples[1].handle;
    ASSERT_EQ(second, 1);
    EXPECT_EQ(store.size[1], m.store.size[1]);
    // The byte matches the second sample's first stored byte, so slot 1's content came back in
    // slot 1 and was not moved down into the gap.
    EXPECT_EQ(store.data[1][0], int8_t(0xF0));
    again->FreeContent();
}

TEST(ModPackedRecord, EveryCutOffRecordFailsAndLeavesNothing)
{
    Loaded m;
    ASSERT_EQ(m.Load(SmallXm()), 0);
    Bytes packed = Pack(m.module.get(), m.store.data, m.store.size);
    TAVRef<TAVModModule> again(TAVModModule::Create());
    // Every prefix from empty up to one byte short must fail. The same module is reused across
    // cuts, so each failure must also leave its record's pointers null.
    for (size_t n = 0; n < packed.size(); ++n) {
        Store store;
        Bytes cut(packed.begin(), packed.begin() + n);
        ASSERT_EQ(Unpack(cut, again.get(), store), -1) << n;
        ASSERT_TRUE(store.Empty()) << n;
        ASSERT_EQ(again->record.instruments, nullptr) << n;
        ASSERT_EQ(again->record.tracks, nullptr) << n;
    }
}

TEST(ModPackedRecord, DamagedRecordsFail)
{
    // Offsets in the packed record of SmallXm: the header, then the first instrument
    // (212 bytes) and its first sample.
    constexpr size_t CHANNELS = 8, ORDERS = 12, TRACKS = 18, FIRST_INSTRUMENT = 310;
    constexpr size_t VOL_POINTS = FIRST_INSTRUMENT + 4 + 96 + 1;
    // With the first instrument at 310, the first sample starts at 522. Its length byte is then at
    // 527, its loop end at 535 and its handle at 545.
    constexpr size_t FIRST_SAMPLE = FIRST_INSTRUMENT + 212;
    constexpr size_t SAMPLE_LENGTH = FIRST_SAMPLE + 5, SAMPLE_LOOPEND = FIRST_SAMPLE + 13;
    constexpr size_t SAMPLE_HANDLE = FIRST_SAMPLE + 23;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"first word", [](Bytes& b) { b[0] ^= 1; }},
        {"second word", [](Bytes& b) { b[7] ^= 1; }},
        {"no channels", [](Bytes& b) { b[CHANNELS] = 0; }},
        {"33 channels", [](Bytes& b) { b[CHANNELS] = 33; }},
        {"257 orders", [](Bytes& b) { modtest::Set16(b, ORDERS, 257); }},
        {"pattern names a missing track", [](Bytes& b) { modtest::Set16(b, TRACKS, 3); }},
        {"13 envelope points", [](Bytes& b) { b[VOL_POINTS] = 13; }},
        {"handle past the store", [](Bytes& b) { modtest::Set16(b, SAMPLE_HANDLE, 128); }},
        {"handle of an unfilled slot", [](Bytes& b) { modtest::Set16(b, SAMPLE_HANDLE, 5); }},
        {"sample longer than its slot", [](Bytes& b) { b[SAMPLE_LENGTH] = 7; }},
        {"loop past the sample", [](Bytes& b) { b[SAMPLE_LOOPEND] = 7; }},
        {"negative store entry", [](Bytes& b) { b[b.size() - 4 - 18 - 1] = 0xFF; }},
        {"track without terminator", [](Bytes& b) {
             // The last track (channel 1 of the 8-row pattern) ends "... 0" before the
             // store; turn its terminator into a group header running past the end.
             size_t store = b.size() - 4 - (6 + 16 + 4) - (2 + 16 + 4);
             b[store - 1] = 0x1F;
         }},
    };
    Loaded m;
    ASSERT_EQ(m.Load(SmallXm()), 0);
    const Bytes packed = Pack(m.module.get(), m.store.data, m.store.size);
    {
        TAVRef<TAVModModule> again(TAVModModule::Create());
        Store store;
        // Loading the undamaged record first shows that each case fails only because of its own
        // change.
        ASSERT_EQ(Unpack(packed, again.get(), store), 0);  // the undamaged record loads
        again->FreeContent();
    }
    // Each case damages a fresh copy and loads it into a new module and store, so no case depends
    // on another.
    for (const Case& c : cases) {
        Bytes b = packed;
        c.damage(b);
        TAVRef<TAVModModule> again(TAVModModule::Create());
        Store store;
        EXPECT_EQ(Unpack(b, again.get(), store), -1) << c.name;
        EXPECT_TRUE(store.Empty()) << c.name;
        EXPECT_EQ(again->record.instruments, nullptr) << c.name;
    }
}

}  // namespace
