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

namespace {

typedef int32_t Lanes __attribute__((vector_size(16)));

// A padding entry is farther from every cell than any real one, so it neither lowers
// a cell's bound nor becomes a candidate.
constexpr int32_t PAD_DISTANCE = 65536 * 4;

}  // namespace

TAVNearestColorSearch::TAVNearestColorSearch(std::span<const uint32_t> colors)
    : colors_(colors.begin(), colors.end())
{
    const int n = int(colors.size());
    if (n < 2 || n > MAX_CELL_ENTRIES) return;
    cells_.resize(CELLS_PER_AXIS * CELLS_PER_AXIS * CELLS_PER_AXIS);
    padded_ = (n + LANES - 1) / LANES * LANES;

    // For each axis and each slab of cells along it, the squared distance from every
    // entry's channel to the nearest and the farthest level of the slab. A cell's
    // distances are then sums of three table rows.
    near_.assign(size_t(3 * CELLS_PER_AXIS * padded_), PAD_DISTANCE);
    far_.assign(size_t(3 * CELLS_PER_AXIS * padded_), PAD_DISTANCE);
    for (int axis = 0; axis < 3; ++axis)
        for (int c = 0; c < CELLS_PER_AXIS; ++c) {
            const int lo = c * CELL_SIZE, hi = lo + CELL_SIZE - 1;
            int32_t* nearRow = &near_[size_t((axis * CELLS_PER_AXIS + c) * padded_)];
            int32_t* farRow = &far_[size_t((axis * CELLS_PER_AXIS + c) * padded_)];
            for (int e = 0; e < n; ++e) {
                const int v = int((colors_[size_t(e)] >> (16 - 8 * axis)) & 0xFF);
                const int dNear = v < lo ? lo - v : (v > hi ? v - hi : 0);
                const int dFar = std::max(v - lo, hi - v);
                nearRow[e] = dNear * dNear;
                farRow[e] = dFar * dFar;
            }
        }
}

const int32_t* TAVNearestColorSearch::Near(int axis, int cell) const
{
    return &near_[size_t((axis * CELLS_PER_AXIS + cell) * padded_)];
}

const int32_t* TAVNearestColorSearch::Far(int axis, int cell) const
{
    return &far_[size_t((axis * CELLS_PER_AXIS + cell) * padded_)];
}

void TAVNearestColorSearch::BuildCell(Cell& cell, int cr, int cg, int cb)
{
    // Every colour of the cell is within `bound` of some entry, so its nearest entry is
    // too: entries farther than that from the whole cell can never win.
    const int32_t *fr = Far(0, cr), *fg = Far(1, cg), *fb = Far(2, cb);
    Lanes least = Lanes{} + INT_MAX;
    for (int e = 0; e < padded_; e += LANES) {
        Lanes a, b, c;
        std::copy_n(fr + e, LANES, reinterpret_cast<int32_t*>(&a));
        std::copy_n(fg + e, LANES, reinterpret_cast<int32_t*>(&b));
        std::copy_n(fb + e, LANES, reinterpret_cast<int32_t*>(&c));
        const Lanes sum = a + b + c;
        least = sum < least ? sum : least;
    }
    int32_t bound = least[0];
    for (int i = 1; i < LANES; ++i) bound = std::min(bound, int32_t(least[i]));

    const int32_t *nr = Near(0, cr), *ng = Near(1, cg), *nb = Near(2, cb);
    cell.first = int32_t(candidates_.size());
    for (int e = 0; e < padded_; e += LANES) {
        Lanes a, b, c;
        std::copy_n(nr + e, LANES, reinterpret_cast<int32_t*>(&a));
        std::copy_n(ng + e, LANES, reinterpret_cast<int32_t*>(&b));
        std::copy_n(nb + e, LANES, reinterpret_cast<int32_t*>(&c));
        const Lanes pass = (a + b + c) <= bound;  // all ones for candidates
        // Most steps hold no candidate: one test skips them.
        int32_t any = 0;
        for (int i = 0; i < LANES; ++i) any |= pass[i];
        if (!any) continue;
        for (int i = 0; i < LANES; ++i) {
            if (!pass[i]) continue;
            const uint32_t col = colors_[size_t(e + i)];
            candidates_.push_back({tavRed(col), tavGreen(col), tavBlue(col), e + i});
        }
    }
    cell.count = int32_t(candidates_.size()) - cell.first;
}

int TAVNearestColorSearch::Find(int r, int g, int b)
{
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    if (cells_.empty()) return tavNearestIndex(colors_, tavRgb(r, g, b));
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
