// Text drawing and measuring of the standard canvas (layout rules in TextLayout.h).
#include <algorithm>
#include <limits>

#include "TAVStdCanvas.h"
#include "TextLayout.h"

using namespace tavcanvas;

namespace {

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Narrows the window [pos, pos + n) so that it stays within [0, limit), moving the
// matching source position along; false when nothing is left.
bool ClipWindow(int64_t& pos, int64_t& src, int64_t& n, int64_t limit)
{
    if (pos < 0) {
        src -= pos;
        n += pos;
        pos = 0;
    }
    n = std::min(n, limit - pos);
    return n > 0;
}

}  // namespace

void TAVStdCanvas::DrawGlyph(const TAVFTCharactor& chr, int64_t x, int64_t y)
{
    if (!chr.image) return;
    // The glyph image and the canvas clip the window anyway; clipping it here first, in
    // 64 bits, keeps every coordinate handed on within 32 bits.
    int64_t sx = chr.sx, sy = chr.sy, w = chr.w, h = chr.h;
    if (!ClipWindow(sx, x, w, chr.image->width) || !ClipWindow(sy, y, h, chr.image->height) ||
        !ClipWindow(x, sx, w, width) || !ClipWindow(y, sy, h, height))
        return;
    chr.image->BltTo(this, int(x), int(y), int(w), int(h), int(sx), int(sy), TAVBLT_COPY, nullptr);
}

int TAVStdCanvas::TextOut(int x, int y, const TAVString& text)
{
    if (!font) return -1;
    WalkText(*font, text, x, y, textPad.x, textPad.y,
             [&](const TAVFTCharactor& chr, int64_t left, int64_t top) { DrawGlyph(chr, left, top); },
             [](const TextCursor&) {});
    return 0;
}

// Horizontal fonts: size.x is the furthest the cursor reached to the right (the pad after
// the last glyph of the longest line included) and size.y the furthest line bottom (H for
// one line, py + H more per further line).
// Vertical fonts, by the same rule turned: size.x is the furthest column's right edge (W
// for one column, px + W more per further column) and size.y the furthest the cursor rose
// above the start point (the pad after the last glyph of the tallest column included).
// The text then covers the columns x .. x + size.x - 1 and, for one column, the rows
// y - size.y + 1 .. y (less the last pad).
int TAVStdCanvas::GetTextExtent(const TAVString& text, TAVPoint* size)
{
    if (!font) return -1;
    TAVFontInfo info{TAVFONT_HORIZONTAL, 0, 0};
    font->GetFontInfo(&info);
    const bool horizontal = info.direction == TAVFONT_HORIZONTAL;
    TAVFTCharactor cell{nullptr, 0, 0, 0, 0};
    font->GetChrInfo(TAVFont::CELL_CODE, &cell);
    int64_t across = 0, along = 0;  // the two components, as above
    WalkText(*font, text, 0, 0, textPad.x, textPad.y,
             [](const TAVFTCharactor&, int64_t, int64_t) {},
             [&](const TextCursor& c) {
                 if (horizontal) {
                     along = std::max(along, c.x);
                     across = std::max(across, cell.h + c.y);
                 } else {
                     along = std::max(along, -c.y);
                     across = std::max(across, cell.w + c.x);
                 }
             });
    if (size) *size = horizontal ? TAVPoint{Saturate(along), Saturate(across)}
                                 : TAVPoint{Saturate(across), Saturate(along)};
    return 0;
}
