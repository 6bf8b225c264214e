// The walker of the line fillers: one pixel per step along the longer axis, the other
// coordinate stepping in 16.16 from (start << 16) | 0x8000 by its difference << 16 over
// the step count, both end points drawn. The colour is the palette index of the first
// end point, written directly. Depth (clamped to 0 ... 65535 at each end) steps the same
// way for the z forms.
//
// End points may lie anywhere: the steps that fall outside the clip rectangle are found
// in closed form and skipped, so the pixels drawn are exactly those of the whole line
// that lie inside it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "FillContext.h"
#include "FillerForms.h"
#include "TAVFXVertex.h"

namespace tavraster {

template <Depth D> struct LineForm : DepthRule<D> {};

namespace detail {

inline int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// Narrows [first, last] to the steps k whose (f0 + k * step) >> 16 lies in [lo, hi].
inline void KeepMinorInside(int64_t f0, int64_t step, int32_t lo, int32_t hi, int64_t& first,
                            int64_t& last) {
    const int64_t a = int64_t(lo) * 65536, b = int64_t(hi) * 65536 + 65535;
    if (step == 0) {
        if (f0 < a || f0 > b) last = first - 1;
        return;
    }
    if (step > 0) {
        first = std::max(first, CeilDiv(a - f0, step));
        last = std::min(last, FloorDiv(b - f0, step));
    } else {
        first = std::max(first, CeilDiv(b - f0, step));
        last = std::min(last, FloorDiv(a - f0, step));
    }
}

} // namespace detail

template <class Form>
int FillLine(const FillContext& c, const TAVFXTLVERTEX* a, const TAVFXTLVERTEX* b) {
    using namespace detail;
    const uint8_t color = uint8_t(a->color);
    const int64_t dx = int64_t(b->x) - a->x, dy = int64_t(b->y) - a->y;
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t m0 = alongX ? a->x : a->y, dm = alongX ? dx : dy;
    const int64_t f0 = (alongX ? int64_t(a->y) : int64_t(a->x)) * 65536 + 0x8000;
    const int64_t df = alongX ? dy : dx;
    const int64_t n = dm < 0 ? -dm : dm;
    const int64_t dir = dm < 0 ? -1 : 1;
    const int64_t step = n != 0 ? df * 65536 / n : 0;

    const int64_t z0 = std::clamp(a->z, 0, 65535), z1 = std::clamp(b->z, 0, 65535);
    const uint32_t zStep = uint32_t(n != 0 ? (z1 - z0) * 65536 / n : 0);

    // Steps whose major coordinate m0 + dir * k lies inside, then those whose minor one does.
    const int32_t majorLo = alongX ? c.x0 : c.y0, majorHi = alongX ? c.x1 : c.y1;
    int64_t first = 0, last = n;
    if (dir > 0) {
        first = std::max(first, majorLo - m0);
        last = std::min(last, majorHi - m0);
    } else {
        first = std::max(first, m0 - majorHi);
        last = std::min(last, m0 - majorLo);
    }
    KeepMinorInside(f0, step, alongX ? c.y0 : c.x0, alongX ? c.y1 : c.x1, first, last);

    uint32_t zv = uint32_t(z0 << 16) + uint32_t(first) * zStep;
    for (int64_t k = first; k <= last; ++k, zv += zStep) {
        const int32_t major = int32_t(m0 + dir * k), minor = int32_t((f0 + k * step) >> 16);
        const int32_t x = alongX ? major : minor, y = alongX ? minor : major;
        if constexpr (Form::kUsed) {
            uint32_t* zc = c.ZCell(x, y);
            const uint32_t z = c.zbase + (zv >> 16);
            if (!Form::Passes(zc, z)) continue;
            Form::Store(zc, z);
        }
        c.Row(y)[x] = color;
    }
    return 1;
}

} // namespace tavraster
