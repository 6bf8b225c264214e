/*
 * Drives TAVAudioDeviceWin32 on the headless output with a virtual clock, so buffers finish only
 * when a test calls tavplat::Sleep and no sound hardware is touched. SetUp selects both before the
 * device is created. Most tests then call Start to reset and start the device, play items through
 * PlayItem, and inspect channels, volume, state flags or the mixed pcm buffers. TearDown releases
 * the device first and then restores the process-wide output volume, backend and clock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "TAVAudioChannel.h"
#include "TAVAudioDeviceWin32.h"
#include "TestSupport.h"
#include "platform/Clock.h"

using namespace tavtest;

namespace {

// The host's format: 8000 Hz mono, 1000 frames per buffer (125 ms), eight channels.
TAVAUDIOFORMAT HostFormat(int channels = 8)
{
    // The second field is the stereo flag, as MakeItem fills it, and the third is the rate. 1000
    // frames at 8000 Hz make the 125 ms buffer that the timed tests sleep through.
    return TAVAUDIOFORMAT{0, 0, 8000, 1000, channels};
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavplat::UseVirtualClock(true);
        tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);
        device.reset(TAVAudioDeviceWin32::Create());
    }
    void TearDown() override
    {
        device.reset();
        // The volume is process-wide, so a SetVol in one test would carry into the next.
        // 0xFFFFFFFF is what VolumeInPercent reads back for 100 percent.
        tavplat::WaveOut::SetVolume(0xFFFFFFFF);
        tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);
        tavplat::UseVirtualClock(false);
    }
    void Start(TAVAUDIOFORMAT format = HostFormat())
    {
        ASSERT_EQ(device->Reset(&format), 0);
        ASSERT_EQ(device->StartDevice(), 0);
    }
    // Plays `item` on every channel except `skip`, at `priority`.
    void FillChannels(TAVAudioItem* item, int priority, int skip = -1)
    {
        for (int c = 0; c < 8; ++c) {
            if (c == skip) continue;
            // TAVPLAY_CHANNEL binds the record to channel c. 256 on both sides is the unity volume
            // that PlayRecordRules expects.
            TAVAUDIOPLAYINFO info{TAVPLAY_CHANNEL, priority, c, nullptr, 0, 8000, 256, 256, 0};
            ASSERT_EQ(device->PlayItem(item, &info), 0);
        }
    }

    TAVRef<TAVAudioDeviceWin32> device;
};

}  // namespace

TEST_F(AudioDevice, NullRecordTakesTheLowestIdleChannel)
{
    Start();
    auto item = MakeItem(Ramp(5000));
    // Channels 0 to 7 except 5 play at 150. A null record plays at priority 100, so it can only
    // take the idle channel 5. The count of 9 is eight channel references plus the test's own.
    FillChannels(item.get(), 150, 5);
    ASSERT_EQ(device->PlayItem(item.get(), nullptr), 0);
    EXPECT_EQ(device->GetChannel(5)->GetPriority(), 100);
    EXPECT_EQ(item->refCount, 9);
}

TEST_F(AudioDevice, OnlyAStrictlyHigherPriorityPreemptsAndLockedChannelsAreKept)
{
    Start();
    auto item = MakeItem(Ramp(5000));
    FillChannels(item.get(), 150);
    struct Case {
        int priority;
        int result;
        int channel;
    } cases[] = {{150, -1, -1}, {151, 0, 0}, {151, 0, 1}, {152, 0, 2}};
    for (const Case& c : cases) {
        TAVAUDIOPLAYINFO info{0, c.priority, -1, nullptr, 0, 8000, 256, 256, 0};
        EXPECT_EQ(device->PlayItem(item.get(), &info), c.result) << c.priority;
        EXPECT_EQ(info.channel, c.channel) << c.priority;
    }
    // Lock every channel but 7: only channel 7 can still be taken, once.
    for (int c = 0; c < 7; ++c) device->GetChannel(c)->LockChannel();
    TAVAUDIOPLAYINFO high{0, 199, -1, nullptr, 0, 8000, 256, 256, 0};
    EXPECT_EQ(device->PlayItem(item.get(), &high), 0);
    EXPECT_EQ(high.channel, 7);
    device->GetChannel(7)->LockChannel();
    TAVAUDIOPLAYINFO any{0, 100000, -1, nullptr, 0, 8000, 256, 256, 0};
    EXPECT_EQ(device->PlayItem(item.get(), &any), -1);
}

TEST_F(AudioDevice, PlayRecordRules)
{
    auto item = MakeItem(Ramp(10));
    EXPECT_EQ(device->PlayItem(item.get(), nullptr), -1) << "not started";
    Start();
    struct Case {
        int flags, channel, result;
    } cases[] = {{TAVPLAY_CHANNEL, 8, -1}, {TAVPLAY_CHANNEL, -1, -1}, {TAVPLAY_CHANNEL, 7, 0}};
    // Channel 8 is past the last of the eight channels and -1 names no channel, so with
    // TAVPLAY_CHANNEL both are refused.
    for (const Case& c : cases) {
        TAVAUDIOPLAYINFO info{c.flags, 150, c.channel, nullptr, 0, 8000, 256, 256, 0};
        EXPECT_EQ(device->PlayItem(item.get(), &info), c.result) << c.channel;
    }
    EXPECT_EQ(device->PlayItem(nullptr, nullptr), -1);

    // Without TAVPLAY_VOLUME the caller's record gets unity volume.
    TAVAUDIOPLAYINFO quiet{0, 150, 0, nullptr, 0, 8000, 40, 50, 0};
    ASSERT_EQ(device->PlayItem(item.get(), &quiet), 0);
    // PlayItem writes the unity volume into the caller's record as well as onto the channel.
    EXPECT_EQ(quiet.volLeft, 256);
    EXPECT_EQ(quiet.volRight, 256);
    EXPECT_EQ(device->GetChannel(quiet.channel)->GetVol(0), 256);
    TAVAUDIOPLAYINFO kept{TAVPLAY_VOLUME, 150, 0, nullptr, 0, 8000, 40, 50, 0};
    ASSERT_EQ(device->PlayItem(item.get(), &kept), 0);
    EXPECT_EQ(kept.volLeft, 40);
    EXPECT_EQ(device->GetChannel(kept.channel)->GetVol(0), 40);
}

TEST_F(AudioDevice, ResetLimitsChannelsAndRefusesFormatsItCannotPlay)
{
    TAVAUDIOFORMAT many = HostFormat(12);
    ASSERT_EQ(device->Reset(&many), 0);
    TAVAUDIOFORMAT info{};
    ASSERT_EQ(device->GetInfo(&info), 0);
    EXPECT_EQ(info.channelNum, 8);
    EXPECT_EQ(info.sampleRate, 8000);
    EXPECT_EQ(info.sampleNum, 1000);
    EXPECT_NE(device->GetChannel(7), nullptr);
    EXPECT_EQ(device->GetChannel(8), nullptr);
    EXPECT_EQ(device->GetChannel(-1), nullptr);

    TAVAUDIOFORMAT unplayable[] = {
        {0, 2, 8000, 1000, 8},  // three channels
        {0, 0, 500, 1000, 8},   // a rate the output refuses
        {0, 0, 8000, 0, 8},     // no frames per buffer
        {0, 0, -8000, 1000, 8},
    };
    for (TAVAUDIOFORMAT& f : unplayable) {
        // Reset accepts these but leaves the device unusable: no info, no start, no play and no
        // channels.
        EXPECT_EQ(device->Reset(&f), 0) << "not playable still succeeds";
        EXPECT_EQ(device->GetInfo(&info), -1);
        EXPECT_EQ(device->StartDevice(), -1);
        EXPECT_EQ(device->PlayItem(MakeItem(Ramp(4)).get(), nullptr), -1);
        EXPECT_EQ(device->GetChannel(0), nullptr);
    }
}

TEST_F(AudioDevice, PauseResumeAndStopStates)
{
    // Pause needs a running device and Resume a paused one. A second Pause or Resume in a row
    // fails.
    EXPECT_EQ(device->PauseDevice(), -1);
    EXPECT_EQ(device->StopDevice(), 0) << "stopping a device that never started does nothing";
    Start();
    EXPECT_EQ(device->ResumeDevice(), -1);
    EXPECT_EQ(device->PauseDevice(), 0);
    EXPECT_EQ(device->PauseDevice(), -1);
    EXPECT_EQ(device->ResumeDevice(), 0);
    EXPECT_EQ(device->ResumeDevice(), -1);
    EXPECT_EQ(device->StopDevice(), 0);
    // Stop clears started but keeps opened, so StartDevice works again without another Reset.
    EXPECT_EQ(device->started, 0);
    EXPECT_EQ(device->opened, 1);
    EXPECT_EQ(device->StartDevice(), 0) << "an opened device starts again";
}

TEST_F(AudioDevice, VolumeInPercent)
{
    struct Case {
        int set, got;
        uint32_t level;
    } cases[] = {{50, 49, 0x7FFF7FFF}, {100, 99, 0xFFFFFFFF}, {150, 99, 0xFFFFFFFF}, {0, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(device->SetVol(c.set), 0);
        EXPECT_EQ(device->GetVol(), c.got) << c.set;
        uint32_t level = 1;
        tavplat::WaveOut::GetVolume(&level);
        EXPECT_EQ(level, c.level) << c.set;
    }
}

// Two channels of +-20000 each mix to +-40000, which saturates.
TEST_F(AudioDevice, MixedBuffersSaturate)
{
    Start();
    auto item = MakeItem({20000, -20000, 100});
    // The same item plays on two channels. 20000+20000 clips to 32767 and -20000-20000 to -32768,
    // 100+100 gives 200, and past the item's three frames the buffer holds silence.
    device->PlayItem(item.get(), nullptr);
    device->PlayItem(item.get(), nullptr);
    // 125 ms is one buffer of the host format, so the first queued buffer is done and
    // UpdateSamples refills it.
    tavplat::Sleep(125);
    device->UpdateSamples();
    EXPECT_EQ(device->pcm[0][0], 32767);
    EXPECT_EQ(device->pcm[0][1], -32768);
    EXPECT_EQ(device->pcm[0][2], 200);
    EXPECT_EQ(device->pcm[0][3], 0);
}

// Everything written reaches the capture, buffer by buffer as the clock lets the
// output finish them, at most one refill per UpdateSamples.
TEST_F(AudioDevice, HeadlessCaptureHoldsExactlyTheMixedSamples)
{
    TempDir dir;
    tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless, dir.File("out.wav"));
    Start();
    auto values = Ramp(1500, -700);
    auto item = MakeItem(values);
    // Volume 512 doubles each value. The ramp -700..799 doubles to at most 1598, so nothing clips.
    TAVAUDIOPLAYINFO info{TAVPLAY_VOLUME, 150, 0, nullptr, 0, 8000, 512, 512, 0};
    ASSERT_EQ(device->PlayItem(item.get(), &info), 0);

    device->UpdateSamples();  // nothing is done yet: no refill
    tavplat::Sleep(124);
    device->UpdateSamples();
    tavplat::Sleep(1);
    device->UpdateSamples();  // the first buffer: refilled with the item's first 1000 frames
    // At 375 ms the second and third buffers have both finished. The first call refills with
    // frames 1000 to 1499 plus silence, the second with silence only.
    tavplat::Sleep(250);
    device->UpdateSamples();  // both done by now, but one refill per call
    device->UpdateSamples();
    device->StopDevice();
    tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);

    std::vector<int16_t> expected(2000, 0);  // the two buffers queued at start
    for (int16_t v : values) expected.push_back(int16_t(v * 2));
    // Five buffers of 1000 frames reached the output: two silent ones at start and three refills.
    expected.resize(5000, 0);
    std::string wav = dir.Read("out.wav");
    ASSERT_EQ(wav.size(), 44 + expected.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(36, 4), "data");
    std::vector<int16_t> captured(expected.size());
    std::memcpy(captured.data(), wav.data() + 44, expected.size() * 2);
    EXPECT_EQ(captured, expected);
}
