// Drawing run-length images onto raw images. Each mode is one small span operation
// (copy, remap, blend) and each placement one row walker (whole image, window); the
// blitters are these templates instantiated per pixel type and mode, so the inner loops
// carry no per-pixel tests of the mode, the format or the clip rectangle.

#include <algorithm>
#include <cstring>

#include "TAVBlendTable8.h"
#include "TAVRLEImage.h"
#include "TAVRLEImageRuns.h"

namespace {

using tavrle::RowEntry;
using tavrle::RunHeader;

// Copies n bytes inline. Runs are short (a few to a few dozen bytes), where a call to the
// library copy costs more than the copy itself: whole 16-, 8-, 4- or 2-byte moves are used,
// the last one ending exactly at the end of the run (overlapping the one before it when n
// is not a multiple), so no byte outside the run is ever written.
template <size_t N>
inline void Move(uint8_t* d, const uint8_t* s)
{
    uint8_t v[N];
    std::memcpy(v, s, N);
    std::memcpy(d, v, N);
}

inline void CopyBytes(uint8_t* d, const uint8_t* s, size_t n)
{
    if (n >= 16) {
        const uint8_t* lastSrc = s + n - 16;
        uint8_t* lastDst = d + n - 16;
        for (; s < lastSrc; s += 16, d += 16) Move<16>(d, s);
        Move<16>(lastDst, lastSrc);
    } else if (n >= 8) {
        Move<8>(d, s);
        Move<8>(d + n - 8, s + n - 8);
    } else if (n >= 4) {
        Move<4>(d, s);
        Move<4>(d + n - 4, s + n - 4);
    } else if (n >= 2) {
        Move<2>(d, s);
        Move<2>(d + n - 2, s + n - 2);
    } else if (n == 1) {
        *d = *s;
    }
}

// Writes the run pixels as they are.
template <typename P>
struct CopySpan {
    using Pixel = P;
    void operator()(P* d, const P* s, uint32_t n) const
    {
        CopyBytes(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), n * sizeof(P));
    }
};

// The 8-bit table spans work on four pixels at a time: one 32-bit load of the run pixels
// (and of the destination, for blending) and one store of the four results, instead of
// a load and a store per pixel; the rest of the run goes one pixel at a time.
inline uint32_t Load4(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store4(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Writes row 0 of a table at each run pixel: d = table[s].
struct RemapSpan {
    using Pixel = uint8_t;
    const uint8_t* table;
    void operator()(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        const uint8_t* t = table;
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const uint32_t sv = Load4(s + i);
            Store4(d + i, uint32_t(t[sv & 0xFF]) | uint32_t(t[(sv >> 8) & 0xFF]) << 8 |
                              uint32_t(t[(sv >> 16) & 0xFF]) << 16 | uint32_t(t[sv >> 24]) << 24);
        }
        for (; i < n; ++i) d[i] = t[s[i]];
    }
};

// Mixes each run pixel with the pixel under it: d = table[d * 256 + s]. The table index
// of a pixel is its destination byte above its source byte, so the indices of pixels 0
// and 2 (and of 1 and 3) are formed together in the 16-bit halves of one word.
struct BlendSpan {
    using Pixel = uint8_t;
    const uint8_t* table;
    void operator()(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        constexpr uint32_t kEven = 0x00FF00FF;
        const uint8_t* t = table;
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const uint32_t sv = Load4(s + i), dv = Load4(d + i);
            const uint32_t even = (sv & kEven) | (dv & kEven) << 8;   // pixels 0 and 2
            const uint32_t odd = (sv >> 8 & kEven) | (dv & ~kEven);  // pixels 1 and 3
            Store4(d + i, uint32_t(t[even & 0xFFFF]) | uint32_t(t[odd & 0xFFFF]) << 8 |
                              uint32_t(t[even >> 16]) << 16 | uint32_t(t[odd >> 16]) << 24);
        }
        for (; i < n; ++i) d[i] = t[uint32_t(d[i]) << 8 | s[i]];
    }
};

// Rows [top, top + rows) of the image, columns [left, right); `origin` is the destination
// address of image pixel (left, top). The one row walker of every blit: with kClipLeft
// and kClipRight false (the whole width is drawn) it copies each run as it is with no
// tests at all; a clipped side adds only its own tests. With a left clip the walk starts
// at the index checkpoint at or before `left` when there is an index; runs still ending
// before `left` are skipped, and the run reaching `right` is cut there and ends the row.
template <bool kClipLeft, bool kClipRight, typename Span>
void DrawRows(const uint8_t* runs, const tavrle::RunIndex* index, int top, int rows,
              uint32_t left, uint32_t right, uint8_t* origin, int pitch, Span span)
{
    using P = typename Span::Pixel;
    for (int j = 0; j < rows; ++j, origin += pitch) {
        RowEntry row = tavrle::ReadRow(runs, top + j);
        if (!row.hasRuns) continue;
        uint32_t start = row.offset;
        if constexpr (kClipLeft) {
            if (index) start = index->StartFor(top + j, left, row.offset);
            if (start == tavrle::RunIndex::kNoRun) continue;
        }
        P* out = reinterpret_cast<P*>(origin);
        tavrle::ForEachRun<P>(runs, start, [&](const RunHeader& run, const P* px) {
            uint32_t from = run.x, to = run.x + run.count;
            if constexpr (kClipRight) {
                if (from >= right) return false;
                to = std::min(to, right);
            }
            if constexpr (kClipLeft) {
                if (to <= left) return true;
                if (from < left) {
                    px += left - from;
                    from = left;
                }
            }
            // Without a left clip `left` is 0, so the column is the offset as it is.
            span(kClipLeft ? out + (from - left) : out + from, px, to - from);
            if constexpr (kClipRight) return to < right;
            return true;
        });
    }
}

// Picks the DrawRows variant for the sides that need clipping.
template <typename Span>
void DrawClipped(bool clipLeft, bool clipRight, const uint8_t* runs, const tavrle::RunIndex* index,
                 int top, int rows, uint32_t left, uint32_t right, uint8_t* origin, int pitch,
                 Span span)
{
    if (clipLeft && clipRight)
        DrawRows<true, true>(runs, index, top, rows, left, right, origin, pitch, span);
    else if (clipLeft)
        DrawRows<true, false>(runs, index, top, rows, left, right, origin, pitch, span);
    else if (clipRight)
        DrawRows<false, true>(runs, index, top, rows, left, right, origin, pitch, span);
    else
        DrawRows<false, false>(runs, index, top, rows, left, right, origin, pitch, span);
}

// The table a remap (at least one row) or blend (a full 256 rows) reads; null when the
// parameter does not provide it.
const uint8_t* TableFor(void* param, int rowsNeeded)
{
    auto* table = static_cast<TAVBlendTable8*>(param);
    if (!table || !table->table || table->numRows < rowsNeeded) return nullptr;
    return table->table;
}

// Calls draw(span) with the span operation of `mode` for an image of `format`. -1 for a
// remap or blend that cannot be done (not 8-bit, no usable table); 0 otherwise, including
// modes that draw nothing.
template <typename Draw>
int WithSpan(int format, uint32_t mode, void* param, Draw&& draw)
{
    const int pixelBytes = tavrle::PixelBytesOf(format);
    if (mode == TAVBLT_COPY) {
        if (pixelBytes == 1) draw(CopySpan<uint8_t>{});
        if (pixelBytes == 2) draw(CopySpan<uint16_t>{});
        return 0;
    }
    if (mode != TAVBLT_REMAP && mode != TAVBLT_BLEND) return 0;
    if (format != TAVFMT_INDEX8) return -1;
    if (mode == TAVBLT_REMAP) {
        const uint8_t* t = TableFor(param, 1);
        if (!t) return -1;
        draw(RemapSpan{t});
    } else {
        const uint8_t* t = TableFor(param, TAVBlendTable8::FULL_ROWS);
        if (!t) return -1;
        draw(BlendSpan{t});
    }
    return 0;
}

// The part of dst that may be drawn on: its clip rectangle, kept inside its pixels.
struct DrawArea {
    int left, right, top, bottom;  // inclusive
};

bool AreaOf(TAVRowImage* dst, DrawArea& area)
{
    if (!dst->pixels) return false;
    area.left = std::max(dst->clipLeft, 0);
    area.top = std::max(dst->clipTop, 0);
    area.right = std::min(dst->clipRight, dst->width - 1);
    area.bottom = std::min(dst->clipBottom, dst->height - 1);
    return true;
}

uint8_t* PixelAddress(TAVRowImage* dst, int x, int y)
{
    return dst->pixels + ptrdiff_t(y) * dst->pitch + ptrdiff_t(x) * dst->bytesPerPixel;
}

}  // namespace

int TAVRLEImage::BltTo(TAVRowImage* dst, int x, int y, uint32_t mode, void* param)
{
    if (!dst || dst->format != format) return -1;
    DrawArea area;
    if (!AreaOf(dst, area)) return -1;
    // 64-bit edges: positions near the ends of the int range must not wrap.
    const int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
    if (right <= area.left || x > area.right || bottom <= area.top || y > area.bottom) return 0;
    const bool inside = x >= area.left && right <= int64_t(area.right) + 1 && y >= area.top &&
                        bottom <= int64_t(area.bottom) + 1;
    if (!inside) return BltTo(dst, x, y, width, height, 0, 0, mode, param);
    if (!data) return 0;

    uint8_t* origin = PixelAddress(dst, x, y);
    return WithSpan(format, mode, param, [&](auto span) {
        DrawRows<false, false>(data, nullptr, 0, height, 0, uint32_t(width), origin, dst->pitch, span);
    });
}

int TAVRLEImage::BltTo(TAVRowImage* dst, int x, int y, int w, int h, int sx, int sy,
                       uint32_t mode, void* param)
{
    if (!dst || dst->format != format) return -1;
    DrawArea area;
    if (!AreaOf(dst, area)) return -1;

    // Clip to the destination area, then keep the window inside this image so that no
    // row or column outside the run data is ever asked for. 64-bit so nothing wraps.
    int64_t X = x, Y = y, W = w, H = h, SX = sx, SY = sy;
    if (X < area.left) { SX += area.left - X; W -= area.left - X; X = area.left; }
    if (X + W > int64_t(area.right) + 1) W = int64_t(area.right) + 1 - X;
    if (Y < area.top) { SY += area.top - Y; H -= area.top - Y; Y = area.top; }
    if (Y + H > int64_t(area.bottom) + 1) H = int64_t(area.bottom) + 1 - Y;
    if (SX < 0) { X -= SX; W += SX; SX = 0; }
    if (SX + W > width) W = width - SX;
    if (SY < 0) { Y -= SY; H += SY; SY = 0; }
    if (SY + H > height) H = height - SY;
    if (W < 1 || H < 1 || !data) return 0;

    uint8_t* origin = PixelAddress(dst, int(X), int(Y));
    const uint32_t left = uint32_t(SX), right = uint32_t(SX + W);
    // The index is used only if it was built for the run data the fields hold now.
    const tavrle::RunIndex* index =
        runIndex.Describes(data, uint32_t(dataSize), width, height) ? &runIndex : nullptr;
    return WithSpan(format, mode, param, [&](auto span) {
        DrawClipped(left > 0, right < uint32_t(width), data, index, int(SY), int(H), left, right,
                    origin, dst->pitch, span);
    });
}
