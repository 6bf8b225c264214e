// The sine, cosine and tangent tables, built by the compiler. Entry i of each (i = 0 …
// 512, entry 512 closing the turn) is f(2πi/512)·65536 + 0.5 truncated toward zero, with
// the angle and the function's value taken in single precision: that is how the tables
// were first made, and it fixes what the poles of the tangent hold (entry 128 is
// −345243647, the low 32 bits of the scaled single-precision value).
//
// The functions are evaluated here in double precision, accurate to about one unit in the
// last place of a double, and then rounded to single precision.
#pragma once

#include <array>
#include <cstdint>

namespace tavfx {

inline constexpr int TRIG_ENTRIES = 513;

namespace trig_detail {

// π/2 split in two so that k·PIO2_HI is exact for small k and the reduced angle keeps
// full relative precision next to the tangent's poles.
inline constexpr double PIO2_HI = 1.57079632673412561417e+00;
inline constexpr double PIO2_LO = 6.07710050650619224932e-11;
inline constexpr double PI = 3.14159265358979323846;

// sin and cos of |r| ≤ π/4 by their Taylor series, summed until the terms vanish.
constexpr double SinSeries(double r)
{
    double term = r, sum = r;
    for (int n = 1; n < 15; ++n) {
        term *= -r * r / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
constexpr double CosSeries(double r)
{
    double term = 1.0, sum = 1.0;
    for (int n = 1; n < 15; ++n) {
        term *= -r * r / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

struct SinCos {
    double s;
    double c;
};

// Sine and cosine of x ≥ 0 by reduction to the nearest multiple of π/2.
constexpr SinCos SinCosOf(double x)
{
    const int k = int(x / PIO2_HI + 0.5);
    const double r = (x - k * PIO2_HI) - k * PIO2_LO;
    const double s = SinSeries(r), c = CosSeries(r);
    switch (k & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

enum class Fn { Sin, Cos, Tan };

constexpr int Entry(Fn fn, int i)
{
    const float angle = float(2.0 * PI * i / 512.0);
    const SinCos sc = SinCosOf(angle);
    const double value = fn == Fn::Sin ? sc.s : fn == Fn::Cos ? sc.c : sc.s / sc.c;
    const double scaled = double(float(value)) * 65536.0 + 0.5;
    // Truncated toward zero, then wrapped to 32 bits (only the tangent's poles wrap).
    return int(uint32_t(uint64_t(int64_t(scaled))));
}

constexpr std::array<int, TRIG_ENTRIES> Table(Fn fn)
{
    std::array<int, TRIG_ENTRIES> t{};
    for (int i = 0; i < TRIG_ENTRIES; ++i)
        t[i] = Entry(fn, i);
    return t;
}

} // namespace trig_detail

inline constexpr std::array<int, TRIG_ENTRIES> SIN_TABLE =
    trig_detail::Table(trig_detail::Fn::Sin);
inline constexpr std::array<int, TRIG_ENTRIES> COS_TABLE =
    trig_detail::Table(trig_detail::Fn::Cos);
inline constexpr std::array<int, TRIG_ENTRIES> TAN_TABLE =
    trig_detail::Table(trig_detail::Fn::Tan);

} // namespace tavfx
