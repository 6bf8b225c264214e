// The depth-to-w table: the view-space z (w, 16.16) of a depth as the fillers carry it,
// so that the perspective fillers correct texture coordinates without dividing.
#pragma once

#include <cstdint>

#include "FillContext.h"

namespace tavraster {

// Fills the kDepthToWSize entries for near and far planes zn < zf: with
// Q = zf / (zf - zn), entry i - 1 (i = 1 ... 4096) is Q * zn / (Q - (1 - i / 4096)) in
// 16.16 (saturated, so planes from a degenerate matrix give extreme entries rather than
// undefined ones), and the last entry repeats entry 4095.
void BuildDepthToW(int32_t* table, float zn, float zf);

// w of depth d: d clamped to 0 ... 65534, entries d / 16 and d / 16 + 1 interpolated by
// (d & 15) / 16. Any d reads inside the table.
inline int32_t LookupW(const int32_t* table, int32_t d) {
    d = d < 0 ? 0 : d > 65534 ? 65534 : d;
    const int32_t i = d >> 4;
    const int64_t lo = table[i], hi = table[i + 1];
    return int32_t(lo + (((hi - lo) * (d & 15)) >> 4));
}

} // namespace tavraster
