/*
 * Drives a simple mixing channel with items from AudioTestSupport, mixing into zeroed 32-bit
 * buffers and checking the frames that come out. Each test plays an item with a TAVAUDIOPLAYINFO
 * built by Info, calls Mix, and then inspects the channel's position, loop counter, priority and
 * idle state and the item's reference count. Notifications go through RecordNotification into
 * g_notified, which SetUp clears along with the channel, so a test sees only its own callbacks.
 * The tests cover one-shot and looping play, counted loops, volume across layouts, priority and
 * lock rules, pause, skipping, items that yield nothing, and starting a new sound from inside the
 * callback.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TAVRowAudioItemEx.h"
#include "TAVSimpleChannel.h"

using namespace tavtest;

namespace {

// Holds the last notification received and how many arrived. reserved starts at -1 so that a
// callback passing 0 can be told apart from no callback at all.
struct Notifications {
    int calls = 0;
    int32_t message = 0, userData = 0, reserved = -1;
};
Notifications g_notified;

void RecordNotification(int32_t message, int32_t userData, int32_t reserved)
{
    ++g_notified.calls;
    g_notified.message = message;
    g_notified.userData = userData;
    g_notified.reserved = reserved;
}

// Builds play settings with RecordNotification as callback and userData 77, passing the one volume
// in both volume fields. flags choose looping, counted loops and notification.
TAVAUDIOPLAYINFO Info(int flags, int loopCount = 0, int volume = 256, int priority = 150)
{
    return TAVAUDIOPLAYINFO{flags, priority, 0, RecordNotification, 77, 8000, volume, volume, loopCount};
}

class SimpleChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_notified = {};
        channel.reset(TAVSimpleChannel::Create());
        // Sets mono output at 8000 Hz; a test that needs another layout calls Reset itself.
        TAVAUDIOFORMAT mono{0, 0, 8000, 1000, 8};
        channel->Reset(&mono);
    }
    // Mixes one buffer of `frames` frames (cleared first) and returns it.
    std::vector<int32_t> MixBuffer(int frames, int stereo = 0)
    {
        std::vector<int32_t> buf(size_t(frames * (stereo + 1)), 0);
        // Every Mix in these tests is expected to return -1.
        EXPECT_EQ(channel->Mix(buf.data(), frames), -1);
        return buf;
    }

    TAVRef<TAVSimpleChannel> channel;
};

// Values of `item` repeated `passes` times and cut to n, zeros after.
std::vector<int32_t> Repeated(const std::vector<int16_t>& item, int passes, int n)
{
    std::vector<int32_t> v(static_cast<size_t>(n), 0);
    // Filling stops once i / size reaches passes. For 300 values, passes 4 and n 1000, all 1000
    // are filled, since 999 / 300 is 3. With passes 1, every frame from 300 onward stays 0.
    for (int i = 0; i < n && i / int(item.size()) < passes; ++i) v[size_t(i)] = item[size_t(i) % item.size()];
    return v;
}

}  // namespace

TEST_F(SimpleChannel, ItemShorterThanTheBufferPlaysOnceAndStops)
{
    auto values = Ramp(300);
    auto item = MakeItem(values);
    TAVAUDIOPLAYINFO info = Info(TAVPLAY_NOTIFY);
    ASSERT_EQ(channel->PlayItem(item.get(), &info), 0);
    // The channel holds one reference while the item plays, on top of the test's own.
    EXPECT_EQ(item->refCount, 2);
    EXPECT_EQ(channel->GetPriority(), 150);

    EXPECT_EQ(MixBuffer(1000), Repeated(values, 1, 1000));
    EXPECT_TRUE(channel->IsIdel());
    EXPECT_EQ(channel->GetPriority(), 0);
    EXPECT_EQ(item->refCount, 1) << "the channel released the item";
    // The 700 frames after the item ended still count, so the total follows the 1000 requested,
    // not the 300 delivered.
    EXPECT_EQ(channel->GetSamplePlayed(), 1000) << "counted by request";
    EXPECT_EQ(g_notified.calls, 1);
    // The end is reported once, with message 1, the play's userData 77 and reserved 0.
    EXPECT_EQ(g_notified.message, 1);
    EXPECT_EQ(g_notified.userData, 77);
    EXPECT_EQ(g_notified.reserved, 0);
}

TEST_F(SimpleChannel, LoopFillsTheBufferWithRepeatedPasses)
{
    auto values = Ramp(300);
    auto item = MakeItem(values);
    TAVAUDIOPLAYINFO info = Info(TAVPLAY_LOOP, 5);
    channel->PlayItem(item.get(), &info);
    EXPECT_EQ(MixBuffer(1000), Repeated(values, 4, 1000));
    // 1000 frames are three passes of 300 plus 100 frames into the fourth. loopCount fell from 5
    // to 2, one per finished pass, but without TAVPLAY_LOOPCOUNT it does not stop the loop.
    EXPECT_EQ(channel->position, 100);
    EXPECT_EQ(channel->loopCount, 2) << "decremented per pass, no effect without LOOPCOUNT";
    EXPECT_FALSE(channel->IsIdel());
    // The next buffer goes on from frame 100 of the fourth pass.
    auto next = MixBuffer(250);
    // Frames 100 to 299 give values 101 to 300, then the item wraps to value 1 at index 200.
    EXPECT_EQ(next[0], 101);
    EXPECT_EQ(next[199], 300);
    EXPECT_EQ(next[200], 1);
}

TEST_F(SimpleChannel, LoopCountPlaysThatManyPassesThenNotifiesOnce)
{
    auto values = Ramp(300);
    auto item = MakeItem(values);
    TAVAUDIOPLAYINFO info = Info(TAVPLAY_LOOP | TAVPLAY_LOOPCOUNT | TAVPLAY_NOTIFY, 2);
    channel->PlayItem(item.get(), &info);
    // Two passes fill 600 frames and the remaining 400 stay zero.
    EXPECT_EQ(MixBuffer(1000), Repeated(values, 2, 1000));
    EXPECT_TRUE(channel->IsIdel());
    EXPECT_EQ(g_notified.calls, 1);
    // A further buffer after the end must not report the end a second time.
    MixBuffer(1000);
    EXPECT_EQ(g_notified.calls, 1);
}

TEST_F(SimpleChannel, VolumeScalesEveryLayout)
{
    // Each case resets the output layout and mixes one item. Volume 256 is unity and 1024 is four
    // times louder, and the int32 buffer keeps 120000 unclipped. Volume 128 scales -101 to -12928
    // >> 8 = -51. Mono into stereo writes each scaled value to both sides: 10 at 512 gives 20, 20.
    // Stereo into mono halves the sum, rounding down: 100 + 51 gives 75, and -7 + -8 gives -8.
    struct Case {
        int itemStereo, outStereo, volume;
        std::vector<int16_t> values;
        std::vector<int32_t> expected;
    } cases[] = {
        {0, 0, 256, {100, -100}, {100, -100}},
        {0, 0, 128, {100, -101}, {50, -51}},  // arithmetic shift rounds down
        {0, 0, 1024, {30000, -30000}, {120000, -120000}},
        {0, 1, 512, {10, -3}, {20, 20, -6, -6}},
        {1, 0, 256, {100, 51, -7, -8}, {75, -8}},  // (left + right) / 2
        {1, 1, 256, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TAVAUDIOFORMAT layout{0, c.outStereo, 8000, 1000, 8};
        channel->Reset(&layout);
        auto item = MakeItem(c.values, c.itemStereo);
        TAVAUDIOPLAYINFO info = Info(0, 0, c.volume);
        channel->PlayItem(item.get(), &info);
        int frames = int(c.values.size()) / (c.itemStereo + 1);
        EXPECT_EQ(MixBuffer(frames, c.outStereo), c.expected)
            << c.itemStereo << "->" << c.outStereo << " at " << c.volume;
    }
}

TEST_F(SimpleChannel, VolumeRateAndPriorityRules)
{
    struct VolCase {
        int set, stored;
    } vols[] = {{5000, 1024}, {1024, 1024}, {300, 300}, {1, 1}, {0, 1}, {-20, 1}};
    for (const VolCase& v : vols) {
        EXPECT_EQ(channel->SetVol(1, v.set), 0);
        EXPECT_EQ(channel->GetVol(0), v.stored) << v.set;
    }
    EXPECT_EQ(channel->GetRate(), 256);
    // The rate reads 256 and SetRate refuses to change it.
    EXPECT_EQ(channel->SetRate(512), -1);

    // Idle: priority changes and locks have no effect.
    channel->SetPriority(150);
    channel->LockChannel();
    EXPECT_EQ(channel->GetPriority(), 0);
    EXPECT_EQ(channel->Pause(), -1);
    EXPECT_EQ(channel->Resume(), -1);
    EXPECT_EQ(channel->SkipSample(5), -1);

    auto item = MakeItem(Ramp(10));
    struct PlayCase {
        int requested, clamped;
    } plays[] = {{50, 100}, {100, 100}, {170, 170}, {200, 200}, {999, 200}};
    for (const PlayCase& p : plays) {
        TAVAUDIOPLAYINFO info = Info(0, 0, 256, p.requested);
        channel->PlayItem(item.get(), &info);
        EXPECT_EQ(channel->GetPriority(), p.clamped) << p.requested;
    }
    channel->SetPriority(20);
    EXPECT_EQ(channel->GetPriority(), 100);
    channel->SetPriority(180);
    EXPECT_EQ(channel->GetPriority(), 180);

    channel->LockChannel();
    channel->LockChannel();
    // Each lock adds 255 to the reported priority, so two locks on 180 give 690. The lock taken
    // earlier while idle did not count.
    EXPECT_EQ(channel->GetPriority(), 180 + 510);
    EXPECT_TRUE(channel->IsLocked());
    channel->SetPriority(150);  // no effect while locked
    channel->UnlockChannel();
    // Each unlock takes 255 off; an unlock with no lock left changes nothing.
    EXPECT_EQ(channel->GetPriority(), 180 + 255);
    channel->UnlockChannel();
    channel->UnlockChannel();  // not locked any more: no effect
    EXPECT_EQ(channel->GetPriority(), 180);
    EXPECT_FALSE(channel->IsLocked());
}

TEST_F(SimpleChannel, PauseSilencesUntilResume)
{
    auto values = Ramp(100);
    auto item = MakeItem(values);
    TAVAUDIOPLAYINFO info = Info(0);
    channel->PlayItem(item.get(), &info);
    auto first = MixBuffer(30);
    EXPECT_EQ(first[29], 30);
    ASSERT_EQ(channel->Pause(), 0);
    EXPECT_EQ(MixBuffer(30), std::vector<int32_t>(30, 0));
    // A paused Mix writes zeros and leaves the played count at 30.
    EXPECT_EQ(channel->GetSamplePlayed(), 30) << "a paused pass does not move on";
    ASSERT_EQ(channel->Resume(), 0);
    auto resumed = MixBuffer(30);
    EXPECT_EQ(resumed[0], 31) << "play continues where it paused";
    EXPECT_EQ(channel->GetSamplePlayed(), 60);
}

TEST_F(SimpleChannel, SkipSampleMovesThePosition)
{
    auto item = MakeItem(Ramp(100));
    TAVAUDIOPLAYINFO info = Info(0);
    channel->PlayItem(item.get(), &info);
    ASSERT_EQ(channel->SkipSample(40), 0);
    // Skipping 40 frames from the start makes the next frame the 41st value.
    EXPECT_EQ(MixBuffer(5), (std::vector<int32_t>{41, 42, 43, 44, 45}));
}

// A looping play of an item that yields nothing ends the call's mixing instead of
// restarting forever; it goes on once the item delivers again.
TEST_F(SimpleChannel, LoopingAnItemThatYieldsNothingDoesNotSpin)
{
    TAVRef<TAVRowAudioItemEx> wave(TAVRowAudioItemEx::Create());
    TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
    auto values = Ramp(10);
    wave->SetItemData(&f, 10, values.data());
    wave->StopPlay();
    TAVRef<TAVRowAudioItem> empty(TAVRowAudioItem::Create());

    // A stopped waveform and an empty item both give 0 frames. Each of them, under both loop flag
    // sets and a loopCount of 1000, must yield a silent buffer while the channel stays busy.
    for (TAVAudioItem* item : {static_cast<TAVAudioItem*>(wave.get()), static_cast<TAVAudioItem*>(empty.get())}) {
        for (int flags : {int(TAVPLAY_LOOP), TAVPLAY_LOOP | TAVPLAY_LOOPCOUNT}) {
            TAVAUDIOPLAYINFO info = Info(flags, 1000);
            channel->PlayItem(item, &info);
            EXPECT_EQ(MixBuffer(100), std::vector<int32_t>(100, 0));
            EXPECT_FALSE(channel->IsIdel()) << "a looping play keeps its channel";
        }
    }
    wave->StartPlay();
    TAVAUDIOPLAYINFO info = Info(TAVPLAY_LOOP);
    channel->PlayItem(wave.get(), &info);
    // The waveform's first read lands on index 1, so the looping play starts at value 2.
    EXPECT_EQ(MixBuffer(3), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(SimpleChannel, StopAndReplayReleaseTheHeldItem)
{
    auto a = MakeItem(Ramp(10));
    auto b = MakeItem(Ramp(10));
    TAVAUDIOPLAYINFO info = Info(0);
    channel->PlayItem(a.get(), &info);
    channel->PlayItem(a.get(), &info);
    EXPECT_EQ(a->refCount, 2) << "replaying the held item keeps one reference";
    channel->PlayItem(b.get(), &info);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(b->refCount, 2);
    EXPECT_EQ(channel->Stop(), 0);
    EXPECT_EQ(b->refCount, 1);
    EXPECT_TRUE(channel->IsIdel());
    EXPECT_EQ(channel->PlayItem(nullptr, &info), -1);
}

TEST_F(SimpleChannel, CallbackMayStartTheNextSoundOnTheSameChannel)
{
    // The lambda captures nothing, so it reaches the channel and the next item through these
    // statics.
    static TAVSimpleChannel* s_channel;
    static TAVAudioItem* s_next;
    s_channel = channel.get();
    auto first = MakeItem(Ramp(4, 1));
    auto second = MakeItem(Ramp(4, 50));
    s_next = second.get();
    TAVAUDIOPLAYINFO info = Info(TAVPLAY_NOTIFY);
    info.callback = [](int32_t, int32_t, int32_t) {
        TAVAUDIOPLAYINFO next{0, 100, 0, nullptr, 0, 8000, 256, 256, 0};
        s_channel->PlayItem(s_next, &next);
    };
    channel->PlayItem(first.get(), &info);
    // The second item starts within the same Mix call right after the first ends: values 1 to 4,
    // then 50 to 53, then zeros.
    EXPECT_EQ(MixBuffer(10), (std::vector<int32_t>{1, 2, 3, 4, 50, 51, 52, 53, 0, 0}));
    // The second play has flags 0 and no callback, so the channel ends idle.
    EXPECT_TRUE(channel->IsIdel());
}
