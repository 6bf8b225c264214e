// Vector arithmetic and the transforms of vectors and vertex arrays by a matrix.
#include <cmath>
#include <cstdint>

#include "TAVFXMath.h"

namespace {

// Sum of fixed products, wrapping modulo 2^32.
int Dot3(int a0, int b0, int a1, int b1, int a2, int b2)
{
    return tavFixAdd(tavFixAdd(tavFixMul(a0, b0), tavFixMul(a1, b1)), tavFixMul(a2, b2));
}

// Column c of v·m for the 3x3 part, plus the bias (row 3 for a position, 0 for a normal).
int Column(int x, int y, int z, const TAVFXMATRIX& m, int c, int bias)
{
    // In the row-major layout, m[c], m[4 + c] and m[8 + c] are rows 0 to 2 of column c.
    return tavFixAdd(Dot3(x, m[c], y, m[4 + c], z, m[8 + c]), bias);
}

// v·M before the divide by w.
struct Homogeneous {
    int x, y, z, w;
};

// w is column 3 plus m[15]. For an affine matrix it stays m[15]; a projection carries z into w
// through m[11].
Homogeneous Project(int x, int y, int z, const TAVFXMATRIX& m)
{
    return {Column(x, y, z, m, 0, m[12]), Column(x, y, z, m, 1, m[13]),
            Column(x, y, z, m, 2, m[14]), Column(x, y, z, m, 3, m[15])};
}

// The vertex at index i of an array with a stride in bytes.
const int* At(const int* base, int stride, int i)
{
    // The offset is computed in 64 bits so that i × stride cannot overflow int. The stride is the
    // caller's and may exceed the three words read.
    return reinterpret_cast<const int*>(reinterpret_cast<const uint8_t*>(base) +
                                        int64_t(i) * stride);
}
int* At(int* base, int stride, int i)
{
    return reinterpret_cast<int*>(reinterpret_cast<uint8_t*>(base) + int64_t(i) * stride);
}

} // namespace

int tavVectorLength(const TAVFXVECTOR& v)
{
    // Squares are taken in float, because 16.16 squares would overflow 32 bits. Example: (3, 4,
    // 0)·65536 gives 5.0, i.e. 327680.
    const float k = 1.0f / 65536.0f;
    const float x = float(v.x) * k, y = float(v.y) * k, z = float(v.z) * k;
    return tavFixFromFloat(std::sqrt(x * x + y * y + z * z));
}

TAVFXVECTOR tavNormalize(const TAVFXVECTOR& v)
{
    const int len = tavVectorLength(v);
    // Each component is divided by the length. Example: (3, 4, 0) becomes about (0.6, 0.8, 0),
    // i.e. about (39322, 52429).
    return {tavFixDiv(v.x, len), tavFixDiv(v.y, len), tavFixDiv(v.z, len)};
}

int tavDotProduct(const TAVFXVECTOR& a, const TAVFXVECTOR& b)
{
    return Dot3(a.x, b.x, a.y, b.y, a.z, b.z);
}

TAVFXVECTOR tavCrossProduct(const TAVFXVECTOR& a, const TAVFXVECTOR& b)
{
    return {tavFixSub(tavFixMul(a.y, b.z), tavFixMul(a.z, b.y)),
            tavFixSub(tavFixMul(a.z, b.x), tavFixMul(a.x, b.z)),
            tavFixSub(tavFixMul(a.x, b.y), tavFixMul(a.y, b.x))};
}

TAVFXVECTOR tavTransformVector(const TAVFXVECTOR& v, const TAVFXMATRIX& m)
{
    // Affine transform: column 3 is ignored and there is no divide by w.
    return {Column(v.x, v.y, v.z, m, 0, m[12]), Column(v.x, v.y, v.z, m, 1, m[13]),
            Column(v.x, v.y, v.z, m, 2, m[14])};
}

int tavTransformVectorEx(const TAVFXVECTOR& v, const TAVFXMATRIX& m, TAVFXVECTOR& out)
{
    const Homogeneous p = Project(v.x, v.y, v.z, m);
    // The reciprocal of w is returned so callers can keep it (the rhw of a screen vertex).
    const int r = tavFixRecip(p.w);
    out = {tavFixMul(p.x, r), tavFixMul(p.y, r), tavFixMul(p.z, r)};
    return r;
}

int tavTransformVectorExS(const TAVFXVECTOR& v, const TAVFXMATRIX& m, TAVFXVECTOR& out)
{
    const Homogeneous p = Project(v.x, v.y, v.z, m);
    // Below 65 (about 0.001 in 16.16), the point is treated as at or behind the eye plane. It
    // returns 0 and leaves out untouched.
    if (p.w < 65) return 0;
    const int r = tavFixRecip(p.w);
    out = {tavFixMul(p.x, r), tavFixMul(p.y, r), tavFixMul(p.z, r)};
    return r;
}

TAVFXVECTOR tavTransNormal(const TAVFXVECTOR& n, const TAVFXMATRIX& m)
{
    // Bias 0 drops row 3, so translation does not move a normal.
    return {Column(n.x, n.y, n.z, m, 0, 0), Column(n.x, n.y, n.z, m, 1, 0),
            Column(n.x, n.y, n.z, m, 2, 0)};
}

void tavTransformVertex(const int* src, int srcStride, int count, const TAVFXMATRIX& m, int* dst,
                        int dstStride)
{
    // Only words 0 to 2 are read and written; the rest of each dst vertex is untouched. Each
    // vertex is read before it is written, so src may equal dst with the same stride.
    for (int i = 0; i < count; ++i) {
        const int* s = At(src, srcStride, i);
        const TAVFXVECTOR v = tavTransformVector({s[0], s[1], s[2]}, m);
        int* d = At(dst, dstStride, i);
        d[0] = v.x;
        d[1] = v.y;
        d[2] = v.z;
    }
}

void tavTransformVertexEx(const int* src, int srcStride, int count, const TAVFXMATRIX& m,
                          int* dst, int dstStride)
{
    for (int i = 0; i < count; ++i) {
        const int* s = At(src, srcStride, i);
        const Homogeneous p = Project(s[0], s[1], s[2], m);
        const int r = tavFixRecip(p.w);
        int* d = At(dst, dstStride, i);
        d[0] = tavFixMul(p.x, r);
        d[1] = tavFixMul(p.y, r);
        d[2] = tavFixMul(p.z, r);
        // Word 3 receives 1/w, the rhw slot of TAVFXTLVERTEX.
        d[3] = r;
    }
}

void tavTransformVertexNomrmal(const int* src, int srcStride, int count, const TAVFXMATRIX& m,
                               int* dst, int dstStride)
{
    // Same loop as tavTransformVertex, but through tavTransNormal, so translation is dropped.
    for (int i = 0; i < count; ++i) {
        const int* s = At(src, srcStride, i);
        const TAVFXVECTOR v = tavTransNormal({s[0], s[1], s[2]}, m);
        int* d = At(dst, dstStride, i);
        d[0] = v.x;
        d[1] = v.y;
        d[2] = v.z;
    }
}
