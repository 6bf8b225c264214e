// The points of a line, walked in runs. A line is a digital differential analyser: point k
// (0 <= k <= n) has major coordinate m0 + k and minor coordinate (f0 + k * step) >> 16 in
// 16.16 fixed point. Each point is drawn as a pen-sized square clipped to a rectangle, so
// consecutive points whose clipped squares are the same pixels need drawing only once,
// and points whose squares miss the rectangle not at all. The walk finds such runs in
// closed form, so a line costs at most a few points per pixel of the rectangle's sides
// whatever its length and pen size.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace tavcanvas {

// One axis of the clip rectangle, [lo, hi], with the pen: a point at c covers c - half
// to c - half + size - 1 along it.
struct PenAxis {
    int64_t lo, hi, half, size;

    // Points whose square reaches into [lo, hi].
    int64_t TouchFirst() const { return lo + half - size + 1; }
    int64_t TouchLast() const { return hi + half; }
    // Points whose square spans all of [lo, hi] (none when the pen is narrower).
    int64_t CoverFirst() const { return hi + half - size + 1; }
    int64_t CoverLast() const { return lo + half; }
    bool Covers(int64_t c) const { return c >= CoverFirst() && c <= CoverLast(); }
};

namespace detail {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// The minor coordinate of point k.
inline int64_t Minor(int64_t f0, int64_t step, int64_t k)
{
    return (f0 + k * step) >> 16;
}

// The last point from k on whose minor coordinate stays within [a, b], given that point
// k's does (the coordinate moves monotonically with k). a or b may be the far ends of
// int64 for an open side.
inline int64_t LastWithin(int64_t f0, int64_t step, int64_t k, int64_t a, int64_t b)
{
    if (step > 0) {
        if (b >= (kNever >> 17)) return kNever;
        const int64_t room = (b + 1) * 65536 - 1 - f0;  // k' * step <= room
        return std::max(k, room / step);
    }
    if (step < 0) {
        if (a <= -(kNever >> 17)) return kNever;
        const int64_t room = f0 - a * 65536;  // k' * -step <= room
        return std::max(k, room / -step);
    }
    return kNever;
}

// The first point in [k, end] whose bit (point mod 32) of the pattern is set; -1 if none.
inline int64_t FirstDrawn(uint32_t pattern, int64_t k, int64_t end)
{
    if (pattern == 0) return -1;
    const int64_t t = std::countr_zero(std::rotr(pattern, int(k & 31)));
    return k + t <= end ? k + t : -1;
}

}  // namespace detail

// Calls plot(major, minor) for the points of the line that draw something inside the
// rectangle: once per run of points with the same clipped square, at the run's first
// point whose pattern bit is set (a run with no such point draws nothing).
template <typename PlotFn>
void WalkLine(int64_t m0, int64_t n, int64_t f0, int64_t step, uint32_t pattern,
              const PenAxis& major, const PenAxis& minor, const PlotFn& plot)
{
    using detail::kNever;
    const int64_t first = std::max<int64_t>(0, major.TouchFirst() - m0);
    const int64_t last = std::min(n, major.TouchLast() - m0);
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    for (int64_t k = first; k <= last;) {
        const int64_t c = m0 + k;
        const int64_t m = detail::Minor(f0, step, k);
        // Along the major axis the square changes with every point unless it spans the
        // whole rectangle.
        int64_t end = major.Covers(c) ? std::min(last, major.CoverLast() - m0) : k;
        bool draws = true;
        if (m < minor.TouchFirst()) {
            end = std::min(end, detail::LastWithin(f0, step, k, kMin, minor.TouchFirst() - 1));
            draws = false;
        } else if (m > minor.TouchLast()) {
            end = std::min(end, detail::LastWithin(f0, step, k, minor.TouchLast() + 1, kNever));
            draws = false;
        } else if (minor.Covers(m)) {
            end = std::min(end, detail::LastWithin(f0, step, k, minor.CoverFirst(), minor.CoverLast()));
        } else {
            end = std::min(end, detail::LastWithin(f0, step, k, m, m));
        }
        if (draws) {
            const int64_t at = detail::FirstDrawn(pattern, k, end);
            if (at >= 0) plot(m0 + at, detail::Minor(f0, step, at));
        }
        k = end + 1;
    }
}

}  // namespace tavcanvas
