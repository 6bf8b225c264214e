// Matrix builders and operations: products, transposes, rigid inverses, rotations and
// translations applied in place, the view and the projection matrices.
#include <cmath>

#include "TAVFXMath.h"

namespace {

// Sine and cosine of a 16.16 radian angle computed in single precision, scaled by 65536
// and truncated. The rotation builders use them instead of the tables for full precision.
struct SinCos {
    int s;
    int c;
};

SinCos FloatSinCos(int a)
{
    const float angle = float(a) / 65536.0f;
    return {tavFixFromFloat(std::sin(angle)), tavFixFromFloat(std::cos(angle))};
}

// Identity with the rotation (c, −s; s, c) in the plane of indices i < j:
// [i,i] = c, [i,j] = −s, [j,i] = s, [j,j] = c.
TAVFXMATRIX PlaneRotation(int a, int i, int j)
{
    const SinCos r = FloatSinCos(a);
    TAVFXMATRIX m = tavIdentityMatrix();
    m[5 * i] = r.c;
    m[4 * i + j] = -r.s;
    m[4 * j + i] = r.s;
    m[5 * j] = r.c;
    return m;
}

// m ← R·m for the rotation of PlaneRotation: rows i and j of m change.
void RotateRows(int a, int i, int j, TAVFXMATRIX& m)
{
    const SinCos r = FloatSinCos(a);
    for (int col = 0; col < 4; ++col) {
        const int ri = m[4 * i + col], rj = m[4 * j + col];
        m[4 * i + col] = tavFixSub(tavFixMul(ri, r.c), tavFixMul(rj, r.s));
        m[4 * j + col] = tavFixAdd(tavFixMul(ri, r.s), tavFixMul(rj, r.c));
    }
}

// m ← m·R for the rotation of PlaneRotation: columns i and j of m change, in all rows.
void RotateColumns(int a, int i, int j, TAVFXMATRIX& m)
{
    const SinCos r = FloatSinCos(a);
    for (int row = 0; row < 4; ++row) {
        const int ci = m[4 * row + i], cj = m[4 * row + j];
        m[4 * row + i] = tavFixAdd(tavFixMul(ci, r.c), tavFixMul(cj, r.s));
        m[4 * row + j] = tavFixSub(tavFixMul(cj, r.c), tavFixMul(ci, r.s));
    }
}

TAVFXVECTOR Negated(const TAVFXVECTOR& v)
{
    return {tavFixSub(0, v.x), tavFixSub(0, v.y), tavFixSub(0, v.z)};
}

} // namespace

TAVFXMATRIX tavZeroMatrix()
{
    return TAVFXMATRIX{};
}

void tavZeroMatrix(TAVFXMATRIX& m)
{
    m = TAVFXMATRIX{};
}

TAVFXMATRIX tavIdentityMatrix()
{
    TAVFXMATRIX m{};
    m[0] = m[5] = m[10] = m[15] = TAVFX_ONE;
    return m;
}

void tavIdentityMatrix(TAVFXMATRIX& m)
{
    m = tavIdentityMatrix();
}

TAVFXMATRIX tavTranslateMatrix(int x, int y, int z)
{
    TAVFXMATRIX m = tavIdentityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

TAVFXMATRIX tavTranslateMatrix(const TAVFXVECTOR& t)
{
    return tavTranslateMatrix(t.x, t.y, t.z);
}

TAVFXMATRIX tavScaleMatrix(int s)
{
    return tavScaleMatrix(s, s, s);
}

TAVFXMATRIX tavScaleMatrix(int sx, int sy, int sz)
{
    TAVFXMATRIX m = tavIdentityMatrix();
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    return m;
}

TAVFXMATRIX tavScaleMatrix(const TAVFXVECTOR& s)
{
    return tavScaleMatrix(s.x, s.y, s.z);
}

TAVFXMATRIX tavRotateXMatrix(int a)
{
    return PlaneRotation(a, 1, 2);
}

TAVFXMATRIX tavRotateYMatrix(int a)
{
    return PlaneRotation(a, 0, 2);
}

TAVFXMATRIX tavRotateZMatrix(int a)
{
    return PlaneRotation(a, 0, 1);
}

TAVFXMATRIX tavMatrixMult(const TAVFXMATRIX& a, const TAVFXMATRIX& b)
{
    TAVFXMATRIX p{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            int sum = 0;
            for (int k = 0; k < 4; ++k)
                sum = tavFixAdd(sum, tavFixMul(a[4 * row + k], b[4 * k + col]));
            p[4 * row + col] = sum;
        }
    }
    return p;
}

TAVFXMATRIX tavMatrixTranspose(const TAVFXMATRIX& m)
{
    TAVFXMATRIX t{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            t[4 * col + row] = m[4 * row + col];
    return t;
}

TAVFXMATRIX tavInverMatrix(const TAVFXMATRIX& m)
{
    // For v' = v·R + t the inverse is v = (v' − t)·Rᵀ: the transposed 3x3 part and the
    // translation −t·Rᵀ, whose component j is −(t · row j of R).
    TAVFXMATRIX inv{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            inv[4 * row + col] = m[4 * col + row];
    const TAVFXVECTOR t{m[12], m[13], m[14]};
    for (int j = 0; j < 3; ++j)
        inv[12 + j] = tavFixSub(0, tavDotProduct(t, {m[4 * j], m[4 * j + 1], m[4 * j + 2]}));
    inv[15] = TAVFX_ONE;
    return inv;
}

void tavRotXL(int a, TAVFXMATRIX& m)
{
    RotateRows(a, 1, 2, m);
}

void tavRotYL(int a, TAVFXMATRIX& m)
{
    RotateRows(a, 0, 2, m);
}

void tavRotZL(int a, TAVFXMATRIX& m)
{
    RotateRows(a, 0, 1, m);
}

void tavRotXR(int a, TAVFXMATRIX& m)
{
    RotateColumns(a, 1, 2, m);
}

void tavRotYR(int a, TAVFXMATRIX& m)
{
    RotateColumns(a, 0, 2, m);
}

void tavRotZR(int a, TAVFXMATRIX& m)
{
    RotateColumns(a, 0, 1, m);
}

void tavTransL(int x, int y, int z, TAVFXMATRIX& m)
{
    for (int col = 0; col < 3; ++col) {
        const int shift = tavFixAdd(tavFixAdd(tavFixMul(x, m[col]), tavFixMul(y, m[4 + col])),
                                    tavFixMul(z, m[8 + col]));
        m[12 + col] = tavFixAdd(m[12 + col], shift);
    }
}

void tavTransL(TAVFXVECTOR t, TAVFXMATRIX& m)
{
    tavTransL(t.x, t.y, t.z, m);
}

void tavTransR(int x, int y, int z, TAVFXMATRIX& m)
{
    m[12] = tavFixAdd(m[12], x);
    m[13] = tavFixAdd(m[13], y);
    m[14] = tavFixAdd(m[14], z);
}

void tavTransR(TAVFXVECTOR t, TAVFXMATRIX& m)
{
    tavTransR(t.x, t.y, t.z, m);
}

TAVFXMATRIX tavViewMatrix(const TAVFXVECTOR& eye, const TAVFXVECTOR& dir, const TAVFXVECTOR& up)
{
    const TAVFXVECTOR f = tavNormalize(dir);
    const TAVFXVECTOR right = Negated(tavCrossProduct(up, f));
    const TAVFXVECTOR r = tavNormalize(right);
    const TAVFXVECTOR u = tavNormalize(Negated(tavCrossProduct(f, right)));
    TAVFXMATRIX m{};
    const TAVFXVECTOR axes[3] = {r, u, f};
    for (int col = 0; col < 3; ++col) {
        m[col] = axes[col].x;
        m[4 + col] = axes[col].y;
        m[8 + col] = axes[col].z;
        m[12 + col] = tavFixSub(0, tavDotProduct(axes[col], eye));
    }
    m[15] = TAVFX_ONE;
    return m;
}

TAVFXMATRIX tavEasyViewMatrix(const TAVFXVECTOR& eye, const TAVFXVECTOR& at,
                              const TAVFXVECTOR& up)
{
    const TAVFXVECTOR dir{tavFixSub(at.x, eye.x), tavFixSub(at.y, eye.y),
                          tavFixSub(at.z, eye.z)};
    return tavViewMatrix(eye, dir, up);
}

TAVFXMATRIX tavProjectMatrix(int fov, int aspect, int zNear, int zFar)
{
    const float half = float(fov) * (1.0f / 65536.0f) * 0.5f;
    const int s = tavFixFromFloat(std::sin(half));
    const int c = tavFixFromFloat(std::cos(half));
    const int cot = tavFixDiv(c, s);
    const int q = tavFixDiv(zFar, tavFixSub(zFar, zNear));
    TAVFXMATRIX m{};
    m[0] = cot;
    m[5] = tavFixMul(cot, aspect);
    m[10] = q;
    m[11] = TAVFX_ONE;
    m[14] = tavFixSub(0, tavFixMul(q, zNear));
    return m;
}
