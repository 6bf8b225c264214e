/*
 * Tests the WaveOut playback layer, starting with which formats Query and Open accept. On the
 * headless backend with a virtual clock, it checks when queued buffers are marked done and how
 * Pause, Restart, Reset, Unprepare and Close act on the queue. It also checks which Write calls
 * are refused and what the optional capture file records under the program volume and the output
 * level and mute. The last two tests switch to the SDL backends: once with a driver name that
 * finds no device, to reach the silent fallback, and once with SDL's dummy driver in real time.
 * Backend choice, clock, volume and output level are global, so the tests put back what they
 * change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/SdlBackends.h"
#include "platform/WaveOut.h"

using namespace tavplat;

namespace {

// Builds a consistent 16-bit PCM format with 2 bytes per channel per frame and a byte rate of rate
// times that.
WaveFormat Pcm16(uint16_t channels, uint32_t rate)
{
    WaveFormat f;
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.blockAlign = uint16_t(channels * 2);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.bitsPerSample = 16;
    return f;
}

// A prepared buffer of `frames` mono frames holding `value`.
struct Buffer {
    // header.data points into samples and the queue refers to the header, so a queued Buffer must
    // stay where it is until it leaves the queue. bufferLength counts 2 bytes per mono frame.
    explicit Buffer(int frames, int16_t value = 0) : samples(size_t(frames), value)
    {
        header.data = samples.data();
        header.bufferLength = uint32_t(frames * 2);
    }
    // Done once the output has set WAVE_DONE in the header's flags.
    bool Done() const { return header.flags & WAVE_DONE; }
    std::vector<int16_t> samples;
    WaveHeader header;
};

class HeadlessWaveOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timing checks count on the virtual clock: After(99) must leave a 100 ms buffer
        // unfinished, and one more millisecond must finish it.
        UseVirtualClock(true);
        SelectWaveOutBackend(WaveOutBackend::Headless);
        out = WaveOut::Open(Pcm16(1, 8000));
        ASSERT_NE(out, nullptr);
    }
    void TearDown() override
    {
        // Reset takes any buffer off the queue before Close, which refuses while one is still
        // playing.
        if (out) {
            out->Reset();
            EXPECT_EQ(out->Close(), WAVE_OK);
        }
        // Volume, backend and clock are global and are put back for the next test; selecting the
        // backend again also finishes any capture file.
        WaveOut::SetVolume(0xFFFFFFFF);
        SelectWaveOutBackend(WaveOutBackend::Headless);
        UseVirtualClock(false);
    }
    void Queue(Buffer& b)
    {
        ASSERT_EQ(out->Prepare(&b.header), WAVE_OK);
        ASSERT_EQ(out->Write(&b.header), WAVE_OK);
    }
    // Waits ms, then polls so that buffers whose time has passed are marked done.
    void After(uint32_t ms)
    {
        Sleep(ms);
        out->Poll();
    }

    WaveOut* out = nullptr;
};

}  // namespace

TEST(WaveOutFormat, QueryAcceptsSixteenBitPcmOnly)
{
    SelectWaveOutBackend(WaveOutBackend::Headless);
    WaveFormat eightBit = Pcm16(1, 8000);
    eightBit.bitsPerSample = 8;
    eightBit.blockAlign = 1;
    eightBit.avgBytesPerSec = 8000;
    WaveFormat notPcm = Pcm16(1, 8000);
    notPcm.formatTag = 3;
    WaveFormat wrongRate = Pcm16(2, 8000);
    // Two channels at 8000 Hz need 32000 bytes per second, so 8000 does not match.
    wrongRate.avgBytesPerSec = 8000;
    struct Case {
        const char* name;
        WaveFormat format;
        bool playable;
    } cases[] = {
        {"8000 mono", Pcm16(1, 8000), true},       {"44100 stereo", Pcm16(2, 44100), true},
        {"three channels", Pcm16(3, 8000), false}, {"500 Hz", Pcm16(1, 500), false},
        {"8 bits", eightBit, false},               {"float tag", notPcm, false},
        {"inconsistent byte rate", wrongRate, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaveOut::Query(c.format), c.playable) << c.name;
        WaveOut* w = WaveOut::Open(c.format);
        EXPECT_EQ(w != nullptr, c.playable) << c.name;
        if (w) w->Close();
    }
}

TEST_F(HeadlessWaveOut, BuffersCompleteInOrderOnTheClock)
{
    Buffer a(800), b(400);  // 100 ms and 50 ms at 8000 Hz
    Queue(a);
    Queue(b);
    EXPECT_TRUE(a.header.flags & WAVE_INQUEUE);
    After(99);
    EXPECT_FALSE(a.Done());
    After(1);
    EXPECT_TRUE(a.Done());
    EXPECT_FALSE(a.header.flags & WAVE_INQUEUE);
    EXPECT_FALSE(b.Done());
    After(50);
    EXPECT_TRUE(b.Done());

    // Time with nothing queued is not made up: a new buffer plays from its write.
    After(1000);
    Buffer c(80);
    Queue(c);
    // 80 frames last 10 ms, counted from the write rather than from the idle time before it.
    After(9);
    EXPECT_FALSE(c.Done());
    After(1);
    EXPECT_TRUE(c.Done());
}

TEST_F(HeadlessWaveOut, PauseHoldsPlaybackAndResetFinishesEverything)
{
    Buffer a(800), b(800);
    Queue(a);
    Queue(b);
    After(50);
    out->Pause();
    // Time spent paused does not count: a played 50 ms before the pause and needs 50 more after
    // Restart.
    After(500);
    EXPECT_FALSE(a.Done());
    out->Restart();
    After(50);
    EXPECT_TRUE(a.Done());
    EXPECT_FALSE(b.Done());
    // b is still queued, so neither Unprepare nor Close may go ahead until Reset marks it done.
    EXPECT_EQ(out->Unprepare(&b.header), WAVE_STILLPLAYING);
    EXPECT_EQ(out->Close(), WAVE_STILLPLAYING);
    EXPECT_EQ(out->Reset(), WAVE_OK);
    EXPECT_TRUE(b.Done());
    EXPECT_EQ(out->Unprepare(&b.header), WAVE_OK);
    EXPECT_FALSE(b.header.flags & WAVE_PREPARED);
}

TEST_F(HeadlessWaveOut, WriteNeedsAPreparedWholeBuffer)
{
    Buffer a(10);
    EXPECT_EQ(out->Write(&a.header), WAVE_UNPREPARED);
    out->Prepare(&a.header);
    a.header.bufferLength = 7;  // not a whole frame
    EXPECT_EQ(out->Write(&a.header), WAVE_INVALID);
    a.header.bufferLength = 20;
    EXPECT_EQ(out->Write(&a.header), WAVE_OK);
    EXPECT_EQ(out->Write(&a.header), WAVE_STILLPLAYING) << "already queued";
    EXPECT_EQ(out->Write(nullptr), WAVE_INVALID);
    out->Reset();  // the buffer leaves the queue before it goes out of scope
}

TEST_F(HeadlessWaveOut, CaptureRecordsWhatIsWrittenWithTheVolumeApplied)
{
    out->Close();
    out = nullptr;
    tavtest::TempDir dir;
    SelectWaveOutBackend(WaveOutBackend::Headless, dir.File("capture.wav"));
    out = WaveOut::Open(Pcm16(1, 8000));
    Buffer loud(3, 20000), quiet(2, -20000);
    Queue(loud);
    // Mono follows the low 16 bits: 0x8000FFFF keeps full scale for quiet, and 0x00008000 halves
    // the next buffer's 20000 to 10000.
    WaveOut::SetVolume(0x8000FFFF);  // mono follows the left half
    Queue(quiet);
    WaveOut::SetVolume(0x00008000);
    Buffer half(1, 20000);
    Queue(half);
    // A second output with another format plays but stays out of the capture, which holds only the
    // first format's 6 mono values.
    WaveOut* other = WaveOut::Open(Pcm16(2, 8000));  // another format is not captured
    Buffer stereo(2, 5);
    other->Prepare(&stereo.header);
    other->Write(&stereo.header);
    other->Reset();
    other->Close();
    out->Reset();
    SelectWaveOutBackend(WaveOutBackend::Headless);  // finishes the file

    std::string wav = dir.Read("capture.wav");
    // 44 header bytes plus 3 + 2 + 1 samples of 2 bytes each.
    ASSERT_EQ(wav.size(), 44u + 12u);
    uint16_t channels;
    uint32_t rate, dataBytes;
    std::memcpy(&channels, wav.data() + 22, 2);
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&dataBytes, wav.data() + 40, 4);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 8000u);
    EXPECT_EQ(dataBytes, 12u);
    std::vector<int16_t> samples(6);
    std::memcpy(samples.data(), wav.data() + 44, 12);
    EXPECT_EQ(samples, (std::vector<int16_t>{20000, 20000, 20000, -20000, -20000, 10000}));
    EXPECT_EQ(quiet.samples[0], -20000) << "the caller's buffer is left as it was";
}

// The listener's level and mute scale what is played and captured, on top of the program's
// volume, from the next buffer written.
TEST_F(HeadlessWaveOut, TheOutputLevelAndMuteScaleEverythingWritten)
{
    out->Close();
    out = nullptr;
    tavtest::TempDir dir;
    SelectWaveOutBackend(WaveOutBackend::Headless, dir.File("capture.wav"));
    out = WaveOut::Open(Pcm16(1, 8000));
    struct Step {
        int level;
        bool muted;
        uint32_t volume;
        int16_t expected;
    };
    // The level is a percentage applied on top of the program volume. Level 50 halves 20000 to
    // 10000, level 50 with volume 0x8000 gives 5000, mute or level 0 gives silence, and 150 is
    // held at 100.
    const Step steps[] = {
        {100, false, 0xFFFFFFFF, 20000}, {50, false, 0xFFFFFFFF, 10000}, {50, true, 0xFFFFFFFF, 0},
        {50, false, 0x00008000, 5000},   {0, false, 0xFFFFFFFF, 0},      {150, false, 0xFFFFFFFF, 20000},
    };
    std::vector<Buffer> buffers;
    // Reserving keeps each Buffer at its address while earlier ones are still queued by header
    // address.
    buffers.reserve(std::size(steps));
    for (const Step& step : steps) {
        SetOutputLevel(step.level);
        SetOutputMuted(step.muted);
        WaveOut::SetVolume(step.volume);
        buffers.emplace_back(1, 20000);
        Queue(buffers.back());
    }
    EXPECT_EQ(GetOutputLevel(), 100) << "levels are clamped to 0..100";
    // Level and mute are global, so they are put back before the capture ends.
    SetOutputLevel(100);
    SetOutputMuted(false);
    out->Reset();
    SelectWaveOutBackend(WaveOutBackend::Headless);

    const std::string wav = dir.Read("capture.wav");
    ASSERT_EQ(wav.size(), 44u + 2 * std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        int16_t sample;
        std::memcpy(&sample, wav.data() + 44 + 2 * i, 2);
        // A tolerance of 1 allows for rounding in the scaling.
        EXPECT_NEAR(sample, steps[i].expected, 1) << "step " << i;
    }
}

// A backend that is there but finds no sound device (SDL with a driver that does not
// exist): with the fallback the outputs play silently on the clock, and say so; without
// it nothing opens.
TEST(SdlWaveOut, WithoutASoundDeviceOutputsFallBackToSilence)
{
    // A driver name that matches nothing leaves SDL with no device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    InstallSdlBackends();
    UseVirtualClock(true);
    const WaveFormat f = Pcm16(1, 8000);
    SelectWaveOutBackend(WaveOutBackend::Sdl);
    EXPECT_FALSE(WaveOut::Query(f));
    // Without the fallback there is no device, so Query refuses and the output is not running
    // silent.
    EXPECT_FALSE(WaveOutRunsSilent());

    SetSilentFallback(true);
    EXPECT_TRUE(WaveOut::Query(f));
    EXPECT_TRUE(WaveOutRunsSilent());
    WaveOut* out = WaveOut::Open(f);
    ASSERT_NE(out, nullptr);
    Buffer a(80);
    out->Prepare(&a.header);
    out->Write(&a.header);
    Sleep(10);  // 80 frames at 8000 Hz
    out->Poll();
    EXPECT_TRUE(a.Done());
    EXPECT_EQ(out->Close(), WAVE_OK);

    SetSilentFallback(false);
    SelectWaveOutBackend(WaveOutBackend::Headless);
    EXPECT_FALSE(WaveOutRunsSilent()) << "a new choice of backend tries the device again";
    UseVirtualClock(false);
    unsetenv("SDL_AUDIODRIVER");
}

// The desktop backend through SDL's silent driver: buffers are done once SDL has taken
// them, in real time, and the capture holds what was written.
TEST(SdlWaveOut, BuffersCompleteThroughTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InstallSdlBackends();
    tavtest::TempDir dir;
    SelectWaveOutBackend(WaveOutBackend::Sdl, dir.File("desktop.wav"));
    WaveFormat f = Pcm16(1, 8000);
    ASSERT_TRUE(WaveOut::Query(f));
    WaveOut* out = WaveOut::Open(f);
    ASSERT_NE(out, nullptr);
    Buffer a(80), b(80);
    out->Prepare(&a.header);
    out->Prepare(&b.header);
    out->Write(&a.header);
    out->Write(&b.header);
    // This runs in real time: it polls every 5 ms until both buffers are done, for at most 5
    // seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(a.Done() && b.Done()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        out->Poll();
    }
    EXPECT_TRUE(a.Done());
    EXPECT_TRUE(b.Done());
    EXPECT_EQ(out->Close(), WAVE_OK);
    SelectWaveOutBackend(WaveOutBackend::Headless);
    // Two 80-frame mono buffers give 160 two-byte samples after the 44-byte header.
    EXPECT_EQ(dir.Read("desktop.wav").size(), 44u + 2u * 160u);
}
