// Packs rendered glyphs into one 8-bit sheet and records each glyph's rectangle. A
// horizontal sheet is at least as wide as high; a vertical one (glyphs turned a quarter
// turn anticlockwise, so text reads upwards) is higher than wide: the engine tells the two
// font directions apart by the sheet's shape.
#pragma once

#include <cstdint>
#include <vector>

#include "TAVFont.h"

namespace tavfont {

// A glyph already turned into palette indices: w x h, row by row.
struct IndexedGlyph {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

struct GlyphSheet {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height, row by row; `key` where no glyph is
    std::vector<TAVFTSMChar> records;
};

// Rows of glyphs left to right, at most `maxRowWidth` pixels per row (or the widest glyph).
GlyphSheet PackHorizontal(const std::vector<IndexedGlyph>& glyphs, uint8_t key, int maxRowWidth);

// The same sheet and records turned a quarter turn anticlockwise: a glyph's left edge
// becomes its bottom edge. The horizontal sheet is widened first, if needed, so that the
// turned one is strictly higher than wide.
GlyphSheet TurnForVertical(const GlyphSheet& horizontal, uint8_t key);

}  // namespace tavfont
