// Envelopes walked tick by tick: interpolation, the resting last point, sustain and loop.
#include <gtest/gtest.h>

#include <vector>

#include "ModEnvelope.h"

namespace {

// Three points as tick and value pairs: 0 at tick 0, 256 at tick 4 and 128 at tick 8; Walk passes
// a point count of 3, so all three are used.
const TAVMODENVPOINT kPoints[TAVMOD_ENVPOINTS] = {{0, 0}, {4, 256}, {8, 128}};

// Steps one envelope for `ticks` ticks and collects each value; the key is down while t is below
// keyUpAt, and 99 is the fallback Step returns when the envelope gives no value.
std::vector<int> Walk(uint8_t flags, uint8_t sustain, uint8_t loopBegin, uint8_t loopEnd,
                      int ticks, int keyUpAt = 1000)
{
    TAVMODENVSTATE e = tavmodenv::Start(flags, 3, sustain, loopBegin, loopEnd, kPoints);
    std::vector<int> values;
    for (int t = 0; t < ticks; ++t) values.push_back(tavmodenv::Step(e, t < keyUpAt, 99));
    return values;
}

TEST(ModEnvelope, InterpolatesAndRestsOnTheLastPoint)
{
    // Trace: 256 over 4 ticks climbs 64 a tick, the drop to 128 over the next 4 ticks falls 32 a
    // tick, and from tick 8 on the value stays on the last point.
    EXPECT_EQ(Walk(1, 0, 0, 0, 11),
              (std::vector<int>{0, 64, 128, 192, 256, 224, 192, 160, 128, 128, 128}));
}

TEST(ModEnvelope, AnEnvelopeThatIsOffGivesTheFallback)
{
    EXPECT_EQ(Walk(0, 0, 0, 0, 2), (std::vector<int>{99, 99}));
}

TEST(ModEnvelope, SustainHoldsWhileTheKeyIsDown)
{
    // Sustain point 1 (256) holds while the key is down; with keyUpAt 6 the tick-6 step still
    // gives 256 and the walk moves on to 224 at tick 7.
    EXPECT_EQ(Walk(3, 1, 0, 0, 8), (std::vector<int>{0, 64, 128, 192, 256, 256, 256, 256}));
    EXPECT_EQ(Walk(3, 1, 0, 0, 8, 6), (std::vector<int>{0, 64, 128, 192, 256, 256, 256, 224}));
}

TEST(ModEnvelope, LoopGoesBackToItsFirstPoint)
{
    // With loop points 0..2, tick 8, which would reach 128, jumps back to point 0's value instead,
    // and the walk climbs again from there.
    EXPECT_EQ(Walk(5, 0, 0, 2, 10), (std::vector<int>{0, 64, 128, 192, 256, 224, 192, 160, 0, 64}));
}

TEST(ModEnvelope, DamagedPointCountsAndLoopPointsStayInsideThePoints)
{
    // One point holds its value; a loop end past the points never reads beyond them.
    TAVMODENVSTATE one = tavmodenv::Start(1, 1, 0, 0, 0, kPoints);
    // A count of one gives point 0's value on the first step.
    EXPECT_EQ(tavmodenv::Step(one, true, 99), 0);
    // A point count of 200 and loop points of 250 are run for 100 steps; field a must then be no
    // larger than TAVMOD_ENVPOINTS.
    TAVMODENVSTATE wild = tavmodenv::Start(5, 200, 0, 250, 250, kPoints);
    for (int t = 0; t < 100; ++t) tavmodenv::Step(wild, true, 99);
    EXPECT_LE(wild.a, TAVMOD_ENVPOINTS);
}

}  // namespace
