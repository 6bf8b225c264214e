#include "PolygonClip.h"

#include <algorithm>

#include "TAVFXFixed.h"

namespace tavraster {

namespace {

// next + (cur - next) * t with t in [0, 65536], the product truncated toward zero. In
// 128 bits: for vertices far outside the view, |cur - next| * t passes 2^63. The result
// lies between next and cur.
int64_t Lerp(int64_t next, int64_t cur, int64_t t) {
    const __int128 d = __int128(cur) - next;
    const __int128 m = ((d < 0 ? -d : d) * t) >> 16;
    return int64_t(next + (d < 0 ? -m : m));
}

int32_t Lerp32(int32_t next, int32_t cur, int64_t t) {
    return int32_t(uint32_t(Lerp(next, cur, t)));
}

// The light level (bits 8-15 of the colour word) interpolated as level << 16; the
// palette index and the other bits are the next vertex's.
uint32_t LerpColor(uint32_t next, uint32_t cur, int64_t t) {
    const int64_t level =
        Lerp(int64_t((next >> 8) & 0xFF) << 16, int64_t((cur >> 8) & 0xFF) << 16, t);
    return (next & ~0xFF00u) | (uint32_t(level >> 16) & 0xFF) << 8;
}

ClipVertex Between(const ClipVertex& cur, const ClipVertex& next, int64_t dCur, int64_t dNext) {
    // The distances differ in sign, so t lies in 0 ... 65536; worked out in 128 bits for
    // distances past 2^47.
    const int64_t t = int64_t((-__int128(dNext) * 65536) / (__int128(dCur) - dNext));
    ClipVertex v = next;
    v.x = Lerp(next.x, cur.x, t);
    v.y = Lerp(next.y, cur.y, t);
    v.z = Lerp32(next.z, cur.z, t);
    v.w3 = Lerp32(next.w3, cur.w3, t);
    v.u = Lerp32(next.u, cur.u, t);
    v.v = Lerp32(next.v, cur.v, t);
    v.color = LerpColor(next.color, cur.color, t);
    v.source = -1;
    return v;
}

// One plane: distance(vertex) and place(vertex) that puts an intersection on the bound.
template <class Distance, class Place>
int ClipOne(const ClipVertex* in, int n, ClipVertex* out, Distance distance, Place place) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& cur = in[i];
        const ClipVertex& next = in[(i + 1) % n];
        const int64_t dCur = distance(cur), dNext = distance(next);
        if ((dCur >= 0) != (dNext >= 0) && m < kMaxPolygon) {
            out[m] = Between(cur, next, dCur, dNext);
            place(out[m]);
            ++m;
        }
        if (dNext >= 0 && m < kMaxPolygon) out[m++] = next;
    }
    return m;
}

// Applies the planes in order, alternating between poly and a second buffer.
struct Alternating {
    ClipVertex* poly;
    int n;
    ClipVertex other[kMaxPolygon];
    bool inOther = false;

    template <class Distance, class Place> void Apply(Distance distance, Place place) {
        if (n < 3) return;
        ClipVertex* from = inOther ? other : poly;
        ClipVertex* to = inOther ? poly : other;
        n = ClipOne(from, n, to, distance, place);
        inOther = !inOther;
    }

    int Finish() {
        if (inOther) std::copy(other, other + std::max(n, 0), poly);
        return n;
    }
};

int64_t FixMul(int64_t a, int32_t b) {
    return tavFixMul(int32_t(a), b);
}

} // namespace

int ClipView(ClipVertex* poly, int n, uint32_t planes, const ViewPlanes& p) {
    Alternating a{poly, n, {}};
    auto none = [](ClipVertex&) {};
    if (planes & CLIP_NEAR)
        a.Apply([&](const ClipVertex& v) { return int64_t(v.z) - p.zNear; },
                [&](ClipVertex& v) { v.z = p.zNear; });
    if (planes & CLIP_FAR)
        a.Apply([&](const ClipVertex& v) { return int64_t(p.zFar) - v.z; },
                [&](ClipVertex& v) { v.z = p.zFar; });
    if (planes & CLIP_LEFT)
        a.Apply([&](const ClipVertex& v) { return FixMul(v.x, p.s0) + FixMul(v.z, p.c0); }, none);
    if (planes & CLIP_RIGHT)
        a.Apply([&](const ClipVertex& v) { return -FixMul(v.x, p.s0) + FixMul(v.z, p.c0); }, none);
    if (planes & CLIP_TOP)
        a.Apply([&](const ClipVertex& v) { return -FixMul(v.y, p.s5) + FixMul(v.z, p.c5); }, none);
    if (planes & CLIP_BOTTOM)
        a.Apply([&](const ClipVertex& v) { return FixMul(v.y, p.s5) + FixMul(v.z, p.c5); }, none);
    return a.Finish();
}

int ClipScreen(ClipVertex* poly, int n, uint32_t planes, const ScreenPlanes& p) {
    Alternating a{poly, n, {}};
    const int64_t x0 = int64_t(p.x0) << 16, x1 = int64_t(p.x1) << 16;
    const int64_t y0 = int64_t(p.y0) << 16, y1 = int64_t(p.y1) << 16;
    if (planes & CLIP_LEFT)
        a.Apply([&](const ClipVertex& v) { return v.x - x0; }, [&](ClipVertex& v) { v.x = x0; });
    if (planes & CLIP_RIGHT)
        a.Apply([&](const ClipVertex& v) { return x1 - v.x; }, [&](ClipVertex& v) { v.x = x1; });
    if (planes & CLIP_TOP)
        a.Apply([&](const ClipVertex& v) { return v.y - y0; }, [&](ClipVertex& v) { v.y = y0; });
    if (planes & CLIP_BOTTOM)
        a.Apply([&](const ClipVertex& v) { return y1 - v.y; }, [&](ClipVertex& v) { v.y = y1; });
    return a.Finish();
}

} // namespace tavraster
