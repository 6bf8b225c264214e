// Records of the fixed-point 3D math: numbers are signed 32-bit 16.16 fixed point
// (0x10000 is 1.0). Vectors are rows multiplied on the left of a matrix (v' = v·M).
#pragma once

// One 16.16 fixed-point value.
constexpr int TAVFX_ONE = 0x10000;

struct TAVFXVECTOR {
    int x;
    int y;
    int z;
};

// Row-major 4x4 matrix, entry (row, column) at index 4·row + column. The translation lives
// in row 3 (indices 12, 13, 14); projections carry z into w through column 3 (index 11).
struct TAVFXMATRIX {
    int m[16];

    int& operator[](int i) { return m[i]; }
    const int& operator[](int i) const { return m[i]; }
};

// Quaternion with the scalar part w last.
struct TAVFXQUATN {
    int x;
    int y;
    int z;
    int w;
};
