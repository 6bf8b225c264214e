// Quaternions: built from an axis and angle or from three angles, multiplied, turned into
// rotation matrices and back into an axis and angle.
#include <cmath>

#include "TAVFXMath.h"

namespace {

// Multiplies three 16.16 values left to right, each through tavFixMul, so the rounding of the
// first product carries into the second.
int Mul3(int a, int b, int c)
{
    return tavFixMul(tavFixMul(a, b), c);
}

// Doubles v through tavFixAdd. The off-diagonal matrix entries below are each 2·(a ± b).
int Twice(int v)
{
    return tavFixAdd(v, v);
}

} // namespace

void tavQuatnFromRot(TAVFXQUATN& q, const TAVFXVECTOR& axis, int angle)
{
    // Arithmetic shift halves the angle, rounding an odd negative angle toward minus infinity. q
    // is a unit quaternion only when axis has unit length; e.g. axis (0, 0, 65536) with angle
    // 205887 (π) gives h ≈ π/2 and q ≈ (0, 0, 65536, 0).
    const int h = angle >> 1;
    const int s = tavSin(h);
    q.x = tavFixMul(s, axis.x);
    q.y = tavFixMul(s, axis.y);
    q.z = tavFixMul(s, axis.z);
    q.w = tavCos(h);
}

// With only one angle non-zero, the result is a rotation about one axis: a alone gives (0, 0,
// sin(a/2), cos(a/2)) about z, b alone about y, c alone about x.
void tavQuatnFromAngles(TAVFXQUATN& q, int a, int b, int c)
{
    const int sa = tavSin(a >> 1), sb = tavSin(b >> 1), sc = tavSin(c >> 1);
    const int ca = tavCos(a >> 1), cb = tavCos(b >> 1), cc = tavCos(c >> 1);
    q.x = tavFixSub(Mul3(sc, cb, ca), Mul3(cc, sb, sa));
    q.y = tavFixAdd(Mul3(cc, sb, ca), Mul3(sc, cb, sa));
    q.z = tavFixSub(Mul3(cc, cb, sa), Mul3(sc, sb, ca));
    q.w = tavFixAdd(Mul3(cc, cb, ca), Mul3(sc, sb, sa));
}

// Hamilton product a·b: w = aw·bw − ax·bx − ay·by − az·bz, and the vector part aw·b + bw·a + a×b,
// with wrapping fixed-point sums.
void tavQuatnMult(TAVFXQUATN& out, const TAVFXQUATN& a, const TAVFXQUATN& b)
{
    // Computed into a local first so that out may be a or b.
    TAVFXQUATN p;
    p.x = tavFixAdd(tavFixSub(tavFixAdd(tavFixMul(a.x, b.w), tavFixMul(a.y, b.z)),
                              tavFixMul(a.z, b.y)),
                    tavFixMul(a.w, b.x));
    p.y = tavFixAdd(tavFixAdd(tavFixSub(tavFixMul(a.w, b.y), tavFixMul(a.x, b.z)),
                              tavFixMul(a.z, b.x)),
                    tavFixMul(a.y, b.w));
    p.z = tavFixAdd(tavFixAdd(tavFixSub(tavFixMul(a.w, b.z), tavFixMul(a.y, b.x)),
                              tavFixMul(a.z, b.w)),
                    tavFixMul(a.x, b.y));
    p.w = tavFixSub(tavFixSub(tavFixSub(tavFixMul(a.w, b.w), tavFixMul(a.x, b.x)),
                              tavFixMul(a.y, b.y)),
                    tavFixMul(a.z, b.z));
    out = p;
}

void tavMatrixFromQuatn(TAVFXMATRIX& m, const TAVFXQUATN& q)
{
    const int xx = tavFixMul(q.x, q.x), yy = tavFixMul(q.y, q.y);
    const int zz = tavFixMul(q.z, q.z), ww = tavFixMul(q.w, q.w);
    const int xy = tavFixMul(q.x, q.y), xz = tavFixMul(q.x, q.z), xw = tavFixMul(q.x, q.w);
    const int yz = tavFixMul(q.y, q.z), yw = tavFixMul(q.y, q.w), zw = tavFixMul(q.z, q.w);
    // Zeroing first leaves entries 3, 7, 11, 12, 13 and 14 at 0, so the matrix has no translation.
    m = TAVFXMATRIX{};
    // xx − yy − zz + ww equals 1 − 2(yy + zz) only for a unit q; otherwise every entry is scaled
    // by |q|². Example: q ≈ (0, 0, 0.7071, 0.7071) gives m[0] = 0, m[1] = −1, m[4] = 1, m[5] = 0.
    m[0] = tavFixAdd(tavFixSub(tavFixSub(xx, yy), zz), ww);
    m[1] = Twice(tavFixSub(xy, zw));
    m[2] = Twice(tavFixAdd(yw, xz));
    m[4] = Twice(tavFixAdd(zw, xy));
    m[5] = tavFixAdd(tavFixSub(tavFixSub(yy, xx), zz), ww);
    m[6] = Twice(tavFixSub(yz, xw));
    m[8] = Twice(tavFixSub(xz, yw));
    m[9] = Twice(tavFixAdd(yz, xw));
    m[10] = tavFixAdd(tavFixSub(tavFixSub(zz, xx), yy), ww);
    m[15] = TAVFX_ONE;
}

void tavRotFromQuatn(TAVFXVECTOR& axis, int& angle, const TAVFXQUATN& q)
{
    // q = (axis·sin(θ/2), cos(θ/2)): the vector part's direction is the axis, and
    // θ = 2·atan2(|vector part|, w) keeps full precision for small and large angles.
    const float k = 1.0f / 65536.0f;
    const float x = float(q.x) * k, y = float(q.y) * k, z = float(q.z) * k;
    const float w = float(q.w) * k;
    const float len = std::sqrt(x * x + y * y + z * z);
    // A zero vector part has no direction, so the axis and angle come out zero instead of dividing
    // by zero.
    if (len == 0.0f) {
        axis = {0, 0, 0};
        angle = 0;
        return;
    }
    axis = {tavFixFromFloat(x / len), tavFixFromFloat(y / len), tavFixFromFloat(z / len)};
    // len ≥ 0 puts atan2 in [0, π], so angle lies in [0, 2π] radians (16.16). Example: q = (0, 0,
    // 46341, 46341) gives atan2 ≈ π/4 and angle ≈ 102944 (π/2).
    angle = tavFixFromFloat(2.0f * std::atan2(len, w));
}
