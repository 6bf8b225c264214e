// Where TextOut puts each glyph, shared by drawing and measuring. The cursor starts at
// (x, y); with the cell W x H (the font's largest glyph) and the pad (px, py):
//
// Horizontal fonts (direction 2), left to right, lines downwards:
//   tab: cx += (px + W) * 4;   line feed: cx = x, cy += py + H;
//   glyph of width w: drawn with its top-left corner at (cx, cy), then cx += px + w;
//   code without a glyph: cx += px + W.
// Vertical fonts (any other direction), text running up the canvas, lines to the right:
//   tab: cy -= (px + H) * 4;   line feed: cy = y, cx += px + W;
//   glyph of height h: drawn with its bottom-left corner at (cx, cy), then cy -= h + px;
//   code without a glyph: cy -= H + px.
// Every other unit, control codes included, is looked up as a glyph. The cursor is kept
// in 64 bits so that no string or font can overflow it.
#pragma once

#include <cstdint>

#include "TAVFont.h"
#include "TAVString.h"

namespace tavcanvas {

struct TextCursor {
    int64_t x, y;
};

// Walks `text`; for each unit calls glyph(chr, left, top) when the unit has a glyph (its
// window's top-left corner on the canvas) and then step(cursor) after the unit has
// moved the cursor.
template <typename GlyphFn, typename StepFn>
void WalkText(TAVFont& font, const TAVString& text, int64_t x, int64_t y, int64_t px, int64_t py,
              const GlyphFn& glyph, const StepFn& step)
{
    TAVFontInfo info{TAVFONT_HORIZONTAL, 0, 0};
    font.GetFontInfo(&info);
    TAVFTCharactor cell{nullptr, 0, 0, 0, 0};
    font.GetChrInfo(TAVFont::CELL_CODE, &cell);
    const int64_t W = cell.w, H = cell.h;
    const bool horizontal = info.direction == TAVFONT_HORIZONTAL;

    TextCursor c{x, y};
    const wchar* units = text.c_str();
    for (int i = 0, n = text.Length(); i < n; ++i) {
        const wchar u = units[i];
        if (u == 9) {
            if (horizontal)
                c.x += (px + W) * 4;
            else
                c.y -= (px + H) * 4;
        } else if (u == 10) {
            if (horizontal) {
                c.x = x;
                c.y += py + H;
            } else {
                c.y = y;
                c.x += px + W;
            }
        } else {
            TAVFTCharactor chr;
            if (font.GetChrInfo(u, &chr) == 0) {
                if (horizontal) {
                    glyph(chr, c.x, c.y);
                    c.x += px + chr.w;
                } else {
                    glyph(chr, c.x, c.y - chr.h + 1);
                    c.y -= chr.h + px;
                }
            } else if (horizontal) {
                c.x += px + W;
            } else {
                c.y -= H + px;
            }
        }
        step(c);
    }
}

}  // namespace tavcanvas
