// Fixed-point 3D math of the engine: trigonometry by table, vectors, 4x4 matrices,
// quaternions and a linear-congruential random step. Everything is 16.16 fixed point
// (TAVFXFixed.h) except where a function says it takes table steps.
//
// Angle units: the full-precision functions, the rotation builders and the quaternion
// builders take radians in 16.16; the quick functions (tavQSin and friends) take table
// steps of 1/512 turn.
#pragma once

#include "TAVExport.h"
#include "TAVFXFixed.h"
#include "TAVFXTypes.h"

// --- vectors --------------------------------------------------------------------------

// Length: the components as floats, the square root of the sum of squares, back to 16.16.
TAV_API int tavVectorLength(const TAVFXVECTOR& v);
// Each component fixed-divided by the length (a zero vector stays zero).
TAV_API TAVFXVECTOR tavNormalize(const TAVFXVECTOR& v);
// Sum of three fixed multiplies.
TAV_API int tavDotProduct(const TAVFXVECTOR& a, const TAVFXVECTOR& b);
// (a.y·b.z − a.z·b.y, a.z·b.x − a.x·b.z, a.x·b.y − a.y·b.x) with fixed multiplies.
TAV_API TAVFXVECTOR tavCrossProduct(const TAVFXVECTOR& a, const TAVFXVECTOR& b);

// --- matrix builders ------------------------------------------------------------------

TAV_API TAVFXMATRIX tavZeroMatrix();
TAV_API void tavZeroMatrix(TAVFXMATRIX& m);
TAV_API TAVFXMATRIX tavIdentityMatrix();
TAV_API void tavIdentityMatrix(TAVFXMATRIX& m);
// Identity with the translation (x, y, z) in row 3.
TAV_API TAVFXMATRIX tavTranslateMatrix(int x, int y, int z);
TAV_API TAVFXMATRIX tavTranslateMatrix(const TAVFXVECTOR& t);
// Identity with the scale on the diagonal; index 15 stays 1.0.
TAV_API TAVFXMATRIX tavScaleMatrix(int s);
TAV_API TAVFXMATRIX tavScaleMatrix(int sx, int sy, int sz);
TAV_API TAVFXMATRIX tavScaleMatrix(const TAVFXVECTOR& s);
// Rotations about one axis by a 16.16 radian angle. Sine and cosine come from floating
// point (not the tables), scaled by 65536 and truncated. X: [5]=cos, [6]=−sin, [9]=sin,
// [10]=cos; Y and Z follow the same pattern on indices 0, 2, 8, 10 and 0, 1, 4, 5.
TAV_API TAVFXMATRIX tavRotateXMatrix(int a);
TAV_API TAVFXMATRIX tavRotateYMatrix(int a);
TAV_API TAVFXMATRIX tavRotateZMatrix(int a);

// --- matrix operations ----------------------------------------------------------------

// The 4x4 product a·b with fixed multiplies.
TAV_API TAVFXMATRIX tavMatrixMult(const TAVFXMATRIX& a, const TAVFXMATRIX& b);
TAV_API TAVFXMATRIX tavMatrixTranspose(const TAVFXMATRIX& m);
// Inverse of a rigid affine matrix (rotation and translation): the 3x3 part transposed and
// the translation carried back through it, column 3 = (0, 0, 0, 1).
TAV_API TAVFXMATRIX tavInverMatrix(const TAVFXMATRIX& m);

// m ← R(a)·m in place; only the two rows of the rotation's plane change.
TAV_API void tavRotXL(int a, TAVFXMATRIX& m);
TAV_API void tavRotYL(int a, TAVFXMATRIX& m);
TAV_API void tavRotZL(int a, TAVFXMATRIX& m);
// m ← m·R(a) in place; only the two columns of the rotation's plane change, in all rows.
TAV_API void tavRotXR(int a, TAVFXMATRIX& m);
TAV_API void tavRotYR(int a, TAVFXMATRIX& m);
TAV_API void tavRotZR(int a, TAVFXMATRIX& m);
// m ← T·m: columns 0-2 of row 3 gain x·row0 + y·row1 + z·row2.
TAV_API void tavTransL(int x, int y, int z, TAVFXMATRIX& m);
TAV_API void tavTransL(TAVFXVECTOR t, TAVFXMATRIX& m);
// m ← m·T for an affine m: row 3 gains (x, y, z).
TAV_API void tavTransR(int x, int y, int z, TAVFXMATRIX& m);
TAV_API void tavTransR(TAVFXVECTOR t, TAVFXMATRIX& m);

// --- view and projection --------------------------------------------------------------

// Camera at eye looking along dir: columns 0, 1, 2 of the 3x3 part are the right, up and
// forward axes, row 3 moves eye to the origin.
TAV_API TAVFXMATRIX tavViewMatrix(const TAVFXVECTOR& eye, const TAVFXVECTOR& dir,
                                  const TAVFXVECTOR& up);
// The same looking from eye towards at.
TAV_API TAVFXMATRIX tavEasyViewMatrix(const TAVFXVECTOR& eye, const TAVFXVECTOR& at,
                                      const TAVFXVECTOR& up);
// Perspective for a field of view fov (16.16 radians), aspect ratio and near and far
// planes (16.16). A transformed point's w is its view-space z.
TAV_API TAVFXMATRIX tavProjectMatrix(int fov, int aspect, int zNear, int zFar);

// --- transforming ---------------------------------------------------------------------

// v·m with translation, no w.
TAV_API TAVFXVECTOR tavTransformVector(const TAVFXVECTOR& v, const TAVFXMATRIX& m);
// x, y, z, w of v·m; out = (x, y, z)·(1/w). Returns 1/w.
TAV_API int tavTransformVectorEx(const TAVFXVECTOR& v, const TAVFXMATRIX& m, TAVFXVECTOR& out);
// As tavTransformVectorEx, but a w below 65 (at most 64/65536, at or behind the eye)
// returns 0 and leaves out untouched.
TAV_API int tavTransformVectorExS(const TAVFXVECTOR& v, const TAVFXMATRIX& m, TAVFXVECTOR& out);
// n times the 3x3 part of m (no translation).
TAV_API TAVFXVECTOR tavTransNormal(const TAVFXVECTOR& n, const TAVFXMATRIX& m);
// Transforms words 0-2 of count vertices (strides in bytes) into words 0-2 of dst: with
// translation; with the perspective divide (word 3 = 1/w); or by the 3x3 part only.
// src and dst may be the same array.
TAV_API void tavTransformVertex(const int* src, int srcStride, int count, const TAVFXMATRIX& m,
                                int* dst, int dstStride);
TAV_API void tavTransformVertexEx(const int* src, int srcStride, int count,
                                  const TAVFXMATRIX& m, int* dst, int dstStride);
TAV_API void tavTransformVertexNomrmal(const int* src, int srcStride, int count,
                                       const TAVFXMATRIX& m, int* dst, int dstStride);

// --- trigonometry ---------------------------------------------------------------------

// Table entry for a 16.16 radian angle, rounded to the nearest 1/512 turn.
TAV_API int tavSin(int radians16);
TAV_API int tavCos(int radians16);
TAV_API int tavTan(int radians16);
// Table entry at step & 511 (512 steps per turn).
TAV_API int tavQSin(int step);
TAV_API int tavQCos(int step);
TAV_API int tavQTan(int step);
// Angle in steps whose tangent is t, by binary search of the tangent table: always odd,
// in −127 … 127.
TAV_API int tavQATan(int t);
// Angle in steps of the direction (a, b), a along the first axis: −256 … 256.
TAV_API int tavQATan2(int a, int b);
// tavQATan and tavQATan2 converted to 16.16 radians.
TAV_API int tavATan(int t);
TAV_API int tavATan2(int a, int b);
TAV_API float tavSqrt(float v);

// --- quaternions ----------------------------------------------------------------------

// Rotation by angle (16.16 radians) about a unit axis.
TAV_API void tavQuatnFromRot(TAVFXQUATN& q, const TAVFXVECTOR& axis, int angle);
// Rotation from three angles (16.16 radians).
TAV_API void tavQuatnFromAngles(TAVFXQUATN& q, int a, int b, int c);
// Hamilton product a·b.
TAV_API void tavQuatnMult(TAVFXQUATN& out, const TAVFXQUATN& a, const TAVFXQUATN& b);
// Rotation matrix of a unit quaternion.
TAV_API void tavMatrixFromQuatn(TAVFXMATRIX& m, const TAVFXQUATN& q);
// Axis (unit, 16.16) and angle (16.16 radians, 0 … 2π) of a unit quaternion; a rotation
// by nothing gives the zero axis and angle 0.
TAV_API void tavRotFromQuatn(TAVFXVECTOR& axis, int& angle, const TAVFXQUATN& q);

// --- random ---------------------------------------------------------------------------

// The next 16-bit value of the linear-congruential step from seed; the caller keeps the
// seed: ((seed·0x343FD + 0x269EC3) >> 16) & 0xFFFF.
TAV_API int tavRand(int seed);
TAV_API int tavRandF(int seed);
