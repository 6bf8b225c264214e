// The rasterizer's vertex formats and light record. Each vertex is eight 32-bit words
// (32 bytes) and vertex arrays are packed with that stride; modules build these arrays
// themselves, so the word order is part of the module contract.
#pragma once

#include <cstdint>

// Model-space vertex, lit by the rasterizer from its normal. 16.16 fixed point.
struct TAVFXVERTEX {
    int32_t x, y, z;
    int32_t nx, ny, nz;
    int32_t u, v; // texture coordinates: 1024 spans the texture once
};

// Model-space vertex lit by the caller: its colour word and second word are carried
// through the pipeline unchanged. Word 3 is not read.
struct TAVFXLVERTEX {
    int32_t x, y, z;
    int32_t reserved;
    uint32_t color;  // bits 0-7 palette index, bits 8-15 light level
    uint32_t second; // carried through, never read by the fillers
    int32_t u, v;
};

// Screen-space vertex as the fillers read it.
struct TAVFXTLVERTEX {
    int32_t x, y;    // integer pixel column and row
    int32_t z;       // depth: 65536 - projected z, larger is nearer
    int32_t rhw;     // reciprocal of the view-space z (16.16), for the perspective fillers
    uint32_t color;  // bits 0-7 palette index, bits 8-15 light level
    uint32_t second; // 0 after lighting
    int32_t u, v;
};

static_assert(sizeof(TAVFXVERTEX) == 32 && sizeof(TAVFXLVERTEX) == 32 &&
              sizeof(TAVFXTLVERTEX) == 32);

// One of the rasterizer's eight light slots (nine 32-bit words).
struct TAVSOFTLIGHT {
    int32_t type;       // 0 off, 1 directional, 3 point; other values ignored
    int32_t dx, dy, dz; // direction in world space (16.16)
    int32_t px, py, pz; // position in world space (16.16)
    int32_t range;      // 16.16
    int32_t intensity;  // 16.16
};

static_assert(sizeof(TAVSOFTLIGHT) == 36);

enum : uint32_t {
    TAVFXLIGHT_OFF = 0,
    TAVFXLIGHT_DIRECTIONAL = 1,
    TAVFXLIGHT_POINT = 3,
};

// Vertex types of DrawIndexedVertexes.
enum : uint32_t {
    TAVFXVT_VERTEX = 0,
    TAVFXVT_LVERTEX = 1,
    TAVFXVT_TLVERTEX = 2,
};

// Raster state identifiers of SetRasterState and GetRasterState.
enum : uint32_t {
    TAVFXRS_PERSPECTIVE = 2,
    TAVFXRS_SHADEMODE = 4,
    TAVFXRS_COLORKEY = 11,
    TAVFXRS_COLORKEYENABLE = 12,
    TAVFXRS_LIGHTING = 13,
    TAVFXRS_AMBIENT = 14,
    TAVFXRS_UNLITCOLOR = 15,
    TAVFXRS_ENVMAP = 17,
    TAVFXRS_CULLMODE = 21,
    TAVFXRS_ZENABLE = 31,
    TAVFXRS_SORT = 32,
    TAVFXRS_ZWRITE = 33,
    TAVFXRS_ZREAD = 34,
    TAVFXRS_W2ZTABLE = 36,
    TAVFXRS_ZBASE = 37,
};

// Values of TAVFXRS_SHADEMODE and TAVFXRS_CULLMODE.
enum : uint32_t {
    TAVFXSHADE_FLAT = 1,
    TAVFXCULL_CW = 2,
    TAVFXCULL_CCW = 3,
};
