/*
 * Pins the outputs of TAVOSUtil's random and noise functions. It also checks the timer and date
 * functions against both the virtual clock, which moves only when tavplat::Sleep is called, and
 * the real clock.
 */
#include <gtest/gtest.h>

#include "TAVOSUtil.h"
#include "platform/Clock.h"

namespace {

TEST(OSUtilTest, RandomMatchesTheGenerator)
{
    EXPECT_EQ(TAVOSUtil::Random(0), 38);
    int seed = 0;
    // The pointer form returns the same value as the plain form for the same seed, and writes the
    // advanced state back into seed.
    EXPECT_EQ(TAVOSUtil::Random(&seed), 38);
    EXPECT_EQ(seed, 0x269EC3);
    // The seeded form continues the same sequence as chaining the stateless form's step.
    int second = TAVOSUtil::Random(&seed);
    EXPECT_EQ(second, TAVOSUtil::Random(0x269EC3));
    // Wrap-around: large and negative seeds stay in range.
    for (int s : {-1, 0x7FFFFFFF, int(0x80000000)}) {
        int r = TAVOSUtil::Random(s);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}

TEST(OSUtilTest, NoiseIsRepeatableAndPositive)
{
    EXPECT_EQ(TAVOSUtil::Noise(0), 1376312589);
    EXPECT_EQ(TAVOSUtil::Noise(12345), TAVOSUtil::Noise(12345));
    for (int n : {1, -1, 1 << 20, 0x7FFFFFFF}) EXPECT_GE(TAVOSUtil::Noise(n), 0);
}

TEST(OSUtilTest, VirtualClockMovesOnlyBySleeps)
{
    tavplat::UseVirtualClock(true);
    int start = TAVOSUtil::GetTimer();
    tavplat::Sleep(40);
    EXPECT_EQ(TAVOSUtil::GetTimer() - start, 40);
    // Together with the earlier 40 ms this makes 61040 ms, one minute and just over one second,
    // which the date below reports as minute 1 and second 1.
    tavplat::Sleep(61000);
    TAVDATETIME dt;
    EXPECT_EQ(TAVOSUtil::GetDateTime(&dt), 0);
    EXPECT_EQ(dt.year, 2001);
    EXPECT_EQ(dt.month, 1);
    EXPECT_EQ(dt.day, 1);
    EXPECT_EQ(dt.dayOfWeek, 1);  // Monday
    EXPECT_EQ(dt.minute, 1);
    EXPECT_EQ(dt.second, 1);
    // Switched back so that later tests read the real clock.
    tavplat::UseVirtualClock(false);
}

TEST(OSUtilTest, RealClockGivesPlausibleDate)
{
    TAVDATETIME dt;
    TAVOSUtil::GetDateTime(&dt);
    EXPECT_GE(dt.year, 2024);
    EXPECT_TRUE(dt.month >= 1 && dt.month <= 12);
    EXPECT_TRUE(dt.dayOfWeek >= 0 && dt.dayOfWeek <= 6);
    int t0 = TAVOSUtil::GetTimer();
    tavplat::Sleep(5);
    EXPECT_GE(TAVOSUtil::GetTimer() - t0, 5);
}

}  // namespace
