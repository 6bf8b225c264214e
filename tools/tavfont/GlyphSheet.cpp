#include "GlyphSheet.h"

#include <algorithm>

namespace tavfont {

namespace {

// Copies the sheet into a wider one (new columns hold the key).
GlyphSheet Widened(const GlyphSheet& s, int width, uint8_t key)
{
    GlyphSheet out = s;
    out.width = width;
    out.pixels.assign(size_t(width) * size_t(s.height), key);
    for (int y = 0; y < s.height; ++y)
        std::copy_n(s.pixels.begin() + ptrdiff_t(y) * s.width, s.width, out.pixels.begin() + ptrdiff_t(y) * width);
    return out;
}

}  // namespace

GlyphSheet PackHorizontal(const std::vector<IndexedGlyph>& glyphs, uint8_t key, int maxRowWidth)
{
    int widest = 1, rowHeight = 1, total = 0;
    for (const IndexedGlyph& g : glyphs) {
        widest = std::max(widest, g.width);
        rowHeight = std::max(rowHeight, g.height);
        total += g.width;
    }
    GlyphSheet sheet;
    sheet.width = std::max(widest, std::min(std::max(total, 1), maxRowWidth));

    // First pass: positions; second: pixels.
    int x = 0, y = 0;
    for (const IndexedGlyph& g : glyphs) {
        if (x + g.width > sheet.width) {
            x = 0;
            y += rowHeight;
        }
        sheet.records.push_back({x, y, g.width, g.height});
        x += g.width;
    }
    sheet.height = y + rowHeight;
    // The sheet must not be taller than wide, or the engine would take it for vertical.
    sheet.width = std::max(sheet.width, sheet.height);
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), key);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const IndexedGlyph& g = glyphs[i];
        const TAVFTSMChar& r = sheet.records[i];
        for (int row = 0; row < g.height; ++row)
            std::copy_n(g.pixels.begin() + ptrdiff_t(row) * g.width, g.width,
                        sheet.pixels.begin() + ptrdiff_t(r.sy + row) * sheet.width + r.sx);
    }
    return sheet;
}

GlyphSheet TurnForVertical(const GlyphSheet& horizontal, uint8_t key)
{
    const GlyphSheet h =
        horizontal.width > horizontal.height ? horizontal : Widened(horizontal, horizontal.height + 1, key);
    GlyphSheet v;
    v.width = h.height;
    v.height = h.width;
    v.pixels.assign(size_t(v.width) * size_t(v.height), key);
    // Anticlockwise: horizontal pixel (x, y) lands on vertical pixel (y, W - 1 - x).
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            v.pixels[size_t(h.width - 1 - x) * size_t(v.width) + size_t(y)] = h.pixels[size_t(y) * size_t(h.width) + size_t(x)];
    for (const TAVFTSMChar& r : h.records) v.records.push_back({r.sy, h.width - r.sx - r.w, r.h, r.w});
    return v;
}

}  // namespace tavfont
