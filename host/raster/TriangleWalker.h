// The triangle walker shared by every triangle filler, and the pixel loop each
// specialisation gets from it.
//
// Set-up: the vertices are ordered by y (a vertex with greater y moves below, equal rows
// keep the earlier vertex on top). Edges are walked in 16.16: an edge's x starts at
// (x << 16) | 0x8000 and every value steps by (difference << shift) / rows per row,
// truncated toward zero; an edge of no rows keeps its difference undivided. The long
// edge (top to bottom) lies left of the short ones when its x slope is not greater than
// that of the upper short edge, or, with a horizontal top edge, when the middle vertex is
// not left of the top one. The upper part covers rows top.y ... middle.y - 1, the lower
// part rows middle.y ... bottom.y. A span covers columns (left x >> 16) to
// (right x >> 16) inclusive (none when reversed), and its values step by
// (right - left) / (width + 1) per pixel.
//
// Carried values are 32-bit patterns added modulo 2^32: texture coordinates may wrap
// (the texel fetch keeps only their low bits), depth (clamped to 0 ... 65535 per vertex,
// so depth << 16 fits in 32 unsigned bits) is exact.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DepthToW.h"
#include "FillContext.h"
#include "FillerForms.h"
#include "SpanBlocks.h"
#include "SpanDivide.h"
#include "TAVFXFixed.h"
#include "TAVFXVertex.h"

namespace tavraster {

namespace detail {

// (difference << shift) / count truncated toward zero, as a 32-bit pattern; a count of 0
// leaves the difference undivided.
inline uint32_t StepOf(int64_t difference, int shift, int64_t count) {
    const int64_t scaled = difference * (int64_t(1) << shift);
    return uint32_t(count != 0 ? DivideBySpan(scaled, count) : scaled);
}

// A vertex's values before they are shifted into their carried form.
struct Corner {
    int32_t x, y;
    int64_t level, u, v, z;
};

inline int64_t ClampDepth(int32_t z) {
    return std::clamp<int32_t>(z, 0, 65535);
}

template <class Form> Corner CornerOf(const TAVFXTLVERTEX& p) {
    Corner c{p.x, p.y, (p.color >> 8) & 0xFF, p.u, p.v, ClampDepth(p.z)};
    if constexpr (Form::kPerspective) {
        c.u = tavFixMul(p.u, p.rhw);
        c.v = tavFixMul(p.v, p.rhw);
    }
    return c;
}

struct Edge {
    int32_t x = 0, dx = 0;
    Carried at, step;
};

template <class Form> Edge EdgeOf(const Corner& p, const Corner& q) {
    const int64_t rows = int64_t(q.y) - p.y;
    Edge e;
    e.x = int32_t((uint32_t(p.x) << 16) | 0x8000);
    e.dx = int32_t(StepOf(int64_t(q.x) - p.x, 16, rows));
    if constexpr (Form::kGouraud) {
        e.at.level = uint32_t(p.level << 16);
        e.step.level = StepOf(q.level - p.level, 16, rows);
    }
    if constexpr (Form::kTextured) {
        e.at.u = uint32_t(p.u * 65536);
        e.at.v = uint32_t(p.v * 65536);
        e.step.u = StepOf(q.u - p.u, 16, rows);
        e.step.v = StepOf(q.v - p.v, 16, rows);
    }
    if constexpr (Form::kCarriesDepth) {
        e.at.z = uint32_t(p.z << Form::kDepthShift);
        e.step.z = StepOf(q.z - p.z, Form::kDepthShift, rows);
    }
    return e;
}

template <class Form> inline void StepEdge(Edge& e) {
    e.x += e.dx;
    Advance<Form>(e.at, e.step);
}

// Per-pixel steps of a span of n pixels: (right - left) / n. Texture values are taken as
// signed 32-bit differences (they wrap), depth as the exact unsigned difference.
template <class Form> Carried SpanSteps(const Carried& l, const Carried& r, int32_t n) {
    Carried s;
    if constexpr (Form::kGouraud) s.level = uint32_t(DivideBySpan(int32_t(r.level - l.level), n));
    if constexpr (Form::kTextured) {
        s.u = uint32_t(DivideBySpan(int32_t(r.u - l.u), n));
        s.v = uint32_t(DivideBySpan(int32_t(r.v - l.v), n));
    }
    if constexpr (Form::kCarriesDepth) s.z = uint32_t(DivideBySpan(int64_t(r.z) - int64_t(l.z), n));
    return s;
}

// The steps the pixel loop uses. Perspective spans step their corrected coordinates, not
// the products, and without a z-buffer leave depth alone, so those divisions are made
// only for the rare span the clip rectangle cuts.
template <class Form> Carried PaintSteps(const Carried& l, const Carried& r, int32_t n) {
    if constexpr (Form::kMapping != Mapping::Perspective) {
        return SpanSteps<Form>(l, r, n);
    } else {
        Carried s;
        if constexpr (Form::kGouraud)
            s.level = uint32_t(DivideBySpan(int32_t(r.level - l.level), n));
        if constexpr (Form::kUsed) s.z = uint32_t(DivideBySpan(int64_t(r.z) - int64_t(l.z), n));
        return s;
    }
}

// The carried products of a perspective form turned into texture coordinates with the w
// of the carried depth.
template <class Form> inline Carried Corrected(const FillContext& c, Carried v) {
    const int32_t w = LookupW(c.depthToW, int32_t(v.z >> 6));
    v.u = uint32_t(tavFixMul(int32_t(v.u), w));
    v.v = uint32_t(tavFixMul(int32_t(v.v), w));
    return v;
}

// A span worked out and ready to paint: n pixels (none when n is 0) from px and zc, with
// the values v at its left end stepping by s. Perspective spans carry their corrected
// coordinates; the every-8-pixels form corrects while painting.
struct ReadySpan {
    uint8_t* px = nullptr;
    uint32_t* zc = nullptr;
    int32_t n = 0, room = 0;
    Carried v, s;
};

// Works out the span of row y from column xl to xr with the values l and r at its ends.
template <class Form>
[[gnu::always_inline]] inline ReadySpan PrepareSpan(const FillContext& c, int32_t y, int32_t xl,
                                                    int32_t xr, Carried l, Carried r) {
    ReadySpan span;
    if (xr < xl) return span;
    int32_t n = xr - xl + 1;
    const Carried s = PaintSteps<Form>(l, r, n);
    // Vertices lie inside the clip rectangle, so spans do too; a span reaching past it
    // anyway is cut rather than drawn outside.
    if (xl < c.x0 || xr > c.x1) {
        Carried all = s;
        if constexpr (Form::kMapping == Mapping::Perspective) all = SpanSteps<Form>(l, r, n);
        const int32_t skip = std::max(0, c.x0 - xl);
        xl += skip;
        xr = std::min(xr, c.x1);
        if (xr < xl) return span;
        n = xr - xl + 1;
        Advance<Form>(l, all, uint32_t(skip));
        r = l;
        Advance<Form>(r, all, uint32_t(n - 1));
    }
    span.px = c.Row(y) + xl;
    span.room = c.x1 - xl + 1;
    span.zc = Form::kUsed ? c.ZCell(xl, y) : nullptr;
    span.n = n;
    span.v = l;
    span.s = s;
    if constexpr (Form::kMapping == Mapping::Perspective) {
        const Carried a = Corrected<Form>(c, l), b = Corrected<Form>(c, r);
        span.v = a;
        span.s.u = uint32_t(DivideBySpan(int32_t(b.u - a.u), n));
        span.s.v = uint32_t(DivideBySpan(int32_t(b.v - a.v), n));
    }
    return span;
}

// Paints a span PrepareSpan worked out with the span kernel Spans.
template <class Form, class Spans>
[[gnu::always_inline]] inline void PaintReady(const FillContext& c, const TriangleColors& k,
                                              const ReadySpan& span) {
    const int32_t n = span.n;
    if (n <= 0) return;
    if constexpr (Form::kMapping != Mapping::Perspective8) {
        Spans::template Paint<Form>(c, k, span.px, span.zc, n, span.room, span.v, span.s);
    } else {
        // Corrected every 8 pixels; the pixels of a group step by an eighth of the
        // group's difference, a last shorter group by its own length.
        const Carried& s = span.s;
        Carried at = span.v, a = Corrected<Form>(c, span.v);
        for (int32_t i = 0; i < n; i += 8) {
            const int32_t len = std::min(8, n - i);
            Carried next = at;
            Advance<Form>(next, s, uint32_t(len));
            const Carried b = Corrected<Form>(c, next);
            Carried t = s;
            const int32_t du = int32_t(b.u - a.u), dv = int32_t(b.v - a.v);
            t.u = uint32_t(len == 8 ? du >> 3 : du / len);
            t.v = uint32_t(len == 8 ? dv >> 3 : dv / len);
            Carried from = at;
            from.u = a.u;
            from.v = a.v;
            Spans::template Paint<Form>(c, k, span.px + i, span.zc ? span.zc + i : nullptr, len,
                                        span.room - i, from, t);
            at = next;
            a = b;
        }
    }
}

template <class Form>
TriangleColors ColorsOf(const FillContext& c, const TAVFXTLVERTEX& first, const TAVFXTLVERTEX& top,
                        const TAVFXTLVERTEX& mid, const TAVFXTLVERTEX& bot) {
    TriangleColors k;
    const uint32_t index = top.color & 0xFF;
    if constexpr (Form::kTextured) {
        if constexpr (!Form::kGouraud) k.column = c.light + ((first.color >> 8) & 0xFF);
    } else if constexpr (Form::kGouraud) {
        k.row = c.light + (index << 8);
    } else {
        const uint32_t level =
            (((top.color >> 8) & 0xFF) + ((mid.color >> 8) & 0xFF) + ((bot.color >> 8) & 0xFF)) / 3;
        k.color = c.light[(index << 8) + level];
    }
    return k;
}

} // namespace detail

// Draws the triangle (a, b, d), whose vertices lie inside the clip rectangle, painting its
// spans with the span kernel Spans (PortableSpans in SpanBlocks.h, Avx512Spans in
// SpanAvx512.h). Returns 1.
template <class Form, class Spans>
[[gnu::always_inline]] inline int FillTriangle(const FillContext& context, const TAVFXTLVERTEX* a,
                                               const TAVFXTLVERTEX* b, const TAVFXTLVERTEX* d) {
    using namespace detail;
    // A copy the pixel stores cannot reach, so that its fields stay in registers.
    const FillContext c = context;
    const TAVFXTLVERTEX* top = a;
    const TAVFXTLVERTEX* mid = b;
    const TAVFXTLVERTEX* bot = d;
    if (top->y > mid->y) std::swap(top, mid);
    if (mid->y > bot->y) std::swap(mid, bot);
    if (top->y > mid->y) std::swap(top, mid);

    const TriangleColors k = ColorsOf<Form>(c, *a, *top, *mid, *bot);
    const Corner ct = CornerOf<Form>(*top), cm = CornerOf<Form>(*mid), cb = CornerOf<Form>(*bot);
    Edge full = EdgeOf<Form>(ct, cb);
    const Edge upper = EdgeOf<Form>(ct, cm);
    const Edge lower = EdgeOf<Form>(cm, cb);
    const bool fullIsLeft = top->y == mid->y ? mid->x >= top->x : full.dx <= upper.dx;

    // The long edge walks on from the upper part into the lower one. Rows past the clip
    // rectangle (which clipped vertices never reach) are not walked.
    //
    // Each row's span is worked out before the span above it is painted: the end of a
    // span's pixel loop is mispredicted more often than not, and work placed after it
    // would wait for the misprediction to resolve, while work placed before it overlaps
    // the painting.
    auto rows = [&](Edge shortEdge, int64_t from, int64_t to) {
        Edge left = fullIsLeft ? full : shortEdge;
        Edge right = fullIsLeft ? shortEdge : full;
        to = std::min<int64_t>(to, int64_t(c.y1) + 1);
        auto prepare = [&](int64_t y) {
            return y >= c.y0 ? PrepareSpan<Form>(c, int32_t(y), left.x >> 16, right.x >> 16,
                                                 left.at, right.at)
                             : ReadySpan{};
        };
        if constexpr (Spans::template BatchesRows<Form>()) {
            // The kernel works out the spans of many rows at once; the rare span the clip
            // rectangle cuts it hands back to be worked out here.
            auto oneRow = [&](int32_t y, const Edge& l, const Edge& r) {
                PaintReady<Form, Spans>(c, k,
                                        PrepareSpan<Form>(c, y, l.x >> 16, r.x >> 16, l.at, r.at));
            };
            if (from < to) Spans::template PaintRows<Form>(c, k, left, right, from, to, oneRow);
        } else if constexpr (!Spans::template PrepareAhead<Form>()) {
            // Spans the kernel paints so fast that the next one, kept across the
            // painting, costs more than it saves (plain solid spans are memset calls) go
            // one by one.
            for (int64_t y = from; y < to; ++y) {
                PaintReady<Form, Spans>(c, k, prepare(y));
                StepEdge<Form>(left);
                StepEdge<Form>(right);
            }
        } else if (from < to) {
            ReadySpan ready = prepare(from);
            for (int64_t y = from; y < to; ++y) {
                StepEdge<Form>(left);
                StepEdge<Form>(right);
                const ReadySpan next = y + 1 < to ? prepare(y + 1) : ReadySpan{};
                PaintReady<Form, Spans>(c, k, ready);
                ready = next;
            }
        }
        full = fullIsLeft ? left : right;
    };
    rows(upper, top->y, mid->y);
    rows(lower, mid->y, int64_t(bot->y) + 1);
    return 1;
}

} // namespace tavraster
