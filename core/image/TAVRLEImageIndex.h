// Where each row of run data reaches a given column, so that drawing a window that starts
// far from the left edge of a wide image (a glyph of a font sheet, say) begins its walk
// near the window instead of at the start of the row.
//
// For every row and every column c = kStep, 2 * kStep, ... inside the width, the index
// holds the byte offset of the row's first run that reaches past c (ends after it, so it
// either covers c or starts after it), or kNoRun when no run of the row does. A walk for a
// window whose left edge is L may start at the entry of column (L / kStep) * kStep: every
// run before that one ends at or before that column, so none of them is drawn.
//
// The index is derived data: it is not saved, it is rebuilt whenever the run data changes,
// and it remembers the block it was built for so that a stale one is never used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrle {

class RunIndex {
public:
    // Columns between checkpoints: the most a windowed row walk steps over before it
    // reaches the window, against 4 bytes per checkpoint and row.
    static constexpr uint32_t kStep = 32;
    // Offset meaning "no run reaches this column"; the row table sits at offset 0, so no
    // run header ever does.
    static constexpr uint32_t kNoRun = 0;

    RunIndex() = default;
    ~RunIndex() { Clear(); }
    RunIndex(const RunIndex&) = delete;
    RunIndex& operator=(const RunIndex&) = delete;

    // Builds the index of run data that has passed CheckRunData (or was written by
    // EncodeRuns) for an image of width x height. Images no wider than kStep need none.
    // If the memory cannot be had the index stays empty and drawing walks whole rows.
    void Build(const uint8_t* block, uint32_t size, int width, int height, int pixelBytes);
    void Clear();

    // True when the index was built for exactly this run data and size of image.
    bool Describes(const uint8_t* block, uint32_t size, int width, int height) const
    {
        return slots_ && block == block_ && size == size_ && width == width_ && height == height_;
    }

    // Offset of the first run of row y to walk for a window whose left edge is `left`
    // (inside the width): `rowStart`, the row's first run, for windows starting before
    // the first checkpoint, otherwise the checkpoint's entry (possibly kNoRun).
    uint32_t StartFor(int y, uint32_t left, uint32_t rowStart) const
    {
        const uint32_t k = left / kStep;
        return k == 0 ? rowStart : slots_[size_t(y) * perRow_ + (k - 1)];
    }

private:
    uint32_t* slots_ = nullptr;  // height rows of perRow_ entries
    uint32_t perRow_ = 0;        // checkpoints per row: kStep, 2 * kStep, ... < width
    const uint8_t* block_ = nullptr;
    uint32_t size_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace tavrle
