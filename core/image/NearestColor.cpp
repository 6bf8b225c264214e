#include "NearestColor.h"

#include <algorithm>
#include <climits>

int tavNearestIndex(std::span<const uint32_t> colors, uint32_t rgb)
{
    if (colors.size() < 2) return 0;
    int best = 0;
    int bestDistance = tavColorDistance(colors[0], rgb);
    for (size_t i = 1; i < colors.size(); ++i) {
        int d = tavColorDistance(colors[i], rgb);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

TAVNearestColorSearch::TAVNearestColorSearch(std::span<const uint32_t> colors)
    : cells_(colors.size() < 2 ? 0 : CELLS_PER_AXIS * CELLS_PER_AXIS * CELLS_PER_AXIS)
{
    entries_.reserve(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        entries_.push_back({tavRed(colors[i]), tavGreen(colors[i]), tavBlue(colors[i]), int32_t(i)});
}

namespace {

// Smallest and largest squared distance along one axis from v to the cell [lo, lo + 15].
inline int AxisMin(int v, int lo, int hi)
{
    int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
    return d * d;
}
inline int AxisMax(int v, int lo, int hi)
{
    int d = std::max(v - lo, hi - v);
    return d * d;
}

}  // namespace

void TAVNearestColorSearch::BuildCell(Cell& cell, int cr, int cg, int cb)
{
    const int r0 = cr * CELL_SIZE, g0 = cg * CELL_SIZE, b0 = cb * CELL_SIZE;
    const int r1 = r0 + CELL_SIZE - 1, g1 = g0 + CELL_SIZE - 1, b1 = b0 + CELL_SIZE - 1;

    // Every colour of the cell is within `bound` of some entry, so its nearest entry is
    // too: entries farther than that from the whole cell can never win.
    int bound = INT_MAX;
    for (const Entry& e : entries_) {
        int far = AxisMax(e.r, r0, r1) + AxisMax(e.g, g0, g1) + AxisMax(e.b, b0, b1);
        bound = std::min(bound, far);
    }
    cell.first = int32_t(candidates_.size());
    for (const Entry& e : entries_) {
        int near = AxisMin(e.r, r0, r1) + AxisMin(e.g, g0, g1) + AxisMin(e.b, b0, b1);
        if (near <= bound) candidates_.push_back(e);
    }
    cell.count = int32_t(candidates_.size()) - cell.first;
}

int TAVNearestColorSearch::Find(int r, int g, int b)
{
    if (cells_.empty()) return 0;
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    const int cr = r >> CELL_SHIFT, cg = g >> CELL_SHIFT, cb = b >> CELL_SHIFT;
    Cell& cell = cells_[size_t((cr * CELLS_PER_AXIS + cg) * CELLS_PER_AXIS + cb)];
    if (cell.first == NOT_BUILT) BuildCell(cell, cr, cg, cb);

    const Entry* e = candidates_.data() + cell.first;
    const Entry* end = e + cell.count;
    int best = e->index;
    int bestDistance = INT_MAX;
    for (; e != end; ++e) {
        int dr = e->r - r, dg = e->g - g, db = e->b - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = e->index;
            // Later candidates have higher indices: an exact match cannot be beaten.
            if (d == 0) break;
        }
    }
    return best;
}
