// The module mixer: voices over the sample store with loops, tick timing, the output
// range, and the module audio item's requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SongBuilder.h"
#include "TAVByteStream.h"
#include "TAVMemFile.h"
#include "TAVModAudioItem.h"
#include "TAVStreamHandle.h"
#include "TestSupport.h"
#include "platform/Files.h"

namespace {

// A mixer with `channels` voices in use, running no song: voices are driven by hand.
struct VoiceBench {
    TAVMODTABLES tables = TAVModBuildTables();
    TAVRef<TAVModMixer> mixer;

    explicit VoiceBench(int channels) : mixer(TAVModMixer::Create(&tables))
    {
        mixer->channels = channels;
        mixer->BeginPlay();
    }

    int Store(const std::vector<unsigned char>& values, uint32_t loopStart, uint32_t loopEnd,
              int flags)
    {
        auto s = TAVOpenByteStream(values);
        return mixer->StoreSample(s.get(), uint32_t(values.size()), loopStart, loopEnd, flags);
    }

    // Starts a full-volume voice playing `slot` at one frame per output frame.
    void Play(int voice, int slot, uint32_t size, uint32_t loopStart, uint32_t loopEnd,
              int flags, uint32_t rate = 8000)
    {
        mixer->SetVoiceRate(voice, rate);
        mixer->SetVoiceVolume(voice, 64);
        mixer->StartVoice(voice, slot, 0, size, loopStart, loopEnd, flags);
    }

    std::vector<int16_t> Fill(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames));
        mixer->Fill(out.data(), frames);
        return out;
    }
};

// Sample values -100, -99, ...: one voice at full volume alone outputs value * 256, so
// each output frame tells which sample frame played.
std::vector<unsigned char> Ramp(int n)
{
    std::vector<unsigned char> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i - 100);
    return v;
}

std::vector<int> FramesPlayed(const std::vector<int16_t>& out)
{
    std::vector<int> frames;
    for (int16_t v : out) frames.push_back(v / 256 + 100);
    return frames;
}

std::vector<int> Range(int from, int to, int step = 1)
{
    std::vector<int> v;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) v.push_back(i);
    return v;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

TEST(ModMixer, ForwardLoopPlaysToItsEndThenRepeatsTheLoop)
{
    VoiceBench b(1);
    int slot = b.Store(Ramp(200), 100, 200, TAVSMP_SIGNED | TAVSMP_LOOP);
    b.Play(0, slot, 200, 100, 200, TAVSMP_SIGNED | TAVSMP_LOOP);
    EXPECT_EQ(FramesPlayed(b.Fill(400)), Concat({Range(0, 199), Range(100, 199), Range(100, 199)}));
}

TEST(ModMixer, PingPongLoopRunsBackAndForth)
{
    VoiceBench b(1);
    int flags = TAVSMP_SIGNED | TAVSMP_LOOP | TAVSMP_PINGPONG;
    int slot = b.Store(Ramp(200), 100, 200, flags);
    b.Play(0, slot, 200, 100, 200, flags);
    // Each turn reflects the position about the loop's end, so the end frames play twice.
    EXPECT_EQ(FramesPlayed(b.Fill(500)), Concat({Range(0, 199), Range(199, 100, -1),
                                                 Range(100, 199), Range(199, 100, -1)}));
}

TEST(ModMixer, SampleWithoutLoopEndsThenTheVoiceIsSilent)
{
    VoiceBench b(1);
    int slot = b.Store(Ramp(50), 0, 0, TAVSMP_SIGNED);
    b.Play(0, slot, 50, 0, 0, TAVSMP_SIGNED);
    std::vector<int16_t> out = b.Fill(80);
    EXPECT_EQ(FramesPlayed({out.begin(), out.begin() + 50}), Range(0, 49));
    EXPECT_TRUE(std::all_of(out.begin() + 50, out.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(b.mixer->voices[0].active, 0);
}

TEST(ModMixer, ALoopShorterThanOneStepKeepsPlaying)
{
    // Five sample frames per output frame over a loop of two frames: the position folds
    // back into the loop instead of ending the voice.
    VoiceBench b(1);
    int flags = TAVSMP_SIGNED | TAVSMP_LOOP;
    int slot = b.Store(Ramp(10), 8, 10, flags);
    b.Play(0, slot, 10, 8, 10, flags, 5 * 8000);
    std::vector<int> frames = FramesPlayed(b.Fill(100));
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], 5);
    for (size_t i = 2; i < frames.size(); ++i) ASSERT_TRUE(frames[i] == 8 || frames[i] == 9) << i;
    EXPECT_EQ(b.mixer->voices[0].active, 1);
}

TEST(ModMixer, FourFullVoicesStayInsideTheOutputRange)
{
    for (int value : {127, -128}) {
        VoiceBench b(4);
        int slot = b.Store(std::vector<unsigned char>(1000, uint8_t(value)), 0, 0, TAVSMP_SIGNED);
        for (int v = 0; v < 4; ++v) b.Play(v, slot, 1000, 0, 0, TAVSMP_SIGNED);
        std::vector<int16_t> out = b.Fill(100);
        // 4 x value x (2^24 / 4) shifted down by 16: 32512 or -32768, reached exactly.
        EXPECT_EQ(out[0], value * 256);
        EXPECT_EQ(out[99], value * 256);
    }
}

TEST(ModMixer, StereoOutputPansEachVoice)
{
    // One voice of constant 50 at full volume: the side it is panned away from gets
    // nothing; stereo output is shifted by one bit less than mono.
    struct Case {
        int pan;
        int16_t left, right;
    };
    const Case cases[] = {{0, 50 * 512, 0}, {255, 0, 50 * 512}, {128, 50 * 248, 50 * 256}};
    for (const Case& c : cases) {
        VoiceBench b(1);
        b.mixer->SetOutput(8000, 1);
        int slot = b.Store(std::vector<unsigned char>(100, 50), 0, 0, TAVSMP_SIGNED);
        b.Play(0, slot, 100, 0, 0, TAVSMP_SIGNED);
        b.mixer->SetVoicePanning(0, c.pan);
        std::vector<int16_t> out(20);
        b.mixer->Fill(out.data(), 10);
        EXPECT_EQ(out[0], c.left) << c.pan;
        EXPECT_EQ(out[1], c.right) << c.pan;
        EXPECT_EQ(out[18], c.left) << c.pan;
    }
}

TEST(ModMixer, AVoiceOnAnEmptySlotEnds)
{
    VoiceBench b(1);
    b.Play(0, 5, 100, 0, 0, TAVSMP_SIGNED);
    std::vector<int16_t> out = b.Fill(10);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(b.mixer->voices[0].active, 0);
}

TEST(ModMixer, TheStoreHas128SlotsAndKeepsWhatACutSampleHolds)
{
    VoiceBench b(1);
    for (int i = 0; i < TAVModMixer::MAX_SLOTS; ++i) ASSERT_EQ(b.Store(Ramp(4), 0, 0, 0), i);
    EXPECT_EQ(b.Store(Ramp(4), 0, 0, 0), -1);
    b.mixer->DropSample(3);

    // The header promises 1000 values; the stream holds 10.
    auto s = TAVOpenByteStream(Ramp(10));
    EXPECT_EQ(b.mixer->StoreSample(s.get(), 1000, 0, 0, TAVSMP_SIGNED), 3);
    EXPECT_EQ(b.mixer->sampleSize[3], 10 + TAVModMixer::GUARD_VALUES);
}

TEST(ModMixer, ThousandFramesAt125BpmRunSevenTicks)
{
    TAVMODTABLES tables = TAVModBuildTables();
    TAVRef<TAVModMixer> mixer(TAVModMixer::Create(&tables));
    TAVRef<TAVModModule> song(modtest::SongBuilder(1, 1, 1).Build());
    mixer->player->Init(&song->record);
    mixer->channels = 1;
    mixer->BeginPlay();
    std::vector<int16_t> out(1000);
    mixer->Fill(out.data(), 1000);
    // Ticks of 160 frames: six whole ones and part of a seventh. At speed 1 the ticks
    // after the two silent ones each start a row.
    EXPECT_EQ(mixer->tickLeft, 7 * 160 - 1000u);
    EXPECT_EQ(mixer->player->rowsStarted, 5u);
}

// A packed module record of a one-channel song whose note plays a looping ramp.
std::vector<unsigned char> PackedSong()
{
    TAVMODTABLES tables = TAVModBuildTables();
    TAVRef<TAVModMixer> mixer(TAVModMixer::Create(&tables));
    modtest::InstrumentRecipe ins;
    ins.length = 300;
    ins.loopStart = 100;
    ins.loopEnd = 300;
    ins.flags = TAVSMP_SIGNED | TAVSMP_LOOP;
    TAVRef<TAVModModule> song(modtest::SongBuilder(1)
                                  .Instrument(ins)
                                  .Cell(0, 0, 0, {TAVTRK_INSTRUMENT, 0, TAVTRK_NOTE, 48})
                                  .Build(mixer.get()));
    auto s = TAVOpenByteStream();
    song->SavePackedRecord(s.get(), mixer->sampleData, mixer->sampleSize);
    return s->Bytes();
}

TEST(ModAudioItem, ReportsAnEndlessItemInItsFormat)
{
    TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
    TAVAUDIOFORMAT f{};
    EXPECT_EQ(item->GetFormat(&f), 0);
    EXPECT_EQ(f.stereo, 0);
    EXPECT_EQ(f.sampleRate, 8000);
    EXPECT_EQ(f.sampleNum, -1);
    EXPECT_EQ(f.channelNum, 1);
    EXPECT_EQ(item->GetSampleNum(), -1);
    TAVAUDIOFORMAT stereo{0, 1, 22050, 0, 1};
    EXPECT_EQ(item->SetFormat(&stereo), 0);
    item->GetFormat(&f);
    EXPECT_EQ(f.stereo, 1);
    EXPECT_EQ(f.sampleRate, 22050);
    EXPECT_EQ(item->mixer->mixRate, 22050);
}

TEST(ModAudioItem, AnItemWithoutASongGivesSilence)
{
    TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
    auto junk = TAVOpenByteStream(std::string(2000, 'x'));
    EXPECT_EQ(item->LoadDataFromStream(junk.get()), -1);
    void* p = nullptr;
    ASSERT_EQ(item->GetSample(0, 40000, &p), 40000);
    const int16_t* v = static_cast<const int16_t*>(p);
    EXPECT_TRUE(std::all_of(v, v + 40000, [](int16_t x) { return x == 0; }));
}

TEST(ModAudioItem, LargeRequestsAreServedWholeAndEqualSmallOnes)
{
    std::vector<unsigned char> packed = PackedSong();
    TAVRef<TAVModAudioItem> whole(TAVModAudioItem::Create(TAVModBuildTables()));
    TAVRef<TAVModAudioItem> pieces(TAVModAudioItem::Create(TAVModBuildTables()));
    for (TAVModAudioItem* item : {whole.get(), pieces.get()}) {
        auto s = TAVOpenByteStream(packed);
        ASSERT_EQ(item->LoadDataFromStream(s.get()), 0);
    }
    // 40000 frames are 80000 bytes, more than a 16-bit byte count holds.
    void* p = nullptr;
    ASSERT_EQ(whole->GetSample(0, 40000, &p), 40000);
    std::vector<int16_t> a(static_cast<int16_t*>(p), static_cast<int16_t*>(p) + 40000);
    std::vector<int16_t> b;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(pieces->GetSample(0, 10000, &p), 10000);
        b.insert(b.end(), static_cast<int16_t*>(p), static_cast<int16_t*>(p) + 10000);
    }
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](int16_t x) { return x != 0; }));
}

// The packed record is told by its magic words whatever the stream counts its reads in:
// byte streams count items, memory files and compressed package entries count bytes.
TEST(ModAudioItem, TellsThePackedRecordInEveryKindOfStream)
{
    auto bytes = TAVOpenByteStream(PackedSong());
    TAVStreamHandle memory(TAVMemFile::CreateFile(bytes.get(), 0));
    ASSERT_TRUE(memory);
    auto fresh = TAVOpenByteStream(PackedSong());
    for (TAVStream* s : {static_cast<TAVStream*>(fresh.get()), memory.get()}) {
        TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
        EXPECT_EQ(item->LoadDataFromStream(s), 0);
        EXPECT_EQ(item->mixer->channels, 1);
    }
}

TEST(ModAudioItem, ReportsWhereTheSongIs)
{
    TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
    TAVMODPOSITION pos{};
    EXPECT_EQ(item->GetPlayPosition(&pos), -1);
    auto s = TAVOpenByteStream(PackedSong());
    ASSERT_EQ(item->LoadDataFromStream(s.get()), 0);
    void* p = nullptr;
    // Two silent ticks, then rows of six ticks of 160 frames: row 3 after 2 + 18 ticks.
    item->GetSample(0, 160 * 20 + 1, &p);
    ASSERT_EQ(item->GetPlayPosition(&pos), 0);
    EXPECT_EQ(pos.order, 0);
    EXPECT_EQ(pos.row, 3);
    EXPECT_EQ(pos.orders, 1);
}

// The host's way: the engine reads "\Windows\ModPlay.tab" from the device. Without the
// file the item plays silence.
TEST(ModAudioItem, PlaysWithTheDevicesTableFileAndIsSilentWithoutIt)
{
    tavtest::TempDir device;
    tavplat::SetDeviceRoot(device.Path());
    auto render = [&] {
        TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create());
        auto s = TAVOpenByteStream(PackedSong());
        EXPECT_EQ(item->LoadDataFromStream(s.get()), 0);
        void* p = nullptr;
        item->GetSample(0, 4000, &p);
        const int16_t* v = static_cast<const int16_t*>(p);
        return std::any_of(v, v + 4000, [](int16_t x) { return x != 0; });
    };
    EXPECT_FALSE(render());

    TAVRef<TAVModPlayer> tables(TAVModPlayer::Create(TAVModBuildTables()));
    auto file = TAVOpenByteStream();
    tables->SaveDataToStream(file.get());
    device.Write("Windows/ModPlay.tab", std::string(file->Bytes().begin(), file->Bytes().end()));
    EXPECT_TRUE(render());
    tavplat::SetDeviceRoot("");
}

}  // namespace
