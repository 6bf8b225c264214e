// Colours, clipping, pen points, lines, sub-image and lifetime of the standard canvas.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "CanvasTestSupport.h"
#include "TAVFont.h"
#include "TAVPixelFormat.h"

using namespace canvastest;

namespace {

// An 8-bit canvas cleared to 0 with pen colour 1.
TAVStdCanvas* BlankCanvas(int w, int h)
{
    // Create hands back a raw pointer that the caller must own; every test wraps the result in a
    // TAVRef.
    TAVStdCanvas* c = TAVStdCanvas::Create();
    c->Reset(w, h, 8);
    // FillRect takes inclusive corners, so (w - 1, h - 1) covers the whole canvas; Drawn relies on
    // every pixel starting at 0.
    c->FillRect(0, 0, w - 1, h - 1, 0);
    // A direct pen colour of 1 is stored without conversion, so every pixel the pen touches reads
    // back non-zero.
    c->SetPenColorDrt(1);
    return c;
}

// The set of pixels holding a non-zero value.
std::set<std::pair<int, int>> Drawn(TAVStdCanvas* c)
{
    // A pixel counts as drawn when its native value is non-zero, whatever the value is.
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            if (CanvasPixel(c, x, y)) s.insert({x, y});
    return s;
}

// Both corners are inclusive; when l > r or t > b the set is empty.
std::set<std::pair<int, int>> Square(int l, int t, int r, int b)
{
    std::set<std::pair<int, int>> s;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) s.insert({x, y});
    return s;
}

// The line as a plain loop over every point of the major axis, each a clipped pen
// square: the model the canvas's skipping walk must agree with (clip inside 40 x 30).
std::set<std::pair<int, int>> ModelLine(int x1, int y1, int x2, int y2, int pen, uint32_t pattern,
                                        const TAVRect& clip)
{
    // The grid is fixed at 40 x 30 and plot writes it directly, so every clip given to the model
    // must lie inside it.
    bool grid[30][40] = {};
    auto plot = [&](int64_t x, int64_t y) {
        // The pen square starts h pixels before the point: pen 4 at x = 10 covers 8..11 and pen 3
        // covers 9..11, as in the PenSquares cases.
        const int64_t h = pen >> 1;
        // Each bound is clamped to the clip in 64 bits, so a pen near INT_MAX or a point far off
        // the canvas neither overflows nor reaches outside the grid.
        for (int64_t py = std::max<int64_t>(y - h, clip.top); py <= std::min<int64_t>(y - h + pen - 1, clip.bottom); ++py)
            for (int64_t px = std::max<int64_t>(x - h, clip.left); px <= std::min<int64_t>(x - h + pen - 1, clip.right); ++px)
                grid[py][px] = true;
    };
    auto result = [&] {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (grid[y][x]) s.insert({x, y});
        return s;
    };
    // The differences are taken in 64 bits because INT_MIN to INT_MAX does not fit in an int.
    const int64_t dx = std::llabs(int64_t(x1) - x2), dy = std::llabs(int64_t(y1) - y2);
    // When dx equals dy, as on a 45-degree diagonal, the walk runs along y.
    if (dx <= dy) {
        // A zero-length line plots its one point without consulting the pattern, so pattern 0
        // still draws (5, 5).
        if (dy == 0) {
            plot(x1, y1);
            return result();
        }
        // The walk always starts from the end with the smaller y. Pattern bits therefore count
        // from that end, which is why a reversed line draws the same points.
        if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
        // The x position is kept in 16.16 fixed point with a half added, so f >> 16 rounds to the
        // nearest pixel: x1 = 0 gives f = 32768.
        int64_t f = int64_t(x1) * 65536 + 32768;
        // The step passes through float, so its rounding on long lines is part of what the canvas
        // has to match. For (0, 0) - (3, 3) the step is 65536, giving the points (0, 0) through
        // (3, 3).
        const int64_t step = int64_t(float(int64_t(x2) - x1) * 65536.0f / float(int64_t(y2) - y1));
        // Point k uses pattern bit k % 32. With 0x80000001 over 38 points, only k = 0, 31 and 32
        // are drawn.
        for (int64_t k = 0; k <= int64_t(y2) - y1; ++k, f += step)
            if (pattern >> (k % 32) & 1) plot(f >> 16, y1 + k);
    } else {
        // This is the x-major counterpart: the walk starts from the end with the smaller x and
        // steps y in the same fixed point.
        if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
        int64_t f = int64_t(y1) * 65536 + 32768;
        const int64_t step = int64_t(float(int64_t(y2) - y1) * 65536.0f / float(int64_t(x2) - x1));
        for (int64_t k = 0; k <= int64_t(x2) - x1; ++k, f += step)
            if (pattern >> (k % 32) & 1) plot(x1 + k, f >> 16);
    }
    return result();
}

}  // namespace

TEST(CanvasColors, ColourWordsBecomeNativeValues)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    pal->Realloc(4);
    pal->colors[0] = 0x000000;
    pal->colors[1] = 0xFF0000;
    pal->colors[2] = 0x00FF00;
    pal->colors[3] = 0xFFFFFF;
    struct Case {
        const char* name;
        int format;
        bool withPalette;
        uint32_t rgb, native;
    };
    // Worked values: the grey level is (b + 2g + r) >> 2 = (0x80 + 0x80 + 0x20) >> 2. For 5-6-5,
    // 0xFF8040 gives 0xFF >> 3 = 31, 0x80 >> 2 = 32 and 0x40 >> 3 = 8. For 4-4-4 the top four bits
    // of each channel give 0xF84.
    const Case cases[] = {
        {"8-bit: nearest palette entry", 8, true, 0x10F010, 2},
        {"8-bit without palette: grey level", 8, false, 0x204080, (0x80 + 2 * 0x40 + 0x20) >> 2},
        {"4-4-4", 12, false, 0xFF8040, 0xF84},
        {"5-5-5", 15, false, 0xFF8040, (31u << 10) | (16u << 5) | 8u},
        {"5-6-5", 16, false, 0xFF8040, (31u << 11) | (32u << 5) | 8u},
        {"32-bit: the word itself", 32, false, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
        canvas->Reset(4, 4, c.format);
        if (c.withPalette) canvas->SetPal(pal.get());
        // The setters both return the native value and store it.
        EXPECT_EQ(canvas->SetPenColor(c.rgb), c.native);
        EXPECT_EQ(canvas->penColor, c.native);
        EXPECT_EQ(canvas->SetFillColor(c.rgb), c.native);
        EXPECT_EQ(canvas->fillColor, c.native);
    }
}

TEST(CanvasColors, UnsupportedFormatKeepsTheColours)
{
    TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
    // Format 13 has no conversion. The colour setters return 0 and leave the colours set before
    // them in place.
    canvas->Reset(4, 4, 13);
    canvas->SetPenColorDrt(5);
    canvas->SetFillColorDrt(6);
    EXPECT_EQ(canvas->SetPenColor(0xFFFFFF), 0u);
    EXPECT_EQ(canvas->SetFillColor(0xFFFFFF), 0u);
    EXPECT_EQ(canvas->penColor, 5u);
    EXPECT_EQ(canvas->fillColor, 6u);
    // Direct values are stored unconverted.
    EXPECT_EQ(canvas->SetPenColorDrt(0xDEADBEEF), 0xDEADBEEFu);
    EXPECT_EQ(canvas->penColor, 0xDEADBEEFu);
}

TEST(CanvasClip, SetClipClampsEachSide)
{
    struct Case {
        TAVRect in, out;
    };
    // Each side is clamped on its own to 0..239 or 0..319, so an inverted rectangle stays
    // inverted.
    const Case cases[] = {
        {{-5, -5, 1000, 1000}, {0, 0, 239, 319}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{300, 400, -3, -4}, {239, 319, 0, 0}},  // order is not corrected
        {{239, 319, 240, 320}, {239, 319, 239, 319}},
    };
    TAVRef<TAVStdCanvas> c(TAVStdCanvas::Create());
    c->Reset(240, 320, 8);
    for (const Case& k : cases) {
        c->SetClip(k.in);
        TAVRect r;
        c->GetClip(&r);
        EXPECT_EQ(r.left, k.out.left);
        EXPECT_EQ(r.top, k.out.top);
        EXPECT_EQ(r.right, k.out.right);
        EXPECT_EQ(r.bottom, k.out.bottom);
    }
}

// SetClipIn intersects with the current clip. A disjoint or inverted request collapses to the
// single pixel at the nearest corner rather than to nothing.
TEST(CanvasClip, SetClipInNarrowsNeverBelowOnePixel)
{
    struct Case {
        const char* name;
        TAVRect in, out;
    };
    // The clip starts as (10, 20) - (100, 200).
    const Case cases[] = {
        {"inside", {20, 30, 50, 60}, {20, 30, 50, 60}},
        {"larger", {0, 0, 500, 500}, {10, 20, 100, 200}},
        {"entirely right and below", {150, 250, 170, 270}, {100, 200, 100, 200}},
        {"entirely left and above", {0, 0, 5, 5}, {10, 20, 10, 20}},
        {"overlapping the right side", {90, 190, 300, 300}, {90, 190, 100, 200}},
        {"inverted", {60, 70, 40, 50}, {60, 70, 60, 70}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(TAVStdCanvas::Create());
        c->Reset(240, 320, 8);
        c->SetClip({10, 20, 100, 200});
        c->SetClipIn(k.in);
        TAVRect r;
        c->GetClip(&r);
        EXPECT_EQ(r.left, k.out.left);
        EXPECT_EQ(r.top, k.out.top);
        EXPECT_EQ(r.right, k.out.right);
        EXPECT_EQ(r.bottom, k.out.bottom);
    }
}

TEST(CanvasClip, ClearFillsOnlyTheClipRectangle)
{
    TAVRef<TAVStdCanvas> c(BlankCanvas(30, 20));
    c->SetClip({3, 4, 10, 12});
    c->SetFillColorDrt(9);
    // Clear paints with the fill colour, not the pen colour, and only inside the clip.
    c->Clear();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(CanvasPixel(c.get(), x, y), (x >= 3 && x <= 10 && y >= 4 && y <= 12) ? 9u : 0u);
}

TEST(CanvasPlot, PenSquares)
{
    struct Case {
        const char* name;
        int pen, x, y;
        TAVRect clip;
        std::set<std::pair<int, int>> expected;
    };
    const TAVRect all{0, 0, 39, 29};
    // Pen 5 at (20, 20) has h = 2, so it spans 18..22 on each axis; the clip cuts x to 19..22 and
    // y to 18..20.
    const Case cases[] = {
        {"pen 1", 1, 10, 10, all, Square(10, 10, 10, 10)},
        {"pen 4", 4, 10, 10, all, Square(8, 8, 11, 11)},
        {"pen 3", 3, 10, 10, all, Square(9, 9, 11, 11)},
        {"pen 4 at the corner", 4, 0, 0, all, Square(0, 0, 1, 1)},
        {"pen 5 against the clip", 5, 20, 20, {19, 0, 39, 20}, Square(19, 18, 22, 20)},
        {"outside the clip", 3, 2, 2, {10, 10, 20, 20}, {}},
        {"pen larger than the canvas", 1000, 5, 5, all, Square(0, 0, 39, 29)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(BlankCanvas(40, 30));
        c->SetClip(k.clip);
        c->SetPenSize(k.pen);
        // Plot returns 0 even when the clip leaves nothing to draw.
        EXPECT_EQ(c->Plot(k.x, k.y), 0);
        EXPECT_EQ(Drawn(c.get()), k.expected);
    }
}

TEST(CanvasPlot, PenSizeBelowOneIsIgnored)
{
    TAVRef<TAVStdCanvas> c(BlankCanvas(8, 8));
    c->SetPenSize(3);
    // Sizes of 0 and below are ignored, so the earlier size of 3 remains.
    c->SetPenSize(0);
    c->SetPenSize(-4);
    EXPECT_EQ(c->GetPenSize(), 3);
}

TEST(CanvasPlot, PenColourIsWrittenInThePixelWidth)
{
    for (int format : {8, 16, 32}) {
        TAVRef<TAVStdCanvas> c(TAVStdCanvas::Create());
        c->Reset(4, 4, format);
        c->FillRect(0, 0, 3, 3, 0);
        c->SetPenColorDrt(0xA1B2C3D4);
        c->Plot(1, 2);
        // Only as many low bytes of the direct colour as the pixel holds are written, and the
        // neighbouring pixel stays 0.
        const uint32_t mask = format == 8 ? 0xFF : format == 16 ? 0xFFFF : 0xFFFFFFFF;
        EXPECT_EQ(CanvasPixel(c.get(), 1, 2), 0xA1B2C3D4 & mask) << format;
        EXPECT_EQ(CanvasPixel(c.get(), 2, 2), 0u);
    }
}

TEST(CanvasLine, PatternsInBothDirections)
{
    auto xs = [](std::initializer_list<int> v, int y) {
        std::set<std::pair<int, int>> s;
        for (int x : v) s.insert({x, y});
        return s;
    };
    auto ys = [](std::initializer_list<int> v, int x) {
        std::set<std::pair<int, int>> s;
        for (int y : v) s.insert({x, y});
        return s;
    };
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        uint32_t pattern;
        std::set<std::pair<int, int>> expected;
    };
    // 0x0000FFFF sets bits 0..10, so all 11 points of the first line appear. 0x49249249 sets bits
    // 0, 3, 6 and 9, giving y = 2, 5, 8 and 11 counted from the upper end.
    const Case cases[] = {
        {"solid low half", 0, 0, 10, 0, 0x0000FFFF, xs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0)},
        {"odd bits", 0, 0, 10, 0, 0xAAAAAAAA, xs({1, 3, 5, 7, 9}, 0)},
        {"odd bits, reversed", 10, 0, 0, 0, 0xAAAAAAAA, xs({1, 3, 5, 7, 9}, 0)},
        {"vertical, every third", 4, 2, 4, 12, 0x49249249, ys({2, 5, 8, 11}, 4)},
        {"vertical, every third, reversed", 4, 12, 4, 2, 0x49249249, ys({2, 5, 8, 11}, 4)},
        {"pattern wraps after 32 points", 0, 1, 37, 1, 0x80000001, xs({0, 31, 32}, 1)},
        {"single point", 5, 5, 5, 5, 0, xs({5}, 5)},
        {"empty pattern", 0, 0, 10, 0, 0, {}},
        {"diagonal", 0, 0, 3, 3, 0xFFFFFFFF, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAVRef<TAVStdCanvas> c(BlankCanvas(40, 30));
        c->SetLinePattern(k.pattern);
        EXPECT_EQ(c->Line(k.x1, k.y1, k.x2, k.y2), 0);
        EXPECT_EQ(Drawn(c.get()), k.expected);
    }
}

// The walk that skips points which cannot change a pixel draws exactly what a plain loop
// over every point draws: lines of every slope, near and far, thin and thick, clipped.
TEST(CanvasLine, MatchesEveryPointModel)
{
    std::mt19937 rng(21);
    // Spans of 8, 60 and 3000 put the end points inside, near, or far outside the 40 x 30 canvas.
    const int spans[] = {8, 60, 3000};
    const int pens[] = {1, 2, 3, 7, 40, 900};
    const uint32_t patterns[] = {0xFFFFFFFF, 0xF0F0F0F0, 0x00000001, 0x80000000};
    // The last clip is a single column, to test thin clips against thick pens.
    const TAVRect clips[] = {{0, 0, 39, 29}, {5, 7, 20, 12}, {30, 0, 30, 29}};
    for (int n = 0; n < 600; ++n) {
        const int span = spans[n % 3];
        // Each coordinate is drawn uniformly from centre ± span. The fixed seed makes all 600
        // lines repeat from run to run.
        auto coord = [&](int centre) { return centre + int(rng() % unsigned(2 * span + 1)) - span; };
        const int x1 = coord(20), y1 = coord(15), x2 = coord(20), y2 = coord(15);
        const int pen = pens[rng() % 6];
        const uint32_t pattern = patterns[rng() % 4];
        const TAVRect clip = clips[rng() % 3];
        SCOPED_TRACE(testing::Message() << "Line(" << x1 << "," << y1 << "," << x2 << "," << y2
                                        << ") pen " << pen << " pattern " << pattern);
        TAVRef<TAVStdCanvas> c(BlankCanvas(40, 30));
        c->SetClip(clip);
        c->SetPenSize(pen);
        c->SetLinePattern(pattern);
        c->Line(x1, y1, x2, y2);
        ASSERT_EQ(Drawn(c.get()), ModelLine(x1, y1, x2, y2, pen, pattern, clip));
    }
}

TEST(CanvasLine, FarEndPointsAndHugePensStayInsideAndFinish)
{
    struct Case {
        int x1, y1, x2, y2, pen;
    };
    // -2147483647 - 1 writes INT_MIN without an overflowing literal. These lines test only that
    // drawing ends and that every pixel stays inside the clip.
    const Case cases[] = {
        {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 1},
        {-2147483647 - 1, 5, 2147483647, 6, 2147483647},
        {3, -2147483647 - 1, 4, 2147483647, 1073741824},
        {2147483647, 0, 2147483600, 0, 2147483647},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2);
        TAVRef<TAVStdCanvas> c(BlankCanvas(16, 16));
        c->SetClip({2, 3, 12, 13});
        c->SetPenSize(k.pen);
        c->Line(k.x1, k.y1, k.x2, k.y2);
        for (const auto& [x, y] : Drawn(c.get())) {
            EXPECT_GE(x, 2);
            EXPECT_LE(x, 12);
            EXPECT_GE(y, 3);
            EXPECT_LE(y, 13);
        }
    }
    // A huge pen anywhere near the clip covers all of it.
    TAVRef<TAVStdCanvas> c(BlankCanvas(16, 16));
    c->SetPenSize(2147483647);
    c->Line(-2147483647 - 1, 5, 2147483647, 6);
    EXPECT_EQ(Drawn(c.get()).size(), 256u);
}

TEST(CanvasLine, FastLineDrawsNothing)
{
    TAVRef<TAVStdCanvas> c(BlankCanvas(10, 10));
    // FastLine returns 0 and leaves the canvas untouched.
    EXPECT_EQ(c->FastLine(0, 0, 9, 9, 3), 0);
    EXPECT_TRUE(Drawn(c.get()).empty());
}

TEST(CanvasDraw, CanvasWithoutPixelsDrawsNothing)
{
    // Without Reset the canvas has no pixels. Plot and Line return 0, and Clear must simply
    // return.
    TAVRef<TAVStdCanvas> c(TAVStdCanvas::Create());
    EXPECT_EQ(c->Plot(0, 0), 0);
    EXPECT_EQ(c->Line(0, 0, 5, 5), 0);
    c->Clear();
}

TEST(CanvasSubImage, OnlyIdOneExistsAndIsMadeOnce)
{
    TAVRef<TAVStdCanvas> c(TAVStdCanvas::Create());
    c->Reset(208, 280, 8);
    // Sub-image 1 does not exist until created, and ids other than 1 are refused.
    EXPECT_EQ(c->GetSubImage(1), nullptr);
    EXPECT_EQ(c->CreateSubImage(2), nullptr);
    TAVImage* z = c->CreateSubImage(1);
    ASSERT_NE(z, nullptr);
    // A second CreateSubImage(1) returns the same object rather than a new one.
    EXPECT_EQ(c->CreateSubImage(1), z);
    EXPECT_EQ(c->GetSubImage(1), z);
    EXPECT_EQ(c->GetSubImage(2), nullptr);
    EXPECT_EQ(z->width, 208);
    EXPECT_EQ(z->height, 280);
    // The sub-image takes the canvas size but is 32-bit, even though the canvas is 8-bit.
    EXPECT_EQ(z->format, 32);
}

TEST(CanvasLifetime, ConstructionValuesAndReferences)
{
    TAVStdCanvas* c = TAVStdCanvas::Create();
    // These are the values a new canvas holds before any Reset: solid line pattern, pen size 1,
    // pen colour all ones and fill colour 0.
    EXPECT_EQ(c->linePattern, 0xFFFFFFFFu);
    EXPECT_EQ(c->penSize, 1);
    EXPECT_EQ(c->penColor, 0xFFFFFFFFu);
    EXPECT_EQ(c->fillColor, 0u);
    EXPECT_EQ(c->copyMode, 0);
    EXPECT_EQ(c->subType, 1);
    EXPECT_EQ(c->classId, 0x10001000u);
    EXPECT_EQ(c->SetRotateMode(1), 1);
    EXPECT_EQ(c->GetRotateMode(), 1);
    // The canvas holds a reference on its font and drops it when it goes.
    TAVSimpleFont* font = TAVSimpleFont::Create();
    EXPECT_EQ(c->SetFont(font), 0);
    EXPECT_EQ(c->GetFont(), font);
    // Create gives the font a count of 1 and SetFont adds the canvas's reference.
    EXPECT_EQ(font->refCount, 2);
    c->Release();
    // Releasing the canvas drops its font reference, and the final Release frees the font.
    EXPECT_EQ(font->refCount, 1);
    font->Release();
}
