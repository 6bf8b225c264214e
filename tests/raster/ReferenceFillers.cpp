/*
 * Draws triangles, textured rectangles and lines pixel by pixel into a FillContext, as the plain
 * model a filler's output is compared with. Each triangle row takes its ends from two edges, each
 * span pixel is start plus index times step, and texture coordinates are optionally corrected
 * through the depth-to-W table. Depth forms 1 and 3 skip a pixel whose stored cell is greater than
 * the pixel's value, and forms 2 and 3 write the value after the colour. A filler's name is turned
 * into these options by TriangleOptionsOf and DepthOfName.
 */
#include "ReferenceFillers.h"

#include <algorithm>
#include <string>

#include "DepthToW.h"
#include "TAVFXFixed.h"

using tavraster::FillContext;

namespace rastertest {

int DepthOfName(const char* name) {
    const std::string s(name);
    auto ends = [&](const std::string& e) {
        return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
    };
    // Only the name's end counts, so "RastTriangleGXKZWR" gives 3 and a name with none of these
    // endings gives 0.
    if (ends("ZWR")) return 3;
    if (ends("ZW")) return 2;
    if (ends("ZR")) return 1;
    return 0;
}

// Reads the three letters right after "RastTriangle": for "RastTriangleGXKZWR" that is gouraud
// (G), mapping 2 (X is neither S nor P), texels 1 (K) and depth 3. Any letter other than G means
// flat, and other than C or K means opaque.
TriangleOptions TriangleOptionsOf(const char* name) {
    const std::string s(name);
    const size_t at = std::string("RastTriangle").size();
    TriangleOptions o;
    o.gouraud = s[at] == 'G';
    o.mapping = s[at + 1] == 'S' ? 0 : s[at + 1] == 'P' ? 1 : 2;
    o.texels = s[at + 2] == 'C' ? 0 : s[at + 2] == 'K' ? 1 : 2;
    o.depth = DepthOfName(name);
    return o;
}

namespace {

// The values of one vertex before they are carried: x, level, u, v, depth.
struct Raw {
    // Held in 64 bits so edge differences times 65536 cannot overflow.
    int64_t x, level, u, v, z;
};

Raw RawOf(const TAVFXTLVERTEX& p, bool perspective) {
    // The level is the colour's second byte and depth is clamped to 0 ... 65535; perspective
    // mapping carries u and v already multiplied by rhw.
    Raw r{p.x, (p.color >> 8) & 0xFF, p.u, p.v, std::clamp(p.z, 0, 65535)};
    if (perspective) {
        r.u = tavFixMul(p.u, p.rhw);
        r.v = tavFixMul(p.v, p.rhw);
    }
    return r;
}

// An edge value k rows below its upper vertex, as a 32-bit pattern.
uint32_t EdgeValue(int64_t top, int64_t bottom, int shift, int64_t rows, int64_t k) {
    // The step truncates toward zero and a zero-row edge takes the whole difference; e.g. top 0,
    // bottom 100, shift 16, rows 4 gives step 25.0 and, at k = 2, 50.0.
    const int64_t d = (bottom - top) * (int64_t(1) << shift);
    const uint32_t step = uint32_t(rows != 0 ? d / rows : d);
    return uint32_t(top * (int64_t(1) << shift)) + uint32_t(k) * step;
}

struct Values {
    int32_t x;
    uint32_t level, u, v, z;
};

Values EdgeAt(const Raw& p, const Raw& q, int64_t rows, int64_t k, int zShift) {
    Values r;
    const int64_t d = (q.x - p.x) * 65536;
    // The 0x8000 bias puts x at the pixel's centre: p.x 2, q.x 5 over 3 rows gives 3.5 at k = 1,
    // so pixel 3.
    r.x = int32_t(((p.x << 16) | 0x8000) + k * (rows != 0 ? d / rows : d));
    r.level = EdgeValue(p.level, q.level, 16, rows, k);
    r.u = EdgeValue(p.u, q.u, 16, rows, k);
    r.v = EdgeValue(p.v, q.v, 16, rows, k);
    r.z = EdgeValue(p.z, q.z, zShift, rows, k);
    return r;
}

uint32_t Lerp32(uint32_t l, uint32_t r, int64_t n, int64_t i) {
    // The difference is taken as signed 32-bit, so a u that wrapped past 2^32 still steps the
    // short way.
    return l + uint32_t(i) * uint32_t(int32_t(r - l) / n);
}

uint32_t LerpDepth(uint32_t l, uint32_t r, int64_t n, int64_t i) {
    // The difference is formed in 64 bits, since depths with zbase-free 6-bit fractions can differ
    // by more than 2^31.
    return l + uint32_t(i) * uint32_t((int64_t(r) - int64_t(l)) / n);
}

uint32_t CorrectedCoord(const FillContext& c, uint32_t product, uint32_t z) {
    // Turns a coordinate times rhw back into a texture coordinate by multiplying with the W found
    // for z >> 6.
    return uint32_t(tavFixMul(int32_t(product), tavraster::LookupW(c.depthToW, int32_t(z >> 6))));
}

} // namespace

void ReferenceTriangle(const FillContext& c, const TriangleOptions& o, const TAVFXTLVERTEX& a,
                       const TAVFXTLVERTEX& b, const TAVFXTLVERTEX& d) {
    const TAVFXTLVERTEX* v[3] = {&a, &b, &d};
    // A stable sort keeps argument order among equal y, which decides top and mid on a flat top.
    std::stable_sort(v, v + 3, [](auto* p, auto* q) { return p->y < q->y; });
    const TAVFXTLVERTEX &top = *v[0], &mid = *v[1], &bot = *v[2];
    const bool persp = o.mapping != 0;
    // Perspective depth carries 6 fractional bits, affine 16; z >> zShift below brings both to
    // whole depth.
    const int zShift = persp ? 6 : 16;
    const Raw rt = RawOf(top, persp), rm = RawOf(mid, persp), rb = RawOf(bot, persp);
    const int64_t fullRows = bot.y - top.y, upperRows = mid.y - top.y, lowerRows = bot.y - mid.y;

    // The long edge is left when its slope is not greater than the upper edge's.
    auto slope = [](const Raw& p, const Raw& q, int64_t rows) {
        const int64_t d = (q.x - p.x) * 65536;
        return int32_t(rows != 0 ? d / rows : d);
    };
    // With a flat top the long edge is left when mid lies right of top.
    const bool fullLeft =
        top.y == mid.y ? mid.x >= top.x : slope(rt, rb, fullRows) <= slope(rt, rm, upperRows);

    const uint32_t topIndex = top.color & 0xFF;
    // Flat solid colour: the top's palette index lit at the mean level, e.g. (200 + 120 + 60) / 3
    // = 126. Flat textured pixels instead use the level of the first argument, not of top.
    const uint32_t flatSolid =
        c.light[(topIndex << 8) + (((top.color >> 8) & 0xFF) + ((mid.color >> 8) & 0xFF) +
                                   ((bot.color >> 8) & 0xFF)) /
                                      3];
    const uint32_t flatLevel = (a.color >> 8) & 0xFF;

    // Both end rows are drawn; from row mid.y on the lower edge replaces the upper one.
    for (int64_t y = top.y; y <= bot.y; ++y) {
        const Values full = EdgeAt(rt, rb, fullRows, y - top.y, zShift);
        const Values part = y < mid.y ? EdgeAt(rt, rm, upperRows, y - top.y, zShift)
                                      : EdgeAt(rm, rb, lowerRows, y - mid.y, zShift);
        const Values& l = fullLeft ? full : part;
        const Values& r = fullLeft ? part : full;
        const int64_t xl = l.x >> 16, xr = r.x >> 16;
        // Spans include both ends.
        const int64_t n = xr - xl + 1;
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t level = Lerp32(l.level, r.level, n, i);
            const uint32_t z = LerpDepth(l.z, r.z, n, i);
            uint32_t u = Lerp32(l.u, r.u, n, i), vv = Lerp32(l.v, r.v, n, i);
            // Mapping 1 corrects only at the span's ends and walks linearly between them.
            if (o.mapping == 1) {
                const uint32_t ua = CorrectedCoord(c, l.u, l.z), ub = CorrectedCoord(c, r.u, r.z);
                const uint32_t va = CorrectedCoord(c, l.v, l.z), vb = CorrectedCoord(c, r.v, r.z);
                u = Lerp32(ua, ub, n, i);
                vv = Lerp32(va, vb, n, i);
            } else if (o.mapping == 2) {
                // Mapping 2 corrects at each 8-pixel group's ends; a 20-pixel span has groups at
                // 0, 8 and 16, the last 4 long, divided rather than shifted.
                const int64_t g = i / 8 * 8, len = std::min<int64_t>(8, n - g);
                const uint32_t zg = LerpDepth(l.z, r.z, n, g), zn = LerpDepth(l.z, r.z, n, g + len);
                const uint32_t ua = CorrectedCoord(c, Lerp32(l.u, r.u, n, g), zg);
                const uint32_t ub = CorrectedCoord(c, Lerp32(l.u, r.u, n, g + len), zn);
                const uint32_t va = CorrectedCoord(c, Lerp32(l.v, r.v, n, g), zg);
                const uint32_t vb = CorrectedCoord(c, Lerp32(l.v, r.v, n, g + len), zn);
                const int32_t du = int32_t(ub - ua), dv = int32_t(vb - va);
                u = ua + uint32_t(i - g) * uint32_t(len == 8 ? du >> 3 : du / len);
                vv = va + uint32_t(i - g) * uint32_t(len == 8 ? dv >> 3 : dv / len);
            }

            const int64_t x = xl + i;
            uint32_t* cell = o.depth ? c.ZCell(int32_t(x), int32_t(y)) : nullptr;
            const uint32_t zv = c.zbase + (z >> zShift);
            // Equal depth passes; only a greater stored value rejects.
            if ((o.depth == 1 || o.depth == 3) && *cell > zv) continue;
            uint8_t out;
            if (o.texels != 0) {
                const uint32_t t =
                    c.texels[((u >> c.uShift) & c.uMask) + ((vv >> c.vShift) & c.vMask)];
                // A keyed texel is skipped before any write, so its z cell is left unchanged too.
                if (o.texels == 1 && t == c.colorKey) continue;
                // The light table's row is the texel and its column the level.
                out = c.light[(t << 8) + (o.gouraud ? level >> 16 : flatLevel)];
            } else {
                out = o.gouraud ? c.light[(topIndex << 8) + (level >> 16)] : uint8_t(flatSolid);
            }
            c.Row(int32_t(y))[x] = out;
            if (o.depth >= 2) *cell = zv;
        }
    }
}

void ReferenceRect(const FillContext& c, bool keyed, bool fx, int depth,
                   const tavraster::RectPrimitive& r) {
    // Depth is clamped and added to zbase, as in the triangle.
    const uint32_t zv = c.zbase + uint32_t(std::clamp(r.depth, 0, 65535));
    // Per axis: first drawn pixel, count, and the coordinate of pixel i.
    struct Axis {
        int64_t first, count;
        uint32_t at, step;
    };
    auto axis = [](int64_t first, int64_t count, int32_t c0, int32_t c1, int64_t lo, int64_t hi) {
        const uint32_t step = uint32_t((int64_t(c1) - c0) * 65536 / count);
        const int64_t cutLo = std::max<int64_t>(0, lo - first);
        const int64_t cutHi = std::max<int64_t>(0, first + count - 1 - hi);
        Axis a{first + cutLo, count - cutLo - cutHi, uint32_t(c0) << 16, step};
        // Clipping trims cutLo pixels from the start and cutHi from the end, then restarts the
        // coordinate cutLo steps in and re-divides the remaining range; e.g. 6 pixels from x 18
        // with x1 19 keep 2.
        if (cutLo || cutHi) {
            const uint32_t start = (uint32_t(c0) << 16) + uint32_t(cutLo) * step;
            const uint32_t end = (uint32_t(c1) << 16) - uint32_t(cutHi) * step;
            a.at = start;
            if (a.count > 0) a.step = uint32_t(int32_t(end - start) / a.count);
        }
        return a;
    };
    // Returning here keeps axis from dividing by a zero count.
    if (r.width <= 0 || r.height <= 0) return;
    const Axis ax = axis(r.left, r.width, r.u0, r.u1, c.x0, c.x1);
    const Axis ay = axis(r.top, r.height, r.v0, r.v1, c.y0, c.y1);
    for (int64_t j = 0; j < ay.count; ++j)
        for (int64_t i = 0; i < ax.count; ++i) {
            const int32_t x = int32_t(ax.first + i), y = int32_t(ay.first + j);
            const uint32_t u = ax.at + uint32_t(i) * ax.step, v = ay.at + uint32_t(j) * ay.step;
            uint32_t* cell = depth ? c.ZCell(x, y) : nullptr;
            if ((depth == 1 || depth == 3) && *cell > zv) continue;
            const uint8_t t = c.texels[((u >> c.uShift) & c.uMask) + ((v >> c.vShift) & c.vMask)];
            if (keyed && t == c.colorKey) continue;
            // With fx, the texel goes through row 0 of the effect table.
            c.Row(y)[x] = fx ? c.effect[t] : t;
            if (depth >= 2) *cell = zv;
        }
}

void ReferenceLine(const FillContext& c, int depth, const TAVFXTLVERTEX& a,
                   const TAVFXTLVERTEX& b) {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    // The major axis has the larger move, x on a tie; it takes n + 1 steps, both ends drawn.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t n = alongX ? std::abs(dx) : std::abs(dy);
    const int64_t z0 = std::clamp(a.z, 0, 65535), z1 = std::clamp(b.z, 0, 65535);
    for (int64_t k = 0; k <= n; ++k) {
        const int64_t major = (alongX ? a.x : a.y) + ((alongX ? dx : dy) < 0 ? -k : k);
        const int64_t m0 = alongX ? a.y : a.x, dm = alongX ? dy : dx;
        // From (0, 0) to (4, 2) the minor steps are 0, 1, 1, 2, 2 because of the half-pixel bias.
        const int64_t minor = ((m0 << 16) + 0x8000 + k * (n ? dm * 65536 / n : 0)) >> 16;
        const int32_t x = int32_t(alongX ? major : minor), y = int32_t(alongX ? minor : major);
        const uint32_t zv =
            c.zbase +
            ((uint32_t(z0 << 16) + uint32_t(k) * uint32_t(n ? (z1 - z0) * 65536 / n : 0)) >> 16);
        uint32_t* cell = depth ? c.ZCell(x, y) : nullptr;
        if ((depth == 1 || depth == 3) && *cell > zv) continue;
        // The line writes the colour's low byte directly, with no light table.
        c.Row(y)[x] = uint8_t(a.color);
        if (depth >= 2) *cell = zv;
    }
}

} // namespace rastertest
