// The system object's music services on the host's audio device.
#include <gtest/gtest.h>

#include "TAVAudioDeviceWin32.h"
#include "TAVModAudioItem.h"
#include "TAVSimpleChannel.h"
#include "TAVSystem.h"
#include "platform/Clock.h"
#include "platform/WaveOut.h"

namespace {

// The system object with its music fields in view.
struct MusicSystem : TAVSystem {
    using TAVSystem::musicChannel;
    using TAVSystem::musicItem;
};

class SystemMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavplat::UseVirtualClock(true);
        tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);
        device = TAVAudioDeviceWin32::Create();
        TAVAUDIOFORMAT format{0, 0, 8000, 1000, 8};
        ASSERT_EQ(device->Reset(&format), 0);
        ASSERT_EQ(device->StartDevice(), 0);
        system.SetAudioDevice(device);
    }
    void TearDown() override
    {
        device->Release();
        tavplat::UseVirtualClock(false);
    }

    TAVSimpleChannel* Channel(int i) { return static_cast<TAVSimpleChannel*>(device->GetChannel(i)); }

    // Songs are paths the item cannot load: it then plays silence, which is all the
    // channel bookkeeping needs.
    TAVString song = u"/nonexistent/song.mod";
    TAVAudioDeviceWin32* device = nullptr;
    MusicSystem system;
};

TEST(SystemMusicWithoutDevice, EveryServiceButTheVolumeFails)
{
    MusicSystem system;
    EXPECT_EQ(system.PlayMusic(u"/nonexistent/song.mod"), -1);
    EXPECT_EQ(system.StopMusic(), -1);
    EXPECT_EQ(system.ReplayMusic(), -1);
    EXPECT_EQ(system.FreeMusic(), -1);
    EXPECT_EQ(system.SetMusicVol(100), 0);
    EXPECT_EQ(system.musicItem, nullptr);
}

TEST_F(SystemMusic, PlayStartsAModuleItemOnChannelZeroAtTopPriority)
{
    ASSERT_EQ(system.PlayMusic(song), 0);
    ASSERT_NE(system.musicItem, nullptr);
    EXPECT_EQ(system.musicItem->subType, 2);
    EXPECT_EQ(system.musicChannel, 0);
    EXPECT_EQ(Channel(0)->item, system.musicItem);
    EXPECT_EQ(Channel(0)->GetPriority(), 200);
    EXPECT_EQ(system.SetMusicVol(128), 0);
    EXPECT_EQ(Channel(0)->GetVol(0), 128);
}

TEST_F(SystemMusic, ReplayOnlyAfterStopAndFreeOnlyWhilePlaying)
{
    ASSERT_EQ(system.PlayMusic(song), 0);
    TAVAudioItem* item = system.musicItem;
    EXPECT_EQ(system.ReplayMusic(), -1);  // still playing: nothing changes
    EXPECT_EQ(Channel(0)->item, item);

    EXPECT_EQ(system.StopMusic(), 0);
    EXPECT_EQ(system.musicChannel, -1);
    EXPECT_TRUE(Channel(0)->IsIdel());
    EXPECT_EQ(system.StopMusic(), -1);
    EXPECT_EQ(system.FreeMusic(), -1);  // nothing playing: the item stays
    EXPECT_EQ(system.musicItem, item);

    EXPECT_EQ(system.ReplayMusic(), 0);
    EXPECT_EQ(system.musicChannel, 0);
    EXPECT_EQ(Channel(0)->item, item);

    EXPECT_EQ(system.FreeMusic(), 0);
    EXPECT_EQ(system.musicItem, nullptr);
    EXPECT_EQ(system.musicChannel, -1);
    EXPECT_TRUE(Channel(0)->IsIdel());
    EXPECT_EQ(system.ReplayMusic(), -1);
}

TEST_F(SystemMusic, PlayWhilePlayingReplacesTheItemOnChannelZero)
{
    ASSERT_EQ(system.PlayMusic(song), 0);
    TAVAudioItem* first = system.musicItem;
    ++first->refCount;  // keep it in view
    ASSERT_EQ(system.PlayMusic(song), 0);
    EXPECT_NE(system.musicItem, first);
    EXPECT_EQ(Channel(0)->item, system.musicItem);
    EXPECT_EQ(Channel(0)->GetPriority(), 200);
    // The system's reference and the channel's are both gone: only ours is left.
    EXPECT_EQ(first->refCount, 1);
    first->Release();
}

}  // namespace
