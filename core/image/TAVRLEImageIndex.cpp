/*
 * Builds a per-row table of run-data offsets every kStep columns, so a left-clipped blit can start
 * its walk near the clip rather than at the row's first run; Build records the block, size and
 * dimensions it indexed so callers can check the index still matches.
 */
#include "TAVRLEImageIndex.h"

#include <climits>

#include "TAVMem.h"
#include "TAVRLEImageRuns.h"

namespace tavrle {

void RunIndex::Clear()
{
    if (slots_) TAVMem::Free(slots_);
    slots_ = nullptr;
    perRow_ = 0;
    block_ = nullptr;
    size_ = 0;
    width_ = height_ = 0;
}

void RunIndex::Build(const uint8_t* block, uint32_t size, int width, int height, int pixelBytes)
{
    Clear();
    if (!block || width <= int(kStep) || height <= 0 || pixelBytes <= 0) return;
    // Checkpoints sit at columns kStep, 2*kStep, ... below width; width 3*kStep + 1 gives 3 per
    // row.
    const uint32_t perRow = uint32_t(width - 1) / kStep;
    const uint64_t bytes = uint64_t(perRow) * uint64_t(height) * sizeof(uint32_t);
    if (bytes > uint64_t(INT_MAX)) return;
    auto* slots = static_cast<uint32_t*>(TAVMem::Alloc(int(bytes)));
    if (!slots) return;

    for (int y = 0; y < height; ++y) {
        uint32_t* row = slots + size_t(y) * perRow;
        uint32_t k = 0;  // next checkpoint to fill: column (k + 1) * kStep
        const RowEntry entry = ReadRow(block, y);
        if (entry.hasRuns) {
            uint32_t at = entry.offset;
            for (;;) {
                const RunHeader h = ReadRun(block + at);
                const uint32_t end = h.x + h.count;
                // Slot k takes the first run ending past its checkpoint column.
                for (; k < perRow && end > (k + 1) * kStep; ++k) row[k] = at;
                if (h.last || k == perRow) break;
                at += kRunHeaderBytes + PaddedPixelBytes(h.count, uint32_t(pixelBytes));
            }
        }
        // Checkpoints past the row's last run say nothing lies beyond them.
        for (; k < perRow; ++k) row[k] = kNoRun;
    }

    slots_ = slots;
    perRow_ = perRow;
    block_ = block;
    size_ = size;
    width_ = width;
    height_ = height;
}

}  // namespace tavrle
