/*
 * Checks the fixed-point quaternion helpers against the matrix builders and against each other:
 * axis-angle and Euler-angle construction, conversion to a rotation matrix, products, and recovery
 * of axis and angle. Quaternions are initialised as {x, y, z, w}, so {0, 0, 0, ONE} is the
 * identity. Half angles pass through the table-based tavCos path, so comparisons with the
 * float-based matrix builders use wide tolerances, while routes that share the same half angle are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TAVFXMath.h"

namespace {

constexpr int ONE = TAVFX_ONE;
constexpr int HALF_PI = 102944;

void ExpectNear(const TAVFXMATRIX& a, const TAVFXMATRIX& b, int tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_LE(std::abs(a[i] - b[i]), tolerance) << "index " << i;
}

TEST(QuatnTest, RotationQuaternionsGiveRotationMatrices)
{
    // The quaternion matrix and the X and Z builders share their sign pattern; the Y
    // builder's ([2] = −sin, [8] = sin) turns the other way.
    struct Case {
        TAVFXVECTOR axis;
        TAVFXMATRIX (*matrix)(int);
        int sign;
    };
    const Case cases[] = {
        {{ONE, 0, 0}, tavRotateXMatrix, 1},
        {{0, ONE, 0}, tavRotateYMatrix, -1},
        {{0, 0, ONE}, tavRotateZMatrix, 1},
    };
    // −70000 covers a negative angle; angle >> 1 halves it to −35000.
    for (int angle : {HALF_PI, 30000, -70000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " axis " << c.axis.x
                                            << c.axis.y << c.axis.z);
            TAVFXQUATN q;
            tavQuatnFromRot(q, c.axis, angle);
            EXPECT_EQ(q.w, tavCos(angle >> 1));
            TAVFXMATRIX m;
            tavMatrixFromQuatn(m, q);
            // The quaternion's half angle goes through the 512-step tables.
            ExpectNear(m, c.matrix(c.sign * angle), 1200);
            EXPECT_EQ(m[3] | m[7] | m[11] | m[12] | m[13] | m[14], 0);
            EXPECT_EQ(m[15], ONE);
        }
    }

    TAVFXMATRIX id;
    tavMatrixFromQuatn(id, {0, 0, 0, ONE});
    ExpectNear(id, tavIdentityMatrix(), 0);
}

TEST(QuatnTest, AnglesBuildRotationsAboutEachAxis)
{
    // A single non-zero angle: a turns about Z, b about Y, c about X.
    const int angle = 45678;
    struct Case {
        int a, b, c;
        TAVFXVECTOR axis;
    };
    const Case cases[] = {
        {angle, 0, 0, {0, 0, ONE}},
        {0, angle, 0, {0, ONE, 0}},
        {0, 0, angle, {ONE, 0, 0}},
    };
    for (const Case& c : cases) {
        TAVFXQUATN fromAngles, fromRot;
        tavQuatnFromAngles(fromAngles, c.a, c.b, c.c);
        tavQuatnFromRot(fromRot, c.axis, angle);
        // Exact equality needs tavQuatnFromAngles to reach the same half-angle values as
        // tavQuatnFromRot when the other two angles are 0.
        EXPECT_EQ(fromAngles.x, fromRot.x);
        EXPECT_EQ(fromAngles.y, fromRot.y);
        EXPECT_EQ(fromAngles.z, fromRot.z);
        EXPECT_EQ(fromAngles.w, fromRot.w);
    }
}

TEST(QuatnTest, ProductComposesRotations)
{
    TAVFXQUATN a, b, p;
    tavQuatnFromRot(a, {0, 0, ONE}, HALF_PI / 2);
    tavQuatnFromRot(b, {0, 0, ONE}, HALF_PI / 2);
    tavQuatnMult(p, a, b);
    TAVFXQUATN whole;
    tavQuatnFromRot(whole, {0, 0, ONE}, HALF_PI);
    // Two eighth turns about Z must compose into the quarter turn within 8 steps; nothing feeds x
    // or y, so both stay exactly 0.
    EXPECT_NEAR(p.z, whole.z, 8);
    EXPECT_NEAR(p.w, whole.w, 8);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    // Non-commuting factors: i·j = k and j·i = −k; the output may alias an input.
    TAVFXQUATN i{ONE, 0, 0, 0}, j{0, ONE, 0, 0};
    tavQuatnMult(p, i, j);
    EXPECT_EQ(p.z, ONE);
    tavQuatnMult(p, j, i);
    EXPECT_EQ(p.z, -ONE);
    // i · i = −1, computed with the output and both inputs being one object.
    tavQuatnMult(i, i, i);
    EXPECT_EQ(i.w, -ONE);
    EXPECT_EQ(i.x, 0);
}

TEST(QuatnTest, AxisAndAngleComeBack)
{
    const TAVFXVECTOR axis = tavNormalize({ONE, 2 * ONE, -2 * ONE});
    TAVFXQUATN q;
    tavQuatnFromRot(q, axis, 80000);
    TAVFXVECTOR back{};
    int angle = 0;
    tavRotFromQuatn(back, angle, q);
    // The axis is (1, 2, −2) / 3, and 80000 is about 1.22 radians.
    EXPECT_NEAR(angle, 80000, 900);
    EXPECT_NEAR(back.x, axis.x, 64);
    EXPECT_NEAR(back.y, axis.y, 64);
    EXPECT_NEAR(back.z, axis.z, 64);

    // For the identity quaternion, the helper gives angle 0 and the zero vector as the axis.
    tavRotFromQuatn(back, angle, {0, 0, 0, ONE});
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(back.x | back.y | back.z, 0);
}

} // namespace
