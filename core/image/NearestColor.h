// Nearest palette entry to a colour: the distance is the sum of the squared differences
// of the three 8-bit channels, and ties go to the lowest index.
#pragma once

#include <span>
#include <vector>

#include "TAVPixelFormat.h"

// Squared distance between two colour words (bits 24-31 ignored); at most 195075.
constexpr int tavColorDistance(uint32_t a, uint32_t b)
{
    int dr = tavRed(a) - tavRed(b), dg = tavGreen(a) - tavGreen(b), db = tavBlue(a) - tavBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Plain search over every entry: index 0 when there are fewer than two entries.
int tavNearestIndex(std::span<const uint32_t> colors, uint32_t rgb);

// The same answers as tavNearestIndex for many queries against one palette, much faster.
// The colour cube is cut into 16 x 16 x 16 cells; the first query in a cell keeps, in
// index order, every entry that can be nearest (or tied) for some colour of the cell: an
// entry whose smallest distance to the cell is not larger than the smallest, over all
// entries, of the largest distance to the cell. A query then scans only that short list,
// and the first entry at the least distance is the lowest such index of the palette.
// Palettes of more than MAX_CELL_ENTRIES entries are searched plainly.
class TAVNearestColorSearch {
public:
    static constexpr int MAX_CELL_ENTRIES = 4096;

    explicit TAVNearestColorSearch(std::span<const uint32_t> colors);

    int Find(int r, int g, int b);
    int Find(uint32_t rgb) { return Find(tavRed(rgb), tavGreen(rgb), tavBlue(rgb)); }

private:
    static constexpr int CELL_SHIFT = 4;
    static constexpr int CELL_SIZE = 1 << CELL_SHIFT;
    static constexpr int CELLS_PER_AXIS = 256 / CELL_SIZE;
    static constexpr int NOT_BUILT = -1;
    static constexpr int LANES = 4;  // entries per vector step of the cell builder

    struct Entry {
        int32_t r, g, b;
        int32_t index;
    };
    struct Cell {
        int32_t first = NOT_BUILT;  // into candidates_
        int32_t count = 0;
    };

    // Squared distances along one axis from each entry to each cell slab of that axis.
    const int32_t* Near(int axis, int cell) const;
    const int32_t* Far(int axis, int cell) const;
    void BuildCell(Cell& cell, int cr, int cg, int cb);

    std::vector<uint32_t> colors_;
    int padded_ = 0;  // entries rounded up to whole vector steps
    std::vector<int32_t> near_, far_;
    std::vector<Cell> cells_;
    std::vector<Entry> candidates_;
};
