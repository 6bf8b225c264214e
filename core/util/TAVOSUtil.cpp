/*
 * Reads the platform clock and UTC calendar, and makes pseudo-random values from one shared step.
 * Both Random overloads take bits 16..30 of the next seed; the pointer form also stores that seed
 * back.
 */
#include "TAVOSUtil.h"

#include "platform/Clock.h"

namespace {

// The generator's step in 32-bit wrap-around arithmetic (unsigned, so overflow is defined).
uint32_t NextSeed(uint32_t seed)
{
    return seed * 214013u + 0x269EC3u;
}

}  // namespace

int TAVOSUtil::GetTimer()
{
    return int(tavplat::GetTickCount());
}

int TAVOSUtil::GetDateTime(TAVDATETIME* dt)
{
    tavplat::SystemTime t = tavplat::GetSystemTimeUtc();
    *dt = TAVDATETIME{t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute, t.second};
    return 0;
}

int TAVOSUtil::Random(int seed)
{
    // Seed 0 steps to 0x269EC3, which gives 38.
    return int((NextSeed(uint32_t(seed)) >> 16) & 0x7FFF);
}

int TAVOSUtil::Random(int* seed)
{
    *seed = int(NextSeed(uint32_t(*seed)));
    return int((uint32_t(*seed) >> 16) & 0x7FFF);
}

int TAVOSUtil::Noise(int n)
{
    uint32_t x = uint32_t(n) ^ (uint32_t(n) << 13);
    // The mask clears the sign bit, so the result is never negative.
    return int(((x * x * 15731u + 789221u) * x - 771171059u) & 0x7FFFFFFFu);
}
