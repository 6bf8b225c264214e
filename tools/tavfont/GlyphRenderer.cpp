/*
 * Wraps one FreeType library and face at a fixed pixel size. Open sets the size and derives ascent
 * and descent, and Render loads one character and copies its bitmap into a cell as tall as the
 * line, placing rows by the glyph's top relative to the ascent. Library releases the face before
 * the library; when Open fails, the partly built renderer is destroyed together with those
 * handles.
 */
#include "GlyphRenderer.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tavfont {

struct GlyphRenderer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphRenderer::~GlyphRenderer() = default;

std::unique_ptr<GlyphRenderer> GlyphRenderer::Open(const std::string& path, int pixelSize, std::string& error)
{
    std::unique_ptr<GlyphRenderer> r(new GlyphRenderer());
    r->lib = std::make_unique<Library>();
    if (FT_Init_FreeType(&r->lib->library) != 0) {
        error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(r->lib->library, path.c_str(), 0, &r->lib->face) != 0) {
        error = "not a font FreeType can read";
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(r->lib->face, 0, FT_UInt(pixelSize)) != 0) {
        error = "the font has no size of " + std::to_string(pixelSize) + " pixels";
        return nullptr;
    }
    // Metrics are 26.6 fixed point; round the line outwards so no glyph row is lost.
    const FT_Size_Metrics& m = r->lib->face->size->metrics;
    // (x + 63) >> 6 rounds 26.6 values up: an ascender of 704 (11.0 px) gives 11, 705 gives 12.
    r->ascent = int((m.ascender + 63) >> 6);
    // FreeType's descender is negative, so it is negated to count pixels below the baseline.
    r->descent = int((-m.descender + 63) >> 6);
    // A face reporting no line height falls back to one em above the baseline, so cells always
    // have rows.
    if (r->LineHeight() <= 0) r->ascent = pixelSize;
    return r;
}

bool GlyphRenderer::Render(uint32_t code, bool antialias, RenderedGlyph& out, std::string& error)
{
    FT_Face face = lib->face;
    // Index 0 means the face has no glyph; FT_Load_Char then renders the face's glyph 0.
    out.missing = FT_Get_Char_Index(face, code) == 0;
    const FT_Int32 flags = FT_LOAD_RENDER | (antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Char(face, code, flags) != 0) {
        error = "FreeType cannot render this character";
        return false;
    }
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bmp = g->bitmap;
    // Rounded to the nearest pixel: an advance of 416 (6.5 px) gives 7.
    const int advance = int((g->advance.x + 32) >> 6);
    // A bitmap starting left of the pen is moved right to start at column 0.
    const int left = std::max(0, int(g->bitmap_left));
    out.width = std::max(advance, left + int(bmp.width));
    out.height = LineHeight();
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);

    for (unsigned row = 0; row < bmp.rows; ++row) {
        // bitmap_top counts rows above the baseline, so with ascent 9 and bitmap_top 7 the first
        // bitmap row lands on y = 2.
        const int y = ascent - g->bitmap_top + int(row);
        if (y < 0 || y >= out.height) continue;  // outside the face's line: cut off
        const unsigned char* src = bmp.buffer + ptrdiff_t(row) * bmp.pitch;
        for (unsigned col = 0; col < bmp.width; ++col) {
            uint8_t c;
            if (bmp.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono bitmaps pack eight pixels per byte, most significant bit first.
                c = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else if (bmp.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Fewer than 256 grey levels are scaled up to 0..255.
                c = uint8_t(bmp.num_grays == 256 ? src[col] : src[col] * 255 / std::max(1, bmp.num_grays - 1));
            } else {
                error = "FreeType gave an unexpected bitmap format";
                return false;
            }
            // left + col stays inside the cell because width was widened to at least left +
            // bmp.width.
            out.coverage[size_t(y) * size_t(out.width) + size_t(left) + col] = c;
        }
    }
    return true;
}

}  // namespace tavfont
