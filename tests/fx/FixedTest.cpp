/*
 * Checks the 16.16 fixed-point helpers declared in TAVFXMath.h against hand-worked values:
 * multiply, divide and reciprocal, vector length, normalize, dot and cross products, and the
 * random step. Each table case holds an exact expected result, so any change in rounding
 * direction, intermediate width or wrap-around fails a case. Multiply cases run in both operand
 * orders, and each random case feeds the same seed to both random functions.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TAVFXMath.h"

namespace {

// Left operand, right operand and exact result; the random table reuses it with b left at 0.
struct BinaryCase {
    int a;
    int b;
    int expected;
};

TEST(FixedTest, MultiplyTruncatesTowardZeroAndWraps)
{
    // For example, −3 · 0x8000 is −98304, which is −1.5 after dividing by 65536; truncation toward
    // zero gives −1 where a plain arithmetic shift would give −2. Likewise 65537 · 32767 / 65536
    // is 32767.49, so the result is −0x7FFF.
    const BinaryCase cases[] = {
        {-1, 0x8000, 0},  // −1/65536 · 0.5 truncates to 0, not −1
        {1, 0x8000, 0},
        {-3, 0x8000, -1},
        {0x10000, 0x10000, 0x10000},
        {0x8000, 0x8000, 0x4000},
        {-0x18000, 0x10000, -0x18000},
        {-0x18000, -0x20000, 0x30000},
        {0x7FFF0000, 0x20000, int(0xFFFE0000)},  // 32767 · 2 wraps modulo 2^32
        {INT_MIN, 0x10000, INT_MIN},
        {INT_MIN, -0x10000, INT_MIN},
        {INT_MIN, INT_MIN, 0},           // 2^46 keeps no low 32 bits
        {-0x10001, 0x7FFF, -0x7FFF},     // just above an integer in magnitude
        {-0x7FFFFFFF, 0x7FFFFFFF, 0x10000},  // the wrapped magnitude negated
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
        EXPECT_EQ(tavFixMul(c.a, c.b), c.expected);
        // The swapped order requires the sign handling to be symmetric, not only the magnitude.
        EXPECT_EQ(tavFixMul(c.b, c.a), c.expected);
    }
}

TEST(FixedTest, DivideAndReciprocalUse64BitIntermediates)
{
    // {0x40000, −0x20000} is 4 / −2 = −2, that is −0x20000.
    const BinaryCase divides[] = {
        {0x10000, 0x20000, 0x8000},
        {-1, 0x20000, 0},  // −0.5/65536 truncates toward zero
        {0x7FFF0000, 0x7FFF0000, 0x10000},  // a << 16 needs 64 bits
        {0x40000, -0x20000, -0x20000},
        {5, 0, 0},  // no trap on a zero divisor
    };
    for (const BinaryCase& c : divides) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(tavFixDiv(c.a, c.b), c.expected);
    }
    EXPECT_EQ(tavFixRecip(0x10000), 0x10000);
    EXPECT_EQ(tavFixRecip(0x40000), 0x4000);
    EXPECT_EQ(tavFixRecip(-0x20000), -0x8000);
    // 2^32 / 65 is 66076419.7, truncated to 66076419; MatrixTest expects the same value as the
    // reciprocal of a w of 65.
    EXPECT_EQ(tavFixRecip(65), 66076419);
    EXPECT_EQ(tavFixRecip(1), 0);  // 2^32 wraps to 0 in 32 bits
    EXPECT_EQ(tavFixRecip(0), 0);
}

TEST(FixedTest, VectorArithmetic)
{
    const int one = TAVFX_ONE;
    // The 3-4-5 right triangle gives an exact length.
    EXPECT_EQ(tavVectorLength({3 * one, 4 * one, 0}), 5 * one);
    EXPECT_EQ(tavVectorLength({0, 0, -2 * one}), 2 * one);
    // Components of 32767 give a length beyond 32 bits: it saturates.
    EXPECT_EQ(tavVectorLength({INT_MAX, INT_MAX, INT_MAX}), INT_MAX);

    const TAVFXVECTOR n = tavNormalize({0, 3 * one, 4 * one});
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, tavFixDiv(3 * one, 5 * one));
    EXPECT_EQ(n.z, tavFixDiv(4 * one, 5 * one));
    const TAVFXVECTOR zero = tavNormalize({0, 0, 0});
    EXPECT_EQ(zero.x | zero.y | zero.z, 0);

    // 1·4 + 2·(−5) + 3·6 = 12.
    EXPECT_EQ(tavDotProduct({one, 2 * one, 3 * one}, {4 * one, -5 * one, 6 * one}), 12 * one);
    struct CrossCase {
        TAVFXVECTOR a, b, expected;
    };
    // The last case is (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3); the fourth shows that
    // swapping the operands flips the sign.
    const CrossCase crosses[] = {
        {{one, 0, 0}, {0, one, 0}, {0, 0, one}},
        {{0, one, 0}, {0, 0, one}, {one, 0, 0}},
        {{0, 0, one}, {one, 0, 0}, {0, one, 0}},
        {{0, one, 0}, {one, 0, 0}, {0, 0, -one}},
        {{one, 2 * one, 3 * one}, {4 * one, 5 * one, 6 * one}, {-3 * one, 6 * one, -3 * one}},
    };
    for (const CrossCase& c : crosses) {
        const TAVFXVECTOR r = tavCrossProduct(c.a, c.b);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.z, c.expected.z);
    }
}

TEST(FixedTest, RandomStep)
{
    // Only the seed in a is used; 0x269EC3 >> 16 is 0x26, which is 38.
    const BinaryCase cases[] = {
        {0, 0, 38},  // 0x269EC3 >> 16
        {1, 0, 0x29},
        {-1, 0, 0x23},
        {0x8000, 0, 0xA225},  // the product wraps and the top bit is set before the mask
    };
    for (const BinaryCase& c : cases) {
        EXPECT_EQ(tavRand(c.a), c.expected) << c.a;
        EXPECT_EQ(tavRandF(c.a), c.expected) << c.a;
    }
}

} // namespace
