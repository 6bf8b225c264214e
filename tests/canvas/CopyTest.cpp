// Copy routines: the mode table, the pixel mapping of every routine against a plain
// per-pixel model, with both kernel sets, clipping to canvas and screen, the screen
// address bracket, and palette changes reaching the screen.
#include <gtest/gtest.h>

#include <random>

#include "CanvasTestSupport.h"
#include "CopyModes.h"
#include "PaletteLookup.h"
#include "TAVPixelFormat.h"

using namespace canvastest;

namespace {

// Runs the body once with each lookup variant this processor runs, chosen as the copies
// choose it (through the cap), so every variant is held to the same model; the cap
// returns to its usual value afterwards.
template <typename F>
void ForEachKernelSet(F body)
{
    for (const tavcanvas::LookupVariant* v : tavcanvas::LookupFamily().Runnable()) {
        tavplat::SetSimdCap(v->level);
        ASSERT_EQ(&tavcanvas::LookupFamily().Chosen(), v);
        SCOPED_TRACE(std::string(v->name) + " kernels");
        body();
    }
    tavplat::SetSimdCap(tavplat::SimdCapFromEnvironment());
}

// The screen pixel a canvas copy writes for offset (i, j) of a copy to (x, y), written
// out per mode as the routines are defined.
void MapPixel(int mode, const TAVSCREENCAPS& s, int64_t x, int64_t y, int64_t& X, int64_t& Y)
{
    switch (mode) {
    case 11:
    case 13: X = s.width - 1 - y; Y = x; break;
    case 12:
    case 14: X = y; Y = s.height - 1 - x; break;
    default: X = x; Y = y; break;
    }
}

// What the screen should hold after CopyToScr(x, y, w, h, sx, sy): the bytes before it,
// with each canvas pixel of the rectangle that lies in the canvas and lands on the
// screen converted as its mode says.
std::vector<uint8_t> Expected(const MemoryScreen& screen, TAVStdCanvas* c, int x, int y, int w,
                              int h, int sx, int sy)
{
    std::vector<uint8_t> bytes = screen.Bytes();
    const TAVSCREENCAPS& s = screen.Caps();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int64_t cx = int64_t(sx) + i, cy = int64_t(sy) + j;
            if (cx < 0 || cy < 0 || cx >= c->width || cy >= c->height) continue;
            int64_t X, Y;
            MapPixel(c->copyMode, s, int64_t(x) + i, int64_t(y) + j, X, Y);
            if (X < 0 || Y < 0 || X >= s.width || Y >= s.height) continue;
            const uint32_t p = CanvasPixel(c, int(cx), int(cy));
            uint32_t v = p;
            switch (c->copyMode) {
            case 1:
            case 4:
            case 13:
            case 14: v = c->wordPalette[p] & 0xFFFF; break;
            case 2:
            case 11:
            case 12: v = int(p) < c->palette->numColors ? c->palette->colors[p] : 0; break;
            default: break;
            }
            screen.SetPixel(bytes, int(X), int(Y), v);
        }
    return bytes;
}

struct ScreenSetup {
    const char* name;
    int canvasW, canvasH, canvasFormat;
    int screenW, screenH, bits, xPitch, yPitch;
    int rotate;
    int mode;  // expected
};

const ScreenSetup kSetups[] = {
    {"mode 1 portrait canvas", 208, 280, 8, 240, 320, 16, 2, 480, 0, 1},
    {"mode 1 whole screen", 240, 320, 8, 240, 320, 16, 2, 480, 0, 1},
    {"mode 1 upside-down rows", 240, 320, 8, 240, 320, 16, 2, -480, 0, 1},
    {"mode 2", 208, 280, 8, 240, 320, 32, 4, 960, 0, 2},
    {"mode 3", 240, 320, 8, 240, 320, 8, 1, 240, 0, 3},
    {"mode 4 column-major", 240, 320, 8, 240, 320, 16, -640, 2, 0, 4},
    {"mode 4 mirrored rows", 240, 320, 8, 240, 320, 16, -2, 480, 0, 4},
    {"mode 4 spaced pixels", 208, 280, 8, 240, 320, 16, 4, 960, 0, 4},
    {"mode 4 exchanged", 320, 240, 8, 240, 320, 15, 640, 2, 1, 4},
    {"mode 10", 208, 280, 32, 240, 320, 32, 4, 960, 0, 10},
    {"mode 11", 320, 240, 8, 240, 320, 32, 4, 960, 0, 11},
    {"mode 12", 320, 240, 8, 240, 320, 32, 4, 960, 1, 12},
    {"mode 13", 320, 240, 8, 240, 320, 16, 2, 480, 0, 13},
    {"mode 14", 320, 240, 8, 240, 320, 12, 2, 480, 1, 14},
};

// A canvas bound to a fresh screen of the setup, with a random palette.
struct Bound {
    explicit Bound(const ScreenSetup& s, unsigned seed = 1)
        : screen(s.screenW, s.screenH, s.bits, s.xPitch, s.yPitch),
          canvas(RandomCanvas(s.canvasW, s.canvasH, s.canvasFormat, seed)),
          pal(RandomPalette(seed + 100))
    {
        canvas->SetPal(pal.get());
        canvas->SetRotateMode(s.rotate);
        canvas->SetScrDevice(&screen);
    }
    MemoryScreen screen;
    TAVRef<TAVStdCanvas> canvas;
    TAVRef<TAVPalette> pal;
};

}  // namespace

TEST(CanvasCopy, ModeTable)
{
    for (const ScreenSetup& s : kSetups) {
        SCOPED_TRACE(s.name);
        Bound b(s);
        EXPECT_EQ(b.canvas->copyMode, s.mode);
        EXPECT_EQ(b.canvas->scrWidth, s.screenW);
        EXPECT_EQ(b.canvas->scrHeight, s.screenH);
        EXPECT_EQ(b.canvas->scrXPitch, s.xPitch);
        EXPECT_EQ(b.canvas->scrYPitch, s.yPitch);
        // Only 8-bit canvases on 12/15/16-bit screens keep a word palette.
        EXPECT_EQ(b.canvas->wordPalette != nullptr, s.mode == 1 || s.mode == 4 || s.mode >= 13);
    }
}

TEST(CanvasCopy, CombinationsOutsideTheTableKeepTheMode)
{
    struct Case {
        const char* name;
        int format, w, h, bits, xPitch, valid, rotate;
    };
    const Case cases[] = {
        {"32-bit canvas on 16-bit screen", 32, 240, 320, 16, 2, 1, 0},
        {"8-bit canvas, 32-bit screen, pixel step 2", 8, 240, 320, 32, 2, 1, 0},
        {"8-bit screen with pixel step 2", 8, 240, 320, 8, 2, 1, 0},
        {"24-bit screen", 8, 240, 320, 24, 3, 1, 0},
        {"rotate mode 2 on an exchanged canvas", 8, 320, 240, 16, 2, 1, 2},
        {"description not valid", 8, 240, 320, 16, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
        canvas->Reset(c.w, c.h, c.format);
        EXPECT_EQ(canvas->copyMode, 0);
        // Bound first to a 16-bit screen it fits (mode 1, or 13 exchanged)...
        MemoryScreen first(240, 320, 16, 2, 480);
        canvas->SetRotateMode(0);
        canvas->SetScrDevice(&first);
        const int before = canvas->copyMode;
        // ...then to the combination under test.
        canvas->SetRotateMode(c.rotate);
        MemoryScreen screen(240, 320, c.bits, c.xPitch, 240 * c.xPitch, c.valid);
        canvas->SetScrDevice(&screen);
        EXPECT_EQ(canvas->copyMode, before);
    }
}

TEST(CanvasCopy, QuarterTurnCorners)
{
    struct Case {
        int rotate, mode, cx, cy, screenX, screenY;
    };
    // A 320 x 240 canvas on the 240 x 320 screen.
    const Case cases[] = {
        {0, 13, 0, 0, 239, 0},      {0, 13, 319, 239, 0, 319}, {0, 13, 319, 0, 239, 319},
        {0, 13, 0, 239, 0, 0},      {1, 14, 0, 0, 0, 319},     {1, 14, 319, 239, 239, 0},
        {1, 14, 319, 0, 0, 0},      {1, 14, 0, 239, 239, 319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " canvas " << c.cx << "," << c.cy);
        MemoryScreen screen(240, 320, 16, 2, 480);
        TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
        canvas->Reset(320, 240, 8);
        canvas->SetRotateMode(c.rotate);
        canvas->SetScrDevice(&screen);
        ASSERT_EQ(canvas->copyMode, c.mode);
        std::fill(canvas->wordPalette, canvas->wordPalette + 256, 0x1111u);
        canvas->wordPalette[7] = 0xBEEF;
        canvas->FillRect(0, 0, 319, 239, 0);
        *static_cast<uint8_t*>(canvas->LockData(c.cx, c.cy)) = 7;
        canvas->CopyToScr(0, 0, 320, 240, 0, 0);
        EXPECT_EQ(screen.Pixel(c.screenX, c.screenY), 0xBEEFu);
        // The canvas maps the screen point back to itself.
        const TAVPoint back = canvas->ScreenToCanvas(c.screenX, c.screenY, 0, 0);
        EXPECT_EQ(back.x, c.cx);
        EXPECT_EQ(back.y, c.cy);
    }
}

TEST(CanvasCopy, EveryRoutineMatchesItsMapping)
{
    ForEachKernelSet([] {
        for (const ScreenSetup& s : kSetups) {
            SCOPED_TRACE(s.name);
            Bound b(s, 7);
            ASSERT_EQ(b.canvas->copyMode, s.mode);
            std::mt19937 rng(11);
            // The whole canvas, then rectangles of every small width at odd places (the
            // vector loops' remainders and unaligned starts), then random ones.
            const int spanX = s.mode >= 11 ? s.screenH : s.screenW;
            const int spanY = s.mode >= 11 ? s.screenW : s.screenH;
            std::vector<std::array<int, 6>> rects = {
                {0, 0, s.canvasW, s.canvasH, 0, 0},
                {spanX - s.canvasW, spanY - s.canvasH, s.canvasW, s.canvasH, 0, 0}};
            for (int w = 1; w <= 70; ++w) rects.push_back({w % 5, 3, w, 1 + w % 9, 1 + w % 3, w % 7});
            for (int k = 0; k < 30; ++k) {
                const int w = 1 + int(rng() % 120), h = 1 + int(rng() % 120);
                rects.push_back({int(rng() % unsigned(spanX - w)), int(rng() % unsigned(spanY - h)), w, h,
                                 int(rng() % unsigned(s.canvasW - w)), int(rng() % unsigned(s.canvasH - h))});
            }
            for (const auto& r : rects) {
                const auto want = Expected(b.screen, b.canvas.get(), r[0], r[1], r[2], r[3], r[4], r[5]);
                b.canvas->CopyToScr(r[0], r[1], r[2], r[3], r[4], r[5]);
                ASSERT_TRUE(want == b.screen.Bytes())
                    << "rect " << r[0] << "," << r[1] << " " << r[2] << "x" << r[3] << " from "
                    << r[4] << "," << r[5];
            }
        }
    });
}

// Rectangles that reach outside the screen (after the mode's mapping) or outside the
// canvas are cut down to what lies inside both; nothing beyond the screen is written.
TEST(CanvasCopy, CopiesAreClippedToScreenAndCanvas)
{
    const int rects[][6] = {
        {16, 25, 280, 208, 0, 0},       // a landscape canvas copied unturned at (16, 25)
        {-10, -10, 50, 50, 0, 0},       // before the screen's first pixel
        {230, 310, 40, 40, 0, 0},       // past its last one
        {0, 0, 400, 400, 0, 0},         // larger than screen and canvas
        {5, 5, 30, 30, -12, -7},        // from before the canvas's first pixel
        {5, 5, 60, 60, 190, 250},       // past the canvas's last one
        {-2147483647, 0, 10, 10, 0, 0}, // far away
        {0, 0, 2147483647, 2147483647, 0, 0},
        {3, 3, -5, 10, 0, 0},           // negative sizes copy nothing
        {3, 3, 10, -5, 0, 0},
    };
    ForEachKernelSet([&] {
        for (const ScreenSetup& s : kSetups) {
            SCOPED_TRACE(s.name);
            Bound b(s, 3);
            for (const auto& r : rects) {
                const auto want = Expected(b.screen, b.canvas.get(), r[0], r[1], std::min(r[2], 500),
                                           std::min(r[3], 500), r[4], r[5]);
                b.canvas->CopyToScr(r[0], r[1], r[2], r[3], r[4], r[5]);
                ASSERT_TRUE(want == b.screen.Bytes()) << "rect " << r[0] << "," << r[1] << " "
                                                      << r[2] << "x" << r[3];
            }
        }
    });
}

TEST(CanvasCopy, EachCopyLocksAndReleasesTheScreenOnce)
{
    struct Case {
        const char* name;
        bool nullAddress;
        int w, h;
        int locks;
    };
    const Case cases[] = {
        {"ordinary copy", false, 20, 20, 1},
        {"nothing to copy (h 0)", false, 20, 0, 1},
        {"null screen address", true, 20, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bound b(kSetups[0]);
        b.screen.giveNull = c.nullAddress;
        const auto before = b.screen.Bytes();
        b.canvas->CopyToScr(16, 25, c.w, c.h, 0, 0);
        EXPECT_EQ(b.screen.locks, c.locks);
        EXPECT_EQ(b.screen.releases, c.locks);
        if (c.nullAddress || c.h == 0) {
            EXPECT_TRUE(before == b.screen.Bytes());
        }
    }
}

TEST(CanvasCopy, NoRoutineCopiesNothingAndDoesNotLock)
{
    // A fresh canvas (mode 0), and one whose copy routine no longer fits its format.
    MemoryScreen screen(240, 320, 16, 2, 480);
    TAVRef<TAVStdCanvas> fresh(TAVStdCanvas::Create());
    fresh->Reset(208, 280, 8);
    fresh->CopyToScr(0, 0, 208, 280, 0, 0);
    EXPECT_EQ(screen.locks, 0);

    MemoryScreen screen32(240, 320, 32, 4, 960);
    TAVRef<TAVStdCanvas> c(RandomCanvas(208, 280, 32, 5));
    c->SetScrDevice(&screen32);
    ASSERT_EQ(c->copyMode, 10);
    c->Reset(208, 280, 8);  // now an 8-bit canvas with the 32-bit routine
    const auto before = screen32.Bytes();
    c->CopyToScr(0, 0, 208, 280, 0, 0);
    EXPECT_TRUE(before == screen32.Bytes());
    EXPECT_EQ(screen32.locks, screen32.releases);
}

TEST(CanvasCopy, PaletteChangesReachTheScreenWithTheNextCopy)
{
    ForEachKernelSet([] {
        MemoryScreen screen(240, 320, 16, 2, 480);
        TAVRef<TAVStdCanvas> canvas(RandomCanvas(208, 280, 8, 9));
        TAVRef<TAVPalette> pal(RandomPalette(4));
        TAVRef<TAVPalette> original(RandomPalette(4));
        // Palette first, then the device: the binding fills the word palette.
        canvas->SetPal(pal.get());
        canvas->SetScrDevice(&screen);
        auto check = [&](TAVPalette* p) {
            canvas->CopyToScr(16, 25, 208, 280, 0, 0);
            for (int y = 0; y < 280; y += 7)
                for (int x = 0; x < 208; x += 3) {
                    const uint32_t idx = CanvasPixel(canvas.get(), x, y);
                    ASSERT_EQ(screen.Pixel(16 + x, 25 + y), tavRgbToWord(p->colors[idx], 16));
                }
        };
        check(pal.get());
        // A fade step changes the palette in place and hands it to the canvas again.
        for (int level : {64, 192, 256}) {
            pal->FadeFromPalette(original.get(), level, 1);
            canvas->SetPal(pal.get());
            check(pal.get());
        }
        // A different palette object.
        TAVRef<TAVPalette> other(RandomPalette(77));
        canvas->SetPal(other.get());
        check(other.get());
    });
}

TEST(CanvasCopy, WordPaletteFollowsTheScreenDepth)
{
    TAVRef<TAVPalette> pal(RandomPalette(12));
    for (int bits : {12, 15, 16}) {
        SCOPED_TRACE(bits);
        MemoryScreen screen(240, 320, bits, 2, 480);
        TAVRef<TAVStdCanvas> canvas(RandomCanvas(208, 280, 8, 2));
        canvas->SetScrDevice(&screen);  // device first: the palette comes later
        canvas->SetPal(pal.get());
        for (int i = 0; i < 256; ++i) ASSERT_EQ(canvas->wordPalette[i], tavRgbToWord(pal->colors[i], bits));
    }
}

TEST(CanvasCopy, IndicesBeyondThePaletteAreBlack)
{
    // A 16-entry palette: the word palette's other entries, and the colours of the 32-bit
    // routines for indices 16 and up, are 0. A palette larger than 256 entries fills 256.
    for (int entries : {16, 300}) {
        SCOPED_TRACE(entries);
        TAVRef<TAVPalette> pal(RandomPalette(3, entries));
        for (int bits : {16, 32}) {
            MemoryScreen screen(240, 320, bits, bits / 8, 240 * bits / 8);
            TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
            canvas->Reset(16, 16, 8);
            for (int i = 0; i < 256; ++i) *static_cast<uint8_t*>(canvas->LockData(i % 16, i / 16)) = uint8_t(i);
            canvas->SetPal(pal.get());
            canvas->SetScrDevice(&screen);
            canvas->CopyToScr(0, 0, 16, 16, 0, 0);
            for (int i = 0; i < 256; ++i) {
                const uint32_t color = i < entries ? pal->colors[i] : 0;
                ASSERT_EQ(screen.Pixel(i % 16, i / 16), bits == 16 ? tavRgbToWord(color, 16) : color) << i;
            }
        }
    }
}

TEST(CanvasCopy, ColourRoutinesReadThePaletteAtCopyTime)
{
    MemoryScreen screen(240, 320, 32, 4, 960);
    TAVRef<TAVStdCanvas> canvas(RandomCanvas(208, 280, 8, 6));
    TAVRef<TAVPalette> pal(RandomPalette(8));
    canvas->SetPal(pal.get());
    canvas->SetScrDevice(&screen);
    ASSERT_EQ(canvas->copyMode, 2);
    for (int i = 0; i < 256; ++i) pal->colors[i] = 0x01000000u * uint32_t(i) + 0x123456;
    canvas->CopyToScr(0, 0, 208, 280, 0, 0);
    for (int y = 0; y < 280; y += 5)
        for (int x = 0; x < 208; x += 5)
            ASSERT_EQ(screen.Pixel(x, y), pal->colors[CanvasPixel(canvas.get(), x, y)]);
}
