// The peer side of the rasterizer benchmarks: Allegro 4's software 3D triangles on an
// 8-bit memory bitmap behind a small interface, so that Allegro's header (which defines
// many global names) is included by one source file only.
#pragma once

#include <cstdint>

namespace rasterpeer {

struct Target;
struct Triangles;

// A screen-space vertex: pixel position, view-space z (for the perspective and z-buffered
// types), texture coordinates in texels and the colour (GCOL) or light level (LIT).
struct Vertex {
    float x, y, z, u, v;
    int c;
};

enum class Type { Flat, Gcol, Atex, Ptex, AtexMask, AtexLit };

// Starts the library without any system driver (memory bitmaps need none). False when it
// cannot start.
bool Start();

// An 8-bit memory bitmap of w x h with a z-buffer, a side x side texture of the given
// texels (row by row) and the 256 x 256 colour map map[level * 256 + colour] of the lit
// types.
Target* MakeTarget(int w, int h, const uint8_t* texels, int side, const uint8_t* map);

// The triangles of 3 * count vertices, converted once to Allegro's vertex records.
Triangles* MakeTriangles(const Vertex* v, int count);

// Draws every triangle with triangle3d of the type, z-buffered when zbuf is set (the
// z-buffer cleared first, as a frame would).
void Draw(Target* t, const Triangles* list, Type type, bool zbuf);

} // namespace rasterpeer
