#include "TAVRLEImageRuns.h"

namespace tavrle {

namespace {

// Checks the runs of one row starting at `offset`; every step is tested against the block
// end before anything at that position is read.
bool CheckRow(const uint8_t* block, uint32_t size, uint32_t offset, uint32_t width,
              uint32_t pixelBytes)
{
    uint32_t at = offset;
    uint32_t nextFree = 0;  // first column a following run may use
    for (;;) {
        if (at > size || size - at < kRunHeaderBytes || at % 4 != 0) return false;
        RunHeader h = ReadRun(block + at);
        if (h.last > 1 || h.count == 0) return false;
        if (h.x < nextFree || h.x >= width || h.count > width - h.x) return false;
        uint32_t bytes = kRunHeaderBytes + PaddedPixelBytes(h.count, pixelBytes);
        if (bytes > size - at) return false;
        if (h.last) return true;
        at += bytes;
        nextFree = h.x + h.count;
    }
}

}  // namespace

bool CheckRunData(const uint8_t* block, uint32_t size, int width, int height, int pixelBytes)
{
    if (width < 0 || height < 0 || pixelBytes <= 0) return false;
    uint64_t table = uint64_t(height) * kRowEntryBytes;
    if (table > size || size % 4 != 0) return false;
    if (size > MaxRunDataBytes(width, height, pixelBytes)) return false;
    for (int y = 0; y < height; ++y) {
        RowEntry e = ReadRow(block, y);
        if (e.hasRuns > 1 || e.offset < table || e.offset > size) return false;
        if (e.hasRuns && !CheckRow(block, size, e.offset, uint32_t(width), uint32_t(pixelBytes)))
            return false;
    }
    return true;
}

}  // namespace tavrle
