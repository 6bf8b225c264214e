// Clipping of one triangle as a polygon against a set of planes, in view space (near,
// far and the four frustum sides) or on screen (the four viewport sides).
//
// The polygon lives in one of two buffers of at most kMaxPolygon vertices, used in turn
// for each plane. For one plane every edge from a vertex to the next (the last to the
// first) is visited in order with the signed distances d_cur and d_next of its ends
// (inside when not negative): where the sides differ, a vertex at
// t = (-d_next << 16) / (d_cur - d_next) is emitted, the plane's coordinate set to its
// bound (near, far and the screen sides) and every other value, light level included,
// set to next + (cur - next) * t; its palette index and other words are the next
// vertex's. Then the next vertex itself is emitted when it is inside. Each vertex
// remembers the source vertex it came from, -1 for new ones.
//
// Values are interpolated in 64 bits and truncated toward zero like a fixed multiply, so
// screen positions far outside the 16-bit range clip as exactly as near ones.
#pragma once

#include <cstdint>

namespace tavraster {

constexpr int kMaxPolygon = 20;

// A vertex in the pipeline's word layout: position (view space, or 16.16 screen x and y
// with the depth in z), word 3, colour and second words, u, v.
struct ClipVertex {
    int64_t x = 0, y = 0;
    int32_t z = 0, w3 = 0;
    uint32_t color = 0, second = 0;
    int32_t u = 0, v = 0;
    int32_t source = -1;
};

// Plane flags, in the order the planes are applied.
enum : uint32_t {
    CLIP_LEFT = 1,
    CLIP_RIGHT = 2,
    CLIP_TOP = 4,
    CLIP_BOTTOM = 8,
    CLIP_NEAR = 16,
    CLIP_FAR = 32,
};

// View-space planes: z between zNear and zFar; the sides through the eye with the
// frustum-edge constants of projection entries [0] (s0, c0) and [5] (s5, c5).
struct ViewPlanes {
    int32_t zNear, zFar;
    int32_t s0, c0, s5, c5;
};

// Screen planes: the inclusive pixel rectangle.
struct ScreenPlanes {
    int32_t x0, y0, x1, y1;
};

// Clips the polygon of n vertices in `poly` (its buffer must hold kMaxPolygon) against
// the planes whose flags are in `planes`: near, far, left, right, top, bottom. The result
// is left in `poly`; returns its vertex count (below 3: nothing is left).
int ClipView(ClipVertex* poly, int n, uint32_t planes, const ViewPlanes& p);
// The same against the screen planes left, right, top, bottom.
int ClipScreen(ClipVertex* poly, int n, uint32_t planes, const ScreenPlanes& p);

} // namespace tavraster
