// The backend table in a program that does not link the desktop backends: choosing them
// opens nothing (and loads no SDL2), the headless ones work as always.
#include <gtest/gtest.h>

#include "platform/Display.h"
#include "platform/WaveOut.h"

using namespace tavplat;

TEST(BackendTable, BackendsNotLinkedInOpenNothing)
{
    EXPECT_EQ(OpenDisplay(Backend::Sdl), nullptr);
    Display* headless = OpenDisplay(Backend::Headless);
    EXPECT_NE(headless, nullptr);
    CloseDisplay();

    WaveFormat f;
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = 1;
    f.samplesPerSec = 8000;
    f.blockAlign = 2;
    f.avgBytesPerSec = 16000;
    f.bitsPerSample = 16;
    SelectWaveOutBackend(Backend::Sdl);
    EXPECT_FALSE(WaveOut::Query(f));
    EXPECT_EQ(WaveOut::Open(f), nullptr);
    SelectWaveOutBackend(Backend::Headless);
    EXPECT_TRUE(WaveOut::Query(f));
    WaveOut* out = WaveOut::Open(f);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Close(), WAVE_OK);
}
