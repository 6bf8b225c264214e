#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "TAVFXMath.h"

namespace {

// π/2 and 2π in 16.16 radians.
constexpr int HALF_PI = 102944;
constexpr int TWO_PI = 411774;

TEST(TrigTest, TablesFollowTheirFormula)
{
    // Entry = f(2πi/512)·65536 + 0.5 truncated toward zero: −804.2 + 0.5 gives −803.
    EXPECT_EQ(tavQSin(257), -803);
    EXPECT_EQ(tavQSin(1), 804);
    EXPECT_EQ(tavQSin(128), 65536);
    EXPECT_EQ(tavQSin(384), -65535);  // −65536 + 0.5 truncates toward zero as well
    EXPECT_EQ(tavQCos(0), 65536);
    EXPECT_EQ(tavQCos(128), 0);
    EXPECT_EQ(tavQCos(256), -65535);
    EXPECT_EQ(tavQTan(64), 65536);
    EXPECT_EQ(tavQTan(448), -65535);
    // The tangent's poles hold what the single-precision formula yields, wrapped.
    EXPECT_EQ(tavQTan(128), -345243647);
    EXPECT_EQ(tavQTan(384), 1821900801);

    // Every entry away from the poles is near the function value: rounding toward zero
    // moves negative entries by up to one unit, the single-precision angle by a little more
    // where the tangent is steep.
    for (int i = 0; i < 512; ++i) {
        const double angle = 2.0 * M_PI * i / 512.0;
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(tavQSin(i) - std::lround(std::sin(angle) * 65536.0)), 1);
        EXPECT_LE(std::abs(tavQCos(i) - std::lround(std::cos(angle) * 65536.0)), 1);
        if (std::abs(i % 256 - 128) > 8) {
            const double t = std::tan(angle) * 65536.0;
            EXPECT_LE(std::abs(tavQTan(i) - t), 2.0 + std::abs(t) * 1e-6);
        }
    }
}

TEST(TrigTest, QuickFunctionsWrapTheStep)
{
    const int steps[] = {0, 1, 127, 255, 511, 512, 513, -1, -512, 1 << 20};
    for (int s : steps) {
        SCOPED_TRACE(s);
        EXPECT_EQ(tavQSin(s), tavQSin(s & 511));
        EXPECT_EQ(tavQCos(s), tavQCos(s & 511));
        EXPECT_EQ(tavQTan(s), tavQTan(s & 511));
    }
    EXPECT_EQ(tavQSin(512), tavQSin(0));
    EXPECT_EQ(tavQSin(-1), tavQSin(511));
    EXPECT_EQ(tavQSin(-1), -803);
}

TEST(TrigTest, RadianAnglesRoundToTheNearestStep)
{
    struct Case {
        int angle;
        int sin;
        int cos;
    };
    const Case cases[] = {
        {0, 0, 65536},
        {HALF_PI, 65536, 0},  // index 128
        {-HALF_PI, -65535, 0},  // negative angles wrap within the turn: index 384
        {2 * HALF_PI, tavQSin(256), -65535},
        {TWO_PI - 1, 0, 65536},  // just below a turn rounds to index 512, equal to index 0
        {TWO_PI + HALF_PI, 65536, 0},
        {402, tavQSin(0), tavQCos(0)},  // just under half a step rounds down
        {403, tavQSin(1), tavQCos(1)},  // half a step rounds up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(tavSin(c.angle), c.sin);
        EXPECT_EQ(tavCos(c.angle), c.cos);
    }
    EXPECT_EQ(tavTan(HALF_PI / 2), 65536);
    EXPECT_EQ(tavTan(HALF_PI), -345243647);
}

TEST(TrigTest, ArcTangentSearchesTheTable)
{
    EXPECT_EQ(tavQATan(0), 1);
    EXPECT_EQ(tavQATan(65536), 65);
    EXPECT_EQ(tavQATan(-65536), -65);
    EXPECT_EQ(tavQATan(INT_MAX), 127);
    EXPECT_EQ(tavQATan(INT_MIN), -127);
    // The result is odd and lands next to the step whose tangent was asked for.
    for (int k = -120; k <= 120; ++k) {
        const int r = tavQATan(tavQTan(k));
        SCOPED_TRACE(k);
        EXPECT_EQ(r & 1, 1);
        EXPECT_LE(std::abs(r - k), 1);
    }
}

TEST(TrigTest, ArcTangentOfTwoArgumentsCoversTheTurn)
{
    struct Case {
        int a;
        int b;
        int steps;
    };
    const Case cases[] = {
        {0, -5, -128},
        {0, 0, 128},
        {0, 7, 128},
        {-1, 0, -255},  // tavQATan(0) − 256
        {5, 5, 65},
        {5, -5, -65},
        {-5, 5, 191},  // −65 − 256 is below −256, so a turn is added
        {-5, -5, -191},
        {3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(tavQATan2(c.a, c.b), c.steps);
        // The radian forms: steps in 1/65536 turns times 2π.
        EXPECT_EQ(tavATan2(c.a, c.b), tavFixMul(c.steps * 128, TWO_PI));
    }
    EXPECT_EQ(tavATan(0), 804);
    EXPECT_EQ(tavATan(65536), tavFixMul(65 * 128, TWO_PI));
    EXPECT_FLOAT_EQ(tavSqrt(2.25f), 1.5f);
}

} // namespace
