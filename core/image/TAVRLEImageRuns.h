// The run data of a TAVRLEImage: its layout, and the one definition of walking, writing,
// checking and sizing it that the encoder, the loader and the blitters share.
//
// Layout (unsigned 32-bit little-endian words, 4-byte aligned block):
//   row table   `height` entries {hasRuns, offset}; offset is the byte position of the
//               row's first run header (for a row without runs: where the next runs begin)
//   run area    per row with runs, its runs in increasing x:
//               header {x, count, last}, `count` pixels, padding to a multiple of 4 bytes
// Pixels not covered by a run are transparent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavrle {

struct RowEntry {
    uint32_t hasRuns;
    uint32_t offset;
};

struct RunHeader {
    uint32_t x;
    uint32_t count;
    uint32_t last;
};

constexpr uint32_t kRowEntryBytes = sizeof(RowEntry);
constexpr uint32_t kRunHeaderBytes = sizeof(RunHeader);
static_assert(kRowEntryBytes == 8 && kRunHeaderBytes == 12);

// Bytes per stored pixel of the formats that runs are made for (8; 12, 15, 16); 0 otherwise.
constexpr int PixelBytesOf(int format)
{
    switch (format) {
    case 8: return 1;
    case 12:
    case 15:
    case 16: return 2;
    default: return 0;
    }
}

// Bytes that `count` pixels take in a run, padding included.
constexpr uint32_t PaddedPixelBytes(uint32_t count, uint32_t pixelBytes)
{
    return (count * pixelBytes + 3u) & ~3u;
}

// Largest run data an image of this size can need: every row split into as many runs as
// possible (one key pixel between runs), each padded as far as it can be. Used to bound
// sizes read from files before anything is allocated.
constexpr uint64_t MaxRunDataBytes(int width, int height, int pixelBytes)
{
    uint64_t w = uint64_t(width), runs = (w + 1) / 2;
    uint64_t perRow = kRowEntryBytes + runs * (kRunHeaderBytes + 3) + w * uint64_t(pixelBytes);
    return perRow * uint64_t(height);
}

inline RowEntry ReadRow(const uint8_t* block, int y)
{
    RowEntry e;
    std::memcpy(&e, block + size_t(y) * kRowEntryBytes, sizeof e);
    return e;
}

inline RunHeader ReadRun(const uint8_t* at)
{
    RunHeader h;
    std::memcpy(&h, at, sizeof h);
    return h;
}

// Calls fn(header, pixels) for each run of the row whose first header is at `offset`,
// stopping after the run marked last or as soon as fn returns false. The data must have
// passed CheckRunData.
template <typename P, typename Fn>
inline void ForEachRun(const uint8_t* block, uint32_t offset, Fn&& fn)
{
    const uint8_t* at = block + offset;
    for (;;) {
        RunHeader h = ReadRun(at);
        const P* pixels = reinterpret_cast<const P*>(at + kRunHeaderBytes);
        if (!fn(h, pixels) || h.last) return;
        at += kRunHeaderBytes + PaddedPixelBytes(h.count, sizeof(P));
    }
}

// True when `size` bytes at `block` are run data that can be walked and drawn safely for
// an image of width x height: the row table fits, flags are 0 or 1, every row with runs
// starts inside the run area, each run lies inside the width after the previous one and
// inside the block, and every such row ends with a run marked last.
bool CheckRunData(const uint8_t* block, uint32_t size, int width, int height, int pixelBytes);

// Builds run data from rows of pixels. `row(y)` gives the pixels of row y, `opaque(y, x,
// pixel)` tells whether a pixel belongs to a run. With a null `out` nothing is written and
// only the size is returned; otherwise `out` receives exactly that many bytes (padding
// bytes zero) and the size is returned again.
template <typename P, typename RowFn, typename OpaqueFn>
uint32_t EncodeRuns(uint8_t* out, int width, int height, RowFn&& row, OpaqueFn&& opaque)
{
    uint32_t end = uint32_t(height) * kRowEntryBytes;
    auto put = [&](uint32_t at, const void* src, uint32_t n) {
        if (out) std::memcpy(out + at, src, n);
    };
    for (int y = 0; y < height; ++y) {
        const P* pixels = row(y);
        RowEntry entry{0, end};
        uint32_t lastHeaderAt = 0;
        int x = 0;
        while (x < width) {
            while (x < width && !opaque(y, x, pixels[x])) ++x;
            if (x == width) break;
            RunHeader h{uint32_t(x), 0, 0};
            uint32_t headerAt = end;
            while (x < width && opaque(y, x, pixels[x])) ++x;
            h.count = uint32_t(x) - h.x;
            h.last = x == width ? 1 : 0;
            put(headerAt, &h, kRunHeaderBytes);
            put(headerAt + kRunHeaderBytes, pixels + h.x, h.count * sizeof(P));
            uint32_t padded = PaddedPixelBytes(h.count, sizeof(P));
            if (out) std::memset(out + headerAt + kRunHeaderBytes + h.count * sizeof(P), 0,
                                 padded - h.count * sizeof(P));
            end = headerAt + kRunHeaderBytes + padded;
            entry.hasRuns = 1;
            lastHeaderAt = headerAt;
        }
        // A row that ends in transparent pixels still marks its final run as the last one.
        if (entry.hasRuns && out) {
            const uint32_t one = 1;
            std::memcpy(out + lastHeaderAt + offsetof(RunHeader, last), &one, sizeof one);
        }
        put(uint32_t(y) * kRowEntryBytes, &entry, kRowEntryBytes);
    }
    return end;
}

}  // namespace tavrle
