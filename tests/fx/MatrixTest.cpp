/*
 * Checks the 4×4 fixed-point matrix helpers: builders, rotations, in-place multiplies, product,
 * transpose, rigid inverse, view and projection matrices, and point, normal and vertex-array
 * transforms. Matrices are 16 ints with the translation in entries 12 to 14, and points are row
 * vectors on the left, so a transform is v · M. Most checks compare one routine with an equivalent
 * built from tavMatrixMult or tavTransformVector and demand exact equality; only paths that
 * normalize, invert or divide get small tolerances in 1/65536 steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "TAVFXMath.h"

namespace {

constexpr int ONE = TAVFX_ONE;
// Angles are 16.16 radians, as the float reference at the rotation test shows; this is the quarter
// turn used by the rotation, projection and vector-array tests.
constexpr int HALF_PI = 102944;

// A general (not affine) matrix, so that every entry of a product matters.
TAVFXMATRIX Sample()
{
    TAVFXMATRIX m;
    // Entries run from −200000 at index 0 to 355015 at index 15; 200 is not a multiple of 37, so
    // none is zero, and all stay under about 5.5 units, so the products here stay far from 32-bit
    // wrap.
    for (int i = 0; i < 16; ++i)
        m[i] = (i * 37 - 200) * 1000 + (i & 3) * 5;
    return m;
}

// Rotation and translation: a rigid affine matrix.
TAVFXMATRIX Rigid()
{
    // The rotation part has zeros in entries 12 to 14, so the translation appended on the right
    // lands there as (3, −2, 7).
    TAVFXMATRIX m = tavMatrixMult(tavRotateYMatrix(40000), tavRotateXMatrix(-70000));
    tavTransR(3 * ONE, -2 * ONE, 7 * ONE, m);
    return m;
}

void ExpectNear(const TAVFXMATRIX& a, const TAVFXMATRIX& b, int tolerance)
{
    // Differences are in raw 1/65536 steps, so a tolerance of 32 is under 0.0005 of a unit.
    for (int i = 0; i < 16; ++i)
        EXPECT_LE(std::abs(a[i] - b[i]), tolerance) << "index " << i;
}

void ExpectEqual(const TAVFXMATRIX& a, const TAVFXMATRIX& b)
{
    ExpectNear(a, b, 0);
}

TEST(MatrixTest, BuildersFillTheirEntries)
{
    TAVFXMATRIX m = Sample();
    tavZeroMatrix(m);
    ExpectEqual(m, tavZeroMatrix());
    tavIdentityMatrix(m);
    ExpectEqual(m, tavIdentityMatrix());
    // The diagonal indices 0, 5, 10 and 15 are exactly those where i % 5 == 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? ONE : 0);

    const TAVFXMATRIX t = tavTranslateMatrix(1, 2, 3);
    ExpectEqual(t, tavTranslateMatrix(TAVFXVECTOR{1, 2, 3}));
    EXPECT_EQ(t[12], 1);
    EXPECT_EQ(t[13], 2);
    EXPECT_EQ(t[14], 3);
    EXPECT_EQ(t[15], ONE);

    const TAVFXMATRIX s = tavScaleMatrix(4, 5, 6);
    ExpectEqual(s, tavScaleMatrix(TAVFXVECTOR{4, 5, 6}));
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(s[5], 5);
    EXPECT_EQ(s[10], 6);
    EXPECT_EQ(s[15], ONE);
    // The single-argument overload scales all three axes alike.
    ExpectEqual(tavScaleMatrix(9), tavScaleMatrix(9, 9, 9));
}

TEST(MatrixTest, RotationsUseFloatingPointSineAndCosine)
{
    // A quarter turn: single-precision sine is exactly 1, cosine truncates to 0.
    struct Case {
        TAVFXMATRIX (*build)(int);
        int c0, c1, s0, s1;  // indices of the two cosines, −sin and +sin
    };
    const Case cases[] = {
        {tavRotateXMatrix, 5, 10, 6, 9},
        {tavRotateYMatrix, 0, 10, 2, 8},
        {tavRotateZMatrix, 0, 5, 1, 4},
    };
    for (const Case& c : cases) {
        const TAVFXMATRIX q = c.build(HALF_PI);
        EXPECT_EQ(q[c.c0], 0);
        EXPECT_EQ(q[c.c1], 0);
        EXPECT_EQ(q[c.s0], -ONE);
        EXPECT_EQ(q[c.s1], ONE);
        const TAVFXMATRIX r = c.build(30000);
        // The expected values repeat the float computation and the truncating int() conversion, so
        // the builders must convert the same way to match exactly.
        EXPECT_EQ(r[c.c0], int(std::cos(30000 / 65536.0f) * 65536.0f));
        EXPECT_EQ(r[c.s1], int(std::sin(30000 / 65536.0f) * 65536.0f));
        EXPECT_EQ(r[c.s0], -r[c.s1]);
        EXPECT_EQ(r[15], ONE);
    }
    // Rotating (1, 0, 0) a quarter turn about Z gives (0, −1, 0) for row vectors.
    const TAVFXVECTOR v = tavTransformVector({ONE, 0, 0}, tavRotateZMatrix(HALF_PI));
    // The row vector (1, 0, 0) picks row 0, whose entry 1 is −sin, so y becomes −ONE and x gets
    // the cosine, truncated to 0.
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, -ONE);
    EXPECT_EQ(v.z, 0);
}

TEST(MatrixTest, InPlaceRotationsAndTranslationsEqualTheProducts)
{
    const int angle = 51234;
    struct Case {
        std::string name;
        std::function<void(TAVFXMATRIX&)> inPlace;
        std::function<TAVFXMATRIX(const TAVFXMATRIX&)> product;
    };
    const Case cases[] = {
        {"RotXL", [&](TAVFXMATRIX& m) { tavRotXL(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(tavRotateXMatrix(angle), m); }},
        {"RotYL", [&](TAVFXMATRIX& m) { tavRotYL(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(tavRotateYMatrix(angle), m); }},
        {"RotZL", [&](TAVFXMATRIX& m) { tavRotZL(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(tavRotateZMatrix(angle), m); }},
        {"RotXR", [&](TAVFXMATRIX& m) { tavRotXR(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(m, tavRotateXMatrix(angle)); }},
        {"RotYR", [&](TAVFXMATRIX& m) { tavRotYR(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(m, tavRotateYMatrix(angle)); }},
        {"RotZR", [&](TAVFXMATRIX& m) { tavRotZR(angle, m); },
         [&](const TAVFXMATRIX& m) { return tavMatrixMult(m, tavRotateZMatrix(angle)); }},
    };
    // Each in-place form must equal its product bit for bit, so it must round every entry as
    // tavMatrixMult does; the product is taken of a fresh Sample() because m has already been
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAVFXMATRIX m = Sample();
        c.inPlace(m);
        ExpectEqual(m, c.product(Sample()));
    }

    // Translations of an affine matrix.
    const int x = 3 * ONE, y = -ONE / 2, z = 12345;
    // tavTransL is compared with T · M and tavTransR with M · T, the latter through its vector
    // overload.
    TAVFXMATRIX left = Rigid();
    tavTransL(x, y, z, left);
    ExpectEqual(left, tavMatrixMult(tavTranslateMatrix(x, y, z), Rigid()));
    TAVFXMATRIX right = Rigid();
    tavTransR(TAVFXVECTOR{x, y, z}, right);
    ExpectEqual(right, tavMatrixMult(Rigid(), tavTranslateMatrix(x, y, z)));
}

TEST(MatrixTest, ProductTransposeAndRigidInverse)
{
    const TAVFXMATRIX a = Sample();
    ExpectEqual(tavMatrixMult(a, tavIdentityMatrix()), a);
    ExpectEqual(tavMatrixMult(tavIdentityMatrix(), a), a);
    const TAVFXMATRIX t = tavMatrixTranspose(a);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[4 * r + c], a[4 * c + r]);

    // A rigid matrix times its inverse is the identity, both ways, up to the rounding of
    // fixed multiplies (a translation carried through the wrong axes would be off by
    // whole units).
    const TAVFXMATRIX m = Rigid();
    const TAVFXMATRIX inv = tavInverMatrix(m);
    ExpectNear(tavMatrixMult(m, inv), tavIdentityMatrix(), 32);
    ExpectNear(tavMatrixMult(inv, m), tavIdentityMatrix(), 32);
    // The inverse keeps the affine last column (0, 0, 0, ONE).
    EXPECT_EQ(inv[3] | inv[7] | inv[11], 0);
    EXPECT_EQ(inv[15], ONE);
    // A point taken there and back returns.
    const TAVFXVECTOR p{ONE, 2 * ONE, -3 * ONE};
    const TAVFXVECTOR back = tavTransformVector(tavTransformVector(p, m), inv);
    EXPECT_NEAR(back.x, p.x, 32);
    EXPECT_NEAR(back.y, p.y, 32);
    EXPECT_NEAR(back.z, p.z, 32);
}

TEST(MatrixTest, ViewMatrixTakesTheEyeToTheOrigin)
{
    const TAVFXVECTOR eye{0, 0, -10 * ONE}, at{0, 0, 0}, up{0, ONE, 0};
    const TAVFXMATRIX v = tavEasyViewMatrix(eye, at, up);
    // The equality shows that tavViewMatrix takes a direction, here at − eye = (0, 0, 10), where
    // tavEasyViewMatrix takes a target point.
    ExpectEqual(v, tavViewMatrix(eye, {0, 0, 10 * ONE}, up));
    // Columns: r = −(up × f) = (−1, 0, 0), u = −(f × r) = (0, 1, 0), f = (0, 0, 1).
    const TAVFXMATRIX expected = {{-ONE, 0, 0, 0, 0, ONE, 0, 0, 0, 0, ONE, 0, 0, 0, 10 * ONE, ONE}};
    ExpectEqual(v, expected);
    const TAVFXVECTOR p = tavTransformVector({ONE, 2 * ONE, 0}, v);
    // (1, 2, 0) lands at (−1, 2, 10): x flips with r = (−1, 0, 0), and z is the distance from the
    // eye at z = −10.
    EXPECT_EQ(p.x, -ONE);
    EXPECT_EQ(p.y, 2 * ONE);
    EXPECT_EQ(p.z, 10 * ONE);

    // Looking down from above at a point off the origin.
    const TAVFXVECTOR eye2{5 * ONE, 20 * ONE, 0};
    // The eye at height 20 looks straight down at (5, 0, 0) with up along +Z; (5, 4, 0) lies on
    // the view axis 16 units from the eye, so x and y are near 0 and z near 16, with slack for
    // normalizing.
    const TAVFXMATRIX w = tavEasyViewMatrix(eye2, {5 * ONE, 0, 0}, {0, 0, ONE});
    const TAVFXVECTOR below = tavTransformVector({5 * ONE, 4 * ONE, 0}, w);
    EXPECT_NEAR(below.x, 0, 4);
    EXPECT_NEAR(below.y, 0, 4);
    EXPECT_NEAR(below.z, 16 * ONE, 16);
}

TEST(MatrixTest, ProjectionCarriesDepthIntoW)
{
    const int zn = ONE, zf = 10 * ONE;
    const TAVFXMATRIX p = tavProjectMatrix(HALF_PI, 2 * ONE, zn, zf);
    // cot(π/4) from single-precision sine and cosine.
    const float h = HALF_PI / 65536.0f * 0.5f;
    const int cot = tavFixDiv(int(std::cos(h) * 65536.0f), int(std::sin(h) * 65536.0f));
    // zf / (zf − zn) is 10/9, 72817 after truncation; entry 14 = −q·zn shifts depth so that the
    // near plane maps to 0.
    const int q = int((int64_t(zf) << 16) / (zf - zn));
    EXPECT_EQ(p[0], cot);
    EXPECT_EQ(p[5], tavFixMul(cot, 2 * ONE));
    EXPECT_EQ(p[10], q);
    EXPECT_EQ(p[11], ONE);
    EXPECT_EQ(p[14], -tavFixMul(q, zn));
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
        EXPECT_EQ(p[i], 0) << "index " << i;

    // Depth runs from 0 at the near plane to 1 at the far plane.
    TAVFXVECTOR out{};
    EXPECT_NE(tavTransformVectorEx({0, 0, zn}, p, out), 0);
    EXPECT_NEAR(out.z, 0, 2);
    // At the far plane z' = zf·q − q·zn = zf and w = zf, so the division gives ONE within
    // rounding.
    tavTransformVectorEx({0, 0, zf}, p, out);
    EXPECT_NEAR(out.z, ONE, 16);
    // Equal planes do not trap.
    EXPECT_EQ(tavProjectMatrix(HALF_PI, ONE, zn, zn)[10], 0);
}

TEST(MatrixTest, PerspectiveTransformsDivideByW)
{
    // w comes from index 15 alone for the origin.
    TAVFXMATRIX m = tavIdentityMatrix();
    m[12] = 2 * ONE;
    const TAVFXVECTOR origin{0, 0, 0};
    const TAVFXVECTOR untouched{111, 222, 333};

    m[15] = 64;  // w = 64/65536: too close to the eye plane
    TAVFXVECTOR out = untouched;
    EXPECT_EQ(tavTransformVectorExS(origin, m, out), 0);
    EXPECT_EQ(out.x, untouched.x);
    EXPECT_EQ(out.y, untouched.y);
    EXPECT_EQ(out.z, untouched.z);
    // A negative w is refused as well, again leaving out as it was.
    m[15] = -ONE;
    EXPECT_EQ(tavTransformVectorExS(origin, m, out), 0);
    EXPECT_EQ(out.x, untouched.x);

    // 64 is refused and 65 accepted; the return is the reciprocal 2^32 / 65 and x is 2·ONE scaled
    // by it.
    m[15] = 65;
    EXPECT_EQ(tavTransformVectorExS(origin, m, out), 66076419);
    EXPECT_EQ(out.x, tavFixMul(2 * ONE, 66076419));
    m[15] = 2 * ONE;
    // With w = 2 the return is the reciprocal ONE / 2 and x = 2 · 0.5 = 1.
    EXPECT_EQ(tavTransformVectorEx(origin, m, out), ONE / 2);
    EXPECT_EQ(out.x, ONE);

    // Normals ignore the translation.
    const TAVFXVECTOR n = tavTransNormal({ONE, 0, 0}, m);
    EXPECT_EQ(n.x, ONE);
    EXPECT_EQ(n.y, 0);
}

TEST(MatrixTest, VertexArraysTransformWithTheirStrides)
{
    // Eight-word vertices; only words 0-2 (and 3 for the perspective form) change.
    int verts[3][8];
    for (int i = 0; i < 3; ++i)
        for (int w = 0; w < 8; ++w)
            verts[i][w] = (i + 1) * ONE * (w + 1);
    TAVFXMATRIX m = tavRotateZMatrix(HALF_PI);
    m[12] = 5 * ONE;
    // Entries 11 and 15 make w equal to the input z; every z is (i + 1) · 3 · ONE, positive and
    // well above the refused range.
    m[11] = ONE;  // w = z
    m[15] = 0;

    int moved[3][8];
    std::copy(&verts[0][0], &verts[0][0] + 24, &moved[0][0]);
    // A stride of 32 bytes is eight ints; passing the same pointer as input and output checks
    // in-place use, and words 3 to 7 must survive.
    tavTransformVertex(&moved[0][0], 32, 3, m, &moved[0][0], 32);  // in place
    int normals[3][4] = {};
    // Outputs here use 16-byte (four-int) records; the normal form writes 0 to word 3, while the
    // perspective form writes the reciprocal of w there.
    tavTransformVertexNomrmal(&verts[0][0], 32, 3, m, &normals[0][0], 16);
    int projected[3][4] = {};
    tavTransformVertexEx(&verts[0][0], 32, 3, m, &projected[0][0], 16);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TAVFXVECTOR v{verts[i][0], verts[i][1], verts[i][2]};
        const TAVFXVECTOR t = tavTransformVector(v, m);
        EXPECT_EQ(moved[i][0], t.x);
        EXPECT_EQ(moved[i][1], t.y);
        EXPECT_EQ(moved[i][2], t.z);
        for (int w = 3; w < 8; ++w)
            EXPECT_EQ(moved[i][w], verts[i][w]);
        const TAVFXVECTOR n = tavTransNormal(v, m);
        EXPECT_EQ(normals[i][0], n.x);
        EXPECT_EQ(normals[i][1], n.y);
        EXPECT_EQ(normals[i][2], n.z);
        EXPECT_EQ(normals[i][3], 0);
        TAVFXVECTOR p{};
        const int r = tavTransformVectorEx(v, m, p);
        EXPECT_EQ(projected[i][0], p.x);
        EXPECT_EQ(projected[i][1], p.y);
        EXPECT_EQ(projected[i][2], p.z);
        EXPECT_EQ(projected[i][3], r);
        EXPECT_EQ(r, tavFixRecip(verts[i][2]));
    }
}

} // namespace
