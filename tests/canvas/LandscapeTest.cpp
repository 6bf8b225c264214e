// Landscape games end to end: a 280 x 208 canvas copied with a quarter turn into the
// 208 x 280 area at (16, 25) of the headless display, shown turned back, and stylus
// points mapped back to canvas points.
#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "TAVGXScrDevice.h"
#include "TAVPixelFormat.h"
#include "TAVScrAreaDevice.h"
#include "platform/Display.h"

using namespace canvastest;
using tavplat::DisplayTurn;

namespace {

struct Display {
    Display() { display = tavplat::OpenDisplay(tavplat::DisplayBackend::Headless); }
    ~Display() { tavplat::CloseDisplay(); }
    tavplat::Display* display;
};

}  // namespace

TEST(CanvasLandscape, UprightAndWholeThroughTheTurnedArea)
{
    struct Case {
        int rotate, mode;
        DisplayTurn turn;
    };
    for (const Case& k : {Case{0, 13, DisplayTurn::CounterClockwise}, Case{1, 14, DisplayTurn::Clockwise}}) {
        SCOPED_TRACE(k.mode);
        Display d;
        ASSERT_NE(d.display, nullptr);
        TAVGXScrDevice device;
        ASSERT_EQ(device.Setup(240, 320, 16), 0);
        TAVScrAreaDevice area(&device, 16, 25, 208, 280);
        TAVRef<TAVStdCanvas> canvas(RandomCanvas(280, 208, 8, 31));
        TAVRef<TAVPalette> pal(RandomPalette(5));
        // No palette entry is black, so every copied pixel differs from the cleared screen.
        for (int i = 0; i < 256; ++i) pal->colors[i] |= 0x808080;
        canvas->SetPal(pal.get());
        canvas->SetRotateMode(k.rotate);
        canvas->SetScrDevice(&area);
        ASSERT_EQ(canvas->copyMode, k.mode);

        // The host copies each changed rectangle with offset (0, 0) inside the area.
        canvas->CopyToScr(0, 0, 280, 208, 0, 0);
        EXPECT_FALSE(d.display->IsDrawing());
        d.display->SetTurn(k.turn);

        // Every presented point of the 320 x 240 picture inside the area shows the canvas
        // pixel the stylus maps it to, and that mapping is a plain translation: upright.
        const auto frame = d.display->Pixels();
        int shown = 0;
        int offsetX = 0, offsetY = 0;
        for (int py = 0; py < 240; ++py)
            for (int px = 0; px < 320; ++px) {
                int32_t sx, sy;
                tavplat::UnturnPoint(k.turn, px, py, &sx, &sy);
                const uint16_t pixel = frame[size_t(sy * 240 + sx)];
                const bool inArea = sx >= 16 && sx < 224 && sy >= 25 && sy < 305;
                if (!inArea) {
                    ASSERT_EQ(pixel, 0) << "outside the area at " << sx << "," << sy;
                    continue;
                }
                const TAVPoint c = canvas->ScreenToCanvas(sx - area.left, sy - area.top, 0, 0);
                ASSERT_TRUE(c.x >= 0 && c.x < 280 && c.y >= 0 && c.y < 208);
                if (shown++ == 0) {
                    offsetX = px - c.x;
                    offsetY = py - c.y;
                }
                ASSERT_EQ(px - c.x, offsetX);
                ASSERT_EQ(py - c.y, offsetY);
                const uint32_t idx = CanvasPixel(canvas.get(), c.x, c.y);
                ASSERT_EQ(pixel, tavRgbToWord(pal->colors[idx], 16));
            }
        EXPECT_EQ(shown, 280 * 208);
    }
}

TEST(CanvasLandscape, AreaOutsideTheScreenChoosesNoRoutine)
{
    Display d;
    TAVGXScrDevice device;
    ASSERT_EQ(device.Setup(240, 320, 16), 0);
    TAVScrAreaDevice area(&device, 40, 25, 208, 280);  // reaches past the right edge
    TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
    canvas->Reset(280, 208, 8);
    canvas->SetScrDevice(&area);
    EXPECT_EQ(canvas->copyMode, 0);
}
