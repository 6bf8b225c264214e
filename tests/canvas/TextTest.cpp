// Text through bitmap fonts: glyph placement with tab, line feed and missing glyphs in
// both directions, transparent glyphs, clipping, and the text extent.
#include <gtest/gtest.h>

#include <vector>

#include "CanvasTestSupport.h"
#include "TAVFont.h"
#include "TAVRLEImage.h"

using namespace canvastest;

namespace {

struct GlyphBlock {
    int w, h;
    uint8_t color;  // every pixel of the glyph
};

// A font for codes 'A', 'B', 'C' whose glyphs are solid blocks of their own colour, side
// by side in a raw glyph image (wide, so the font is horizontal) or stacked (tall, so it
// is vertical).
TAVSimpleFont* BlockFont(const std::vector<GlyphBlock>& blocks, bool vertical)
{
    TAVRowImage* img = TAVRowImage::Create();
    img->Reset(vertical ? 12 : 100, vertical ? 100 : 12, 8);
    img->FillRect(0, 0, img->width - 1, img->height - 1, 0);
    TAVTArray<TAVFTSMChar> glyphs;
    int at = 0;
    for (const GlyphBlock& g : blocks) {
        const int sx = vertical ? 0 : at, sy = vertical ? at : 0;
        img->FillRect(sx, sy, sx + g.w - 1, sy + g.h - 1, g.color);
        glyphs.SetSize(glyphs.GetCount() + 1);
        glyphs[glyphs.GetCount() - 1] = TAVFTSMChar{sx, sy, g.w, g.h};
        at += (vertical ? g.h : g.w) + 1;
    }
    TAVSimpleFont* font = TAVSimpleFont::Create();
    font->SetFontInfo('A', int(blocks.size()), img, glyphs);
    img->Release();
    return font;
}

// Horizontal: A 5 x 10, B 7 x 8, C 3 x 10 (cell 7 x 10).
const std::vector<GlyphBlock> kWide = {{5, 10, 11}, {7, 8, 12}, {3, 10, 13}};
// Vertical: A 10 x 5, B 8 x 7, C 10 x 3 (cell 10 x 7).
const std::vector<GlyphBlock> kTall = {{10, 5, 11}, {8, 7, 12}, {10, 3, 13}};

struct Placed {
    char letter;
    int left, top;
};

// Checks that the canvas holds exactly the given glyphs (solid blocks) on background 0.
void ExpectGlyphs(TAVStdCanvas* c, const std::vector<GlyphBlock>& blocks, const std::vector<Placed>& placed)
{
    std::vector<uint8_t> want(size_t(c->width * c->height), 0);
    for (const Placed& p : placed) {
        const GlyphBlock& g = blocks[size_t(p.letter - 'A')];
        for (int y = p.top; y < p.top + g.h; ++y)
            for (int x = p.left; x < p.left + g.w; ++x)
                if (x >= 0 && y >= 0 && x < c->width && y < c->height) want[size_t(y * c->width + x)] = g.color;
    }
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            ASSERT_EQ(CanvasPixel(c, x, y), want[size_t(y * c->width + x)]) << "at " << x << "," << y;
}

TAVStdCanvas* TextCanvas()
{
    TAVStdCanvas* c = TAVStdCanvas::Create();
    c->Reset(80, 70, 8);
    c->FillRect(0, 0, 79, 69, 0);
    c->SetTextPad({1, 2});
    return c;
}

struct LayoutCase {
    const char* name;
    std::u16string text;
    int x, y;
    std::vector<Placed> placed;
};

}  // namespace

TEST(CanvasText, HorizontalLayout)
{
    // Cell 7 x 10, pad (1, 2): a tab advances (1 + 7) * 4, a line feed returns to x and
    // moves down 2 + 10, a missing glyph advances 1 + 7.
    const LayoutCase cases[] = {
        {"line feed", u"A\nB", 3, 4, {{'A', 3, 4}, {'B', 3, 16}}},
        {"advance by glyph width and pad", u"AB", 0, 0, {{'A', 0, 0}, {'B', 6, 0}}},
        {"tab", u"A\tB", 0, 0, {{'A', 0, 0}, {'B', 38, 0}}},
        {"missing glyph", u"AzB", 0, 0, {{'A', 0, 0}, {'B', 14, 0}}},
        {"carriage return is a missing glyph", u"A\rC", 0, 0, {{'A', 0, 0}, {'C', 14, 0}}},
        {"two line feeds", u"C\n\nC", 2, 1, {{'C', 2, 1}, {'C', 2, 25}}},
        {"clipped at the canvas edge", u"ABC", 70, 65, {{'A', 70, 65}, {'B', 76, 65}}},
        {"empty", u"", 5, 5, {}},
    };
    TAVRef<TAVSimpleFont> font(BlockFont(kWide, false));
    for (const LayoutCase& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(TextCanvas());
        c->SetFont(font.get());
        EXPECT_EQ(c->TextOut(k.x, k.y, k.text.c_str()), 0);
        ExpectGlyphs(c.get(), kWide, k.placed);
    }
}

TEST(CanvasText, VerticalLayout)
{
    // Cell 10 x 7, pad (1, 2): text runs up from the start point (each glyph's bottom row
    // on the cursor); a tab moves up (1 + 7) * 4, a line feed starts a new column 1 + 10
    // to the right, a missing glyph moves up 7 + 1.
    const LayoutCase cases[] = {
        {"upwards", u"AB", 3, 60, {{'A', 3, 56}, {'B', 3, 48}}},
        {"line feed", u"A\nB", 3, 60, {{'A', 3, 56}, {'B', 14, 54}}},
        {"tab", u"A\tB", 3, 60, {{'A', 3, 56}, {'B', 3, 16}}},
        {"missing glyph", u"AzB", 3, 60, {{'A', 3, 56}, {'B', 3, 40}}},
        {"clipped at the top", u"CCCCCCCCCCCCCCCCC", 0, 20, {{'C', 0, 18}, {'C', 0, 14}, {'C', 0, 10},
                                                             {'C', 0, 6}, {'C', 0, 2}, {'C', 0, -2}}},
    };
    TAVRef<TAVSimpleFont> font(BlockFont(kTall, true));
    ASSERT_EQ(font->direction, TAVFONT_VERTICAL);
    for (const LayoutCase& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(TextCanvas());
        c->SetFont(font.get());
        EXPECT_EQ(c->TextOut(k.x, k.y, k.text.c_str()), 0);
        ExpectGlyphs(c.get(), kTall, k.placed);
    }
}

TEST(CanvasText, Extent)
{
    struct Case {
        const char* name;
        bool vertical;
        std::u16string text;
        int x, y;
    };
    const Case cases[] = {
        // Horizontal, cell 7 x 10, pad (1, 2).
        {"empty", false, u"", 0, 0},
        {"one glyph: its advance and one line", false, u"A", 6, 10},
        {"two glyphs", false, u"AB", 14, 10},
        {"second line", false, u"A\nB", 8, 22},
        {"longest line counts", false, u"AB\nC", 14, 22},
        {"tab", false, u"\t", 32, 10},
        {"missing glyph", false, u"z", 8, 10},
        // Vertical, cell 10 x 7, pad (1, 2): x across the columns, y along the text.
        {"vertical empty", true, u"", 0, 0},
        {"vertical one glyph", true, u"A", 10, 6},
        {"vertical two glyphs", true, u"AB", 10, 14},
        {"vertical second column", true, u"A\nB", 21, 8},
        {"vertical tallest column counts", true, u"AB\nC", 21, 14},
        {"vertical tab", true, u"\t", 10, 32},
        {"vertical missing glyph", true, u"z", 10, 8},
    };
    TAVRef<TAVSimpleFont> wide(BlockFont(kWide, false));
    TAVRef<TAVSimpleFont> tall(BlockFont(kTall, true));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(TextCanvas());
        c->SetFont(k.vertical ? tall.get() : wide.get());
        TAVPoint size{-1, -1};
        EXPECT_EQ(c->GetTextExtent(k.text.c_str(), &size), 0);
        EXPECT_EQ(size.x, k.x);
        EXPECT_EQ(size.y, k.y);
    }
}

// The vertical extent measures what TextOut draws: one column of glyphs fits in the
// rows y - size.y + 1 .. y and the columns x .. x + size.x - 1 (the pad after the last
// glyph is the only blank row counted).
TEST(CanvasText, VerticalExtentBoundsTheDrawing)
{
    TAVRef<TAVSimpleFont> tall(BlockFont(kTall, true));
    TAVRef<TAVStdCanvas> c(TextCanvas());
    c->SetFont(tall.get());
    const std::u16string text = u"ABCA";
    TAVPoint size;
    c->GetTextExtent(text.c_str(), &size);
    c->TextOut(5, 60, text.c_str());
    int top = 70, right = -1;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x)
            if (CanvasPixel(c.get(), x, y)) {
                top = std::min(top, y);
                right = std::max(right, x);
            }
    EXPECT_EQ(top, 60 - size.y + 1 + 1);  // one pad row above the last glyph
    EXPECT_EQ(right, 5 + size.x - 1);
}

TEST(CanvasText, NoFont)
{
    TAVRef<TAVStdCanvas> c(TextCanvas());
    TAVPoint size{7, 7};
    EXPECT_EQ(c->TextOut(0, 0, u"AB"), -1);
    EXPECT_EQ(c->GetTextExtent(u"AB", &size), -1);
    EXPECT_EQ(size.x, 7);
    EXPECT_EQ(size.y, 7);
}

TEST(CanvasText, RunLengthGlyphsKeepTheirTransparency)
{
    // One glyph 'A', 4 x 3, with index 0 (transparent) in its middle column.
    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    raw->Reset(4, 3, 8);
    raw->FillRect(0, 0, 3, 2, 9);
    raw->FillRect(1, 0, 1, 2, 0);
    TAVRef<TAVRLEImage> rle(TAVRLEImage::Create());
    rle->AssignFrom(raw.get(), 8, 0x000000);
    TAVTArray<TAVFTSMChar> glyphs;
    glyphs.SetSize(1);
    glyphs[0] = TAVFTSMChar{0, 0, 4, 3};
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    font->SetFontInfo('A', 1, rle.get(), glyphs);

    TAVRef<TAVStdCanvas> c(TextCanvas());
    c->FillRect(0, 0, 79, 69, 5);
    c->SetFont(font.get());
    c->TextOut(10, 10, u"A");
    for (int y = 10; y < 13; ++y)
        for (int x = 10; x < 14; ++x) EXPECT_EQ(CanvasPixel(c.get(), x, y), x == 11 ? 5u : 9u);
}

TEST(CanvasText, FarAwayTextDrawsNothing)
{
    TAVRef<TAVSimpleFont> wide(BlockFont(kWide, false));
    TAVRef<TAVStdCanvas> c(TextCanvas());
    c->SetFont(wide.get());
    c->SetTextPad({2147483647, 2147483647});
    EXPECT_EQ(c->TextOut(2147483640, -2147483647 - 1, u"AB\n\tC"), 0);
    c->SetTextPad({0, 0});
    EXPECT_EQ(c->TextOut(-2147483647 - 1, 2147483647, u"ABC"), 0);
    ExpectGlyphs(c.get(), kWide, {});
    TAVPoint size;
    c->SetTextPad({2147483647, 2147483647});
    EXPECT_EQ(c->GetTextExtent(u"AB\nC", &size), 0);
    EXPECT_EQ(size.x, 2147483647);
    EXPECT_EQ(size.y, 2147483647);
}
