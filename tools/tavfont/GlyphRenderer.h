// Renders characters of a TrueType/OpenType font at a pixel size through FreeType, as
// coverage bitmaps placed on a common baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavfont {

// One rendered character: its coverage (0 = empty .. 255 = full) in a cell `advance`
// pixels wide and `lineHeight` high, the baseline `ascent` rows from the top.
struct RenderedGlyph {
    int width = 0;   // cell width: the advance, widened to hold the whole bitmap
    int height = 0;  // the face's line height
    std::vector<uint8_t> coverage;  // width x height, row by row
    bool missing = false;           // the face has no glyph for the code (its .notdef is used)
};

class GlyphRenderer {
public:
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // Opens the font file at `pixelSize` pixels per em; null with `error` set on failure.
    static std::unique_ptr<GlyphRenderer> Open(const std::string& path, int pixelSize, std::string& error);

    // Renders `code` anti-aliased (coverage 0..255) or with hard edges (0 or 255 only).
    // False with `error` set when FreeType cannot render it.
    bool Render(uint32_t code, bool antialias, RenderedGlyph& out, std::string& error);

    int LineHeight() const { return ascent + descent; }

private:
    GlyphRenderer() = default;

    struct Library;
    std::unique_ptr<Library> lib;
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
};

}  // namespace tavfont
