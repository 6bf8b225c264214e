// Points and lines of the standard canvas.
#include <algorithm>
#include <cstdlib>

#include "LineWalk.h"
#include "PixelSpans.h"
#include "TAVStdCanvas.h"

using namespace tavcanvas;

namespace {

// The clip rectangle kept inside the canvas (the fields are public, so they are not
// trusted to be); empty (left > right) when the canvas has no pixels.
TAVRect DrawableClip(const TAVRowImage& img)
{
    if (!img.pixels || img.bytesPerPixel == 0) return {0, 0, -1, -1};
    return {std::max(img.clipLeft, 0), std::max(img.clipTop, 0),
            std::min(img.clipRight, img.width - 1), std::min(img.clipBottom, img.height - 1)};
}

}  // namespace

void TAVStdCanvas::PlotPixel(int x, int y)
{
    void* at = LockData(x, y);
    switch (bytesPerPixel) {
    case 1: *static_cast<uint8_t*>(at) = uint8_t(penColor); break;
    case 2: *static_cast<uint16_t*>(at) = uint16_t(penColor); break;
    case 4: *static_cast<uint32_t*>(at) = penColor; break;
    default: break;
    }
}

void TAVStdCanvas::FillPen(int left, int top, int right, int bottom)
{
    // The pixels PlotPixel would write one by one, a row span at a time.
    const int n = right - left + 1;
    auto fill = [&](auto v) {
        using T = decltype(v);
        for (int y = top; y <= bottom; ++y)
            tavimage::FillSpan<T>(static_cast<T*>(LockData(left, y)), v, n);
    };
    switch (bytesPerPixel) {
    case 1: fill(uint8_t(penColor)); break;
    case 2: fill(uint16_t(penColor)); break;
    case 4: fill(uint32_t(penColor)); break;
    default: break;
    }
}

int TAVStdCanvas::Plot(int x, int y)
{
    const TAVRect clip = DrawableClip(*this);
    const int64_t p = penSize, h = p >> 1;
    const int64_t left = std::max<int64_t>(int64_t(x) - h, clip.left);
    const int64_t right = std::min<int64_t>(int64_t(x) - h + p - 1, clip.right);
    const int64_t top = std::max<int64_t>(int64_t(y) - h, clip.top);
    const int64_t bottom = std::min<int64_t>(int64_t(y) - h + p - 1, clip.bottom);
    if (left <= right && top <= bottom) FillPen(int(left), int(top), int(right), int(bottom));
    return 0;
}

void TAVStdCanvas::SetPenSize(int size)
{
    if (size > 0) penSize = size;
}

int TAVStdCanvas::GetPenSize()
{
    return penSize;
}

void TAVStdCanvas::SetLinePattern(uint32_t pattern)
{
    linePattern = pattern;
}

int TAVStdCanvas::FastLine(int, int, int, int, uint32_t)
{
    return 0;
}

// A digital differential analyser in 16.16 fixed point along the longer axis, starting
// from the end point with the smaller coordinate on it (so both directions draw the same
// points and count the pattern alike): point k of the major axis gets bit k mod 32 of the
// pattern, and its minor coordinate is (start * 65536 + 32768 + k * step) >> 16 with the
// single-precision step difference * 65536 / length, truncated. Each point is a virtual
// Plot. Coordinates are held in 64 bits, so far-away end points cannot overflow, and the
// walk skips the points that cannot change a pixel (LineWalk.h).
int TAVStdCanvas::Line(int x1, int y1, int x2, int y2)
{
    const int64_t dx = std::llabs(int64_t(x1) - x2), dy = std::llabs(int64_t(y1) - y2);
    if (dx == 0 && dy == 0) {  // a single point
        Plot(x1, y1);
        return 0;
    }
    const TAVRect clip = DrawableClip(*this);
    if (clip.left > clip.right || clip.top > clip.bottom) return 0;
    const int64_t h = penSize >> 1;
    const PenAxis xAxis{clip.left, clip.right, h, penSize};
    const PenAxis yAxis{clip.top, clip.bottom, h, penSize};
    // Major coordinates (a) and minor ones (b) of the start and end points.
    const bool steep = dx <= dy;
    int64_t as = steep ? y1 : x1, bs = steep ? x1 : y1;
    int64_t ae = steep ? y2 : x2, be = steep ? x2 : y2;
    if (ae < as) {
        std::swap(as, ae);
        std::swap(bs, be);
    }
    const float quotient = float(be - bs) * 65536.0f / float(ae - as);
    const int64_t step = int64_t(quotient);  // |quotient| <= 65536: the minor axis is shorter
    const int64_t f0 = bs * 65536 + 32768;
    if (steep)
        WalkLine(as, ae - as, f0, step, linePattern, yAxis, xAxis,
                 [&](int64_t a, int64_t b) { Plot(int(b), int(a)); });
    else
        WalkLine(as, ae - as, f0, step, linePattern, xAxis, yAxis,
                 [&](int64_t a, int64_t b) { Plot(int(a), int(b)); });
    return 0;
}
