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

// Writes the run pixels as they are.
template <typename P>
struct CopySpan {
    using Pixel = P;
    void operator()(P* d, const P* s, uint32_t n) const { std::memcpy(d, s, n * sizeof(P)); }
};

// Writes row 0 of a table at each run pixel: d = table[s].
struct RemapSpan {
    using Pixel = uint8_t;
    const uint8_t* table;
    void operator()(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        const uint8_t* t = table;
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            d[i] = t[s[i]];
            d[i + 1] = t[s[i + 1]];
            d[i + 2] = t[s[i + 2]];
            d[i + 3] = t[s[i + 3]];
        }
        for (; i < n; ++i) d[i] = t[s[i]];
    }
};

// Mixes each run pixel with the pixel under it: d = table[d * 256 + s].
struct BlendSpan {
    using Pixel = uint8_t;
    const uint8_t* table;
    void operator()(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        const uint8_t* t = table;
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            uint8_t a = t[uint32_t(d[i]) << 8 | s[i]];
            uint8_t b = t[uint32_t(d[i + 1]) << 8 | s[i + 1]];
            uint8_t c = t[uint32_t(d[i + 2]) << 8 | s[i + 2]];
            uint8_t e = t[uint32_t(d[i + 3]) << 8 | s[i + 3]];
            d[i] = a;
            d[i + 1] = b;
            d[i + 2] = c;
            d[i + 3] = e;
        }
        for (; i < n; ++i) d[i] = t[uint32_t(d[i]) << 8 | s[i]];
    }
};

// The whole image, every run landing inside the destination: no clipping tests at all.
// `origin` is the destination address of the image's top-left pixel.
template <typename Span>
void DrawWhole(const uint8_t* runs, int height, uint8_t* origin, int pitch, Span span)
{
    using P = typename Span::Pixel;
    for (int r = 0; r < height; ++r, origin += pitch) {
        RowEntry row = tavrle::ReadRow(runs, r);
        if (!row.hasRuns) continue;
        P* out = reinterpret_cast<P*>(origin);
        tavrle::ForEachRun<P>(runs, row.offset, [&](const RunHeader& run, const P* px) {
            span(out + run.x, px, run.count);
            return true;
        });
    }
}

// Columns [left, right) of rows [top, top + rows) of the image; `origin` is the
// destination address of image pixel (left, top). Runs ending before `left` are skipped,
// the run crossing `right` is cut and ends the row.
template <typename Span>
void DrawWindow(const uint8_t* runs, int top, int rows, uint32_t left, uint32_t right,
                uint8_t* origin, int pitch, Span span)
{
    using P = typename Span::Pixel;
    for (int j = 0; j < rows; ++j, origin += pitch) {
        RowEntry row = tavrle::ReadRow(runs, top + j);
        if (!row.hasRuns) continue;
        P* out = reinterpret_cast<P*>(origin);
        tavrle::ForEachRun<P>(runs, row.offset, [&](const RunHeader& run, const P* px) {
            if (run.x >= right) return false;
            const uint32_t end = run.x + run.count;
            if (end <= left) return true;
            const uint32_t from = std::max(run.x, left), to = std::min(end, right);
            span(out + (from - left), px + (from - run.x), to - from);
            return end < right;
        });
    }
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
        DrawWhole(data, height, origin, dst->pitch, span);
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
    return WithSpan(format, mode, param, [&](auto span) {
        DrawWindow(data, int(SY), int(H), uint32_t(SX), uint32_t(SX + W), origin, dst->pitch,
                   span);
    });
}
