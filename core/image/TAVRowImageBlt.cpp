// The blits between raw images and the rectangle fill.
#include <algorithm>
#include <span>

#include "NearestColor.h"
#include "PixelSpans.h"
#include "TAVBlendTable8.h"
#include "TAVImage.h"
#include "TAVPalette.h"

using namespace tavimage;

namespace {

// A blit request: w x h pixels from (sx, sy) of the source to (x, y) of the destination.
struct BlitWindow {
    int x, y, w, h, sx, sy;
};

// Clips one axis: first to the destination's clip range [lo, hi], then to the source's
// extent [0, size). Computed in 64 bits so that no caller's values can overflow.
// False when nothing is left.
bool ClipAxis(int& pos, int& len, int& srcPos, int lo, int hi, int size)
{
    long long p = pos, n = len, sp = srcPos;
    if (p < lo) {
        sp += lo - p;
        n -= lo - p;
        p = lo;
    }
    if (p + n > (long long)hi + 1) n = (long long)hi + 1 - p;
    if (sp < 0) {
        p -= sp;
        n += sp;
        sp = 0;
    }
    if (sp + n > size) n = size - sp;
    if (n < 1) return false;
    pos = int(p);
    len = int(n);
    srcPos = int(sp);
    return true;
}

// Clips a blit onto dst from src. The clip rectangle is also kept inside the image, so a
// clip rectangle set wider than the image cannot lead a blit outside its pixels. False
// when nothing is left to draw (or either image has no pixels).
bool ClipWindow(const TAVRowImage& dst, const TAVRowImage& src, BlitWindow& b)
{
    if (!dst.pixels || !src.pixels) return false;
    return ClipAxis(b.x, b.w, b.sx, std::max(dst.clipLeft, 0), std::min(dst.clipRight, dst.width - 1),
                    src.width) &&
           ClipAxis(b.y, b.h, b.sy, std::max(dst.clipTop, 0), std::min(dst.clipBottom, dst.height - 1),
                    src.height);
}

template <typename T>
T* PixelAt(const TAVRowImage& img, int x, int y)
{
    return reinterpret_cast<T*>(img.pixels + (long)y * img.pitch) + x;
}

// The rows of a clipped blit. When an image is drawn onto itself with the destination
// below the source, rows go bottom-up so that no source row is overwritten first.
template <typename T>
RowWindow<T> Rows(const TAVRowImage& dst, const TAVRowImage& src, const BlitWindow& b)
{
    const bool upward = &dst == &src && b.y > b.sy;
    const int first = upward ? b.h - 1 : 0;
    const long sign = upward ? -1 : 1;
    return {PixelAt<T>(dst, b.x, b.y + first), PixelAt<T>(src, b.sx, b.sy + first),
            sign * dst.pitch, sign * src.pitch, b.w, b.h};
}

// Different formats: every pixel goes through its colour word. An 8-bit destination with
// a palette looks colours up with the fast nearest-colour search, which gives the same
// indices as SetPixel's palette search.
void ConvertBlt(TAVRowImage& dst, TAVRowImage& src, const BlitWindow& b)
{
    if (dst.format == TAVFMT_INDEX8 && dst.palette && dst.palette->numColors > 0) {
        TAVNearestColorSearch search(
            std::span<const uint32_t>(dst.palette->colors, size_t(dst.palette->numColors)));
        for (int j = 0; j < b.h; ++j) {
            uint8_t* d = PixelAt<uint8_t>(dst, b.x, b.y + j);
            for (int i = 0; i < b.w; ++i) d[i] = uint8_t(search.Find(src.GetPixel(b.sx + i, b.sy + j)));
        }
        return;
    }
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) dst.SetPixel(b.x + i, b.y + j, src.GetPixel(b.sx + i, b.sy + j));
}

}  // namespace

int TAVRowImage::Blt(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy)
{
    if (!src) return -1;
    BlitWindow b{x, y, w, h, sx, sy};
    if (!ClipWindow(*this, *src, b)) return 1;
    if (format != src->format) {
        if (bytesPerPixel == 0) return -1;
        ConvertBlt(*this, *src, b);
        return 0;
    }
    auto copy = [&](auto pixel) {
        using T = decltype(pixel);
        if (src == this)
            ForEachRow(Rows<T>(*this, *src, b), MoveSpan<T>{});
        else
            ForEachRow(Rows<T>(*this, *src, b), CopySpan<T>{});
    };
    switch (bytesPerPixel) {
    case 1: copy(uint8_t{}); return 0;
    case 2: copy(uint16_t{}); return 0;
    case 4: copy(uint32_t{}); return 0;
    default: return -1;
    }
}

int TAVRowImage::BltK(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, uint32_t key)
{
    if (!src) return -1;
    BlitWindow b{x, y, w, h, sx, sy};
    if (!ClipWindow(*this, *src, b)) return 1;
    if (format != src->format) return -1;
    switch (bytesPerPixel) {
    case 1: KeyMergeRows(Rows<uint8_t>(*this, *src, b), uint8_t(key)); return 0;
    case 2: KeyMergeRows(Rows<uint16_t>(*this, *src, b), uint16_t(key)); return 0;
    case 4: KeyMergeRows(Rows<uint32_t>(*this, *src, b), key); return 0;
    default: return -1;
    }
}

int TAVRowImage::BltA(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, void* table)
{
    if (!src) return -1;
    BlitWindow b{x, y, w, h, sx, sy};
    if (!ClipWindow(*this, *src, b)) return 1;
    if (format != TAVFMT_INDEX8 || src->format != TAVFMT_INDEX8) return -1;
    // Every (destination, source) pair is looked up: the table needs all 256 rows.
    auto* t = static_cast<TAVBlendTable8*>(table);
    if (!t || !t->table || t->numRows < TAVBlendTable8::FULL_ROWS) return -1;
    ForEachRow(Rows<uint8_t>(*this, *src, b), BlendSpan{t->table});
    return 0;
}

int TAVRowImage::BltR(TAVRowImage* src, int x, int y, int w, int h, int sx, int sy, void* table)
{
    if (!src) return -1;
    BlitWindow b{x, y, w, h, sx, sy};
    if (!ClipWindow(*this, *src, b)) return 1;
    if (format != TAVFMT_INDEX8 || src->format != TAVFMT_INDEX8) return -1;
    auto* t = static_cast<TAVBlendTable8*>(table);
    if (!t || !t->table || t->numRows < 1) return -1;
    ForEachRow(Rows<uint8_t>(*this, *src, b), RemapSpan{t->table});
    return 0;
}

int TAVRowImage::FillRect(int left, int top, int right, int bottom, uint32_t value)
{
    // The clip rectangle, kept inside the image as for the blits.
    const int cl = std::max(clipLeft, 0), cr = std::min(clipRight, width - 1);
    const int ct = std::max(clipTop, 0), cb = std::min(clipBottom, height - 1);
    if (right < cl || left > cr || bottom < ct || top > cb) return 1;
    if (bytesPerPixel == 0 && tavBytesPerPixel(format) == 0) return 0;
    left = std::max(left, cl);
    right = std::min(right, cr);
    top = std::max(top, ct);
    bottom = std::min(bottom, cb);
    if (!pixels || left > right || top > bottom) return 1;
    const int n = right - left + 1;
    auto fill = [&](auto v) {
        using T = decltype(v);
        for (int y = top; y <= bottom; ++y) FillSpan<T>(PixelAt<T>(*this, left, y), v, n);
    };
    switch (bytesPerPixel) {
    case 1: fill(uint8_t(value)); return 1;
    case 2: fill(uint16_t(value)); return 1;
    case 4: fill(uint32_t(value)); return 1;
    default: return 0;
    }
}
