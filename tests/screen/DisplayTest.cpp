// The platform display: description, default keys, draw bracket, events, turns, one open
// display, screenshots compared pixel by pixel with the frame buffer.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "TestSupport.h"
#include "platform/Display.h"
#include "platform/SdlBackends.h"

using namespace tavplat;

namespace {

// Opens the headless display for one test and closes it afterwards.
struct OpenHeadless {
    OpenHeadless() { display = OpenDisplay(DisplayBackend::Headless); }
    ~OpenHeadless() { CloseDisplay(); }
    Display* display;
};

// Reads a PNG as 8-bit RGB; empty when it cannot be read.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int* w, int* h)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    *w = int(image.width);
    *h = int(image.height);
    return rgb;
}

}  // namespace

TEST(Display, PropertiesAndDefaultKeys)
{
    OpenHeadless d;
    ASSERT_NE(d.display, nullptr);
    const DisplayProperties p = d.display->GetProperties();
    EXPECT_EQ(p.width, 240u);
    EXPECT_EQ(p.height, 320u);
    EXPECT_EQ(p.xPitch, 2);
    EXPECT_EQ(p.yPitch, 480);
    EXPECT_EQ(p.bitsPerPixel, 16u);
    EXPECT_TRUE(p.formatFlags & DISPLAY_FORMAT_DIRECT565);

    const DisplayKeyList k = d.display->GetDefaultKeys();
    const std::pair<DisplayKey, uint16_t> keys[] = {
        {k.up, 0x26},    {k.down, 0x28}, {k.left, 0x25}, {k.right, 0x27},
        {k.a, 0x0D},     {k.b, 0x1B},    {k.c, 0x20},    {k.start, 0x09},
    };
    for (const auto& [key, vk] : keys) EXPECT_EQ(key.vk, vk);
}

TEST(Display, OneDisplayAtATime)
{
    EXPECT_EQ(GetDisplay(), nullptr);
    Display* first = OpenDisplay(DisplayBackend::Headless);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDisplay(), first);
    EXPECT_EQ(OpenDisplay(DisplayBackend::Headless), nullptr);
    CloseDisplay();
    EXPECT_EQ(GetDisplay(), nullptr);
    CloseDisplay();  // harmless
}

TEST(Display, DrawBracketNestsAndFrameBufferStartsBlack)
{
    OpenHeadless d;
    for (uint16_t p : d.display->Pixels()) ASSERT_EQ(p, 0);
    void* a = d.display->BeginDraw();
    void* b = d.display->BeginDraw();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, d.display->Pixels().data());
    d.display->EndDraw();
    EXPECT_TRUE(d.display->IsDrawing());
    d.display->EndDraw();
    EXPECT_FALSE(d.display->IsDrawing());
    d.display->EndDraw();  // an unmatched end changes nothing
    EXPECT_FALSE(d.display->IsDrawing());
    d.display->Present();
    d.display->Present();
    EXPECT_EQ(d.display->PresentedFrames(), 2u);
}

TEST(Display, PostedEventsComeOutInOrder)
{
    OpenHeadless d;
    DisplayEvent e;
    EXPECT_FALSE(d.display->PollEvent(&e));
    const DisplayEvent posted[] = {
        {DisplayEvent::Type::KeyDown, 0x26, false, 0, 0},
        {DisplayEvent::Type::Char, u'é', false, 0, 0},
        {DisplayEvent::Type::PenDown, 0, false, 20, 30},
        {DisplayEvent::Type::PenUp, 0, false, -4, 400},
        {DisplayEvent::Type::Close, 0, false, 0, 0},
    };
    for (const DisplayEvent& p : posted) d.display->PostEvent(p);
    for (const DisplayEvent& p : posted) {
        ASSERT_TRUE(d.display->PollEvent(&e));
        EXPECT_EQ(e.type, p.type);
        EXPECT_EQ(e.code, p.code);
        EXPECT_EQ(e.x, p.x);
        EXPECT_EQ(e.y, p.y);
    }
    EXPECT_FALSE(d.display->PollEvent(&e));
}

TEST(Display, TurnedPicturePointsMapBackToTheScreen)
{
    struct Case {
        DisplayTurn turn;
        int px, py, sx, sy;
    };
    const Case cases[] = {
        {DisplayTurn::None, 5, 7, 5, 7},
        // Counter-clockwise: the right-hand screen edge is shown at the top.
        {DisplayTurn::CounterClockwise, 0, 0, 239, 0},
        {DisplayTurn::CounterClockwise, 319, 0, 239, 319},
        {DisplayTurn::CounterClockwise, 0, 239, 0, 0},
        {DisplayTurn::CounterClockwise, 319, 239, 0, 319},
        // Clockwise: the left-hand edge is shown at the top.
        {DisplayTurn::Clockwise, 0, 0, 0, 319},
        {DisplayTurn::Clockwise, 319, 0, 0, 0},
        {DisplayTurn::Clockwise, 0, 239, 239, 319},
        {DisplayTurn::Clockwise, 319, 239, 239, 0},
    };
    for (const Case& c : cases) {
        int32_t sx, sy;
        UnturnPoint(c.turn, c.px, c.py, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.px << "," << c.py;
        EXPECT_EQ(sy, c.sy) << c.px << "," << c.py;
    }
}

TEST(Display, ScreenshotMatchesTheFrameBuffer)
{
    OpenHeadless d;
    tavtest::TempDir dir;
    auto* fb = static_cast<uint16_t*>(d.display->BeginDraw());
    for (int i = 0; i < 240 * 320; ++i) fb[i] = uint16_t(i * 2654435761u >> 7);
    fb[0] = 0xFFFF;  // white stays white
    fb[1] = 0x0000;
    d.display->EndDraw();
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(d.display->SaveScreenPng(path));
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadPngRgb(path, &w, &h);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    for (int i = 0; i < 240 * 320; ++i) {
        const unsigned p = fb[i], r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        ASSERT_EQ(rgb[size_t(3 * i)], (r << 3 | r >> 2)) << i;
        ASSERT_EQ(rgb[size_t(3 * i + 1)], (g << 2 | g >> 4)) << i;
        ASSERT_EQ(rgb[size_t(3 * i + 2)], (b << 3 | b >> 2)) << i;
    }
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[3], 0);
    // Only the finished file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// The picture as shown, turned, holds every screen pixel where UnturnPoint says it is
// shown; the shown screenshot is that picture.
TEST(Display, ShownPictureAndScreenshotFollowTheTurn)
{
    OpenHeadless d;
    tavtest::TempDir dir;
    auto* fb = static_cast<uint16_t*>(d.display->BeginDraw());
    for (int i = 0; i < 240 * 320; ++i) fb[i] = uint16_t(i * 40503u);
    d.display->EndDraw();
    for (DisplayTurn turn : {DisplayTurn::None, DisplayTurn::CounterClockwise, DisplayTurn::Clockwise}) {
        const int w = ShownWidth(turn), h = ShownHeight(turn);
        ASSERT_EQ(w * h, 240 * 320);
        std::vector<uint16_t> shown(size_t(w * h));
        ShowPicture(d.display->Pixels(), turn, shown.data());
        d.display->SetTurn(turn);
        const std::string path = dir.File("shown.png");
        ASSERT_TRUE(d.display->SaveShownPng(path));
        int pw = 0, ph = 0;
        const std::vector<uint8_t> rgb = ReadPngRgb(path, &pw, &ph);
        ASSERT_EQ(pw, w);
        ASSERT_EQ(ph, h);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                int32_t sx, sy;
                UnturnPoint(turn, px, py, &sx, &sy);
                const uint16_t p = fb[sy * 240 + sx];
                ASSERT_EQ(shown[size_t(py * w + px)], p) << int(turn) << " at " << px << "," << py;
                const size_t at = size_t(py * w + px) * 3;
                ASSERT_EQ(uint32_t(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]), RgbOf565(p));
            }
    }
}

TEST(Display, ScreenshotToAnUnwritablePlaceFailsCleanly)
{
    OpenHeadless d;
    tavtest::TempDir dir;
    EXPECT_FALSE(d.display->SaveScreenPng(dir.File("missing/folder/shot.png")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The desktop backend where a window can be made (the dummy video driver of SDL makes
// one anywhere): it opens, presents upright and turned, and closes.
TEST(Display, DesktopBackendPresents)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    InstallSdlBackends();
    Display* d = OpenDisplay(DisplayBackend::Sdl, {1, "test"});
    if (!d) GTEST_SKIP() << "no window can be made here";
    for (DisplayTurn t : {DisplayTurn::None, DisplayTurn::CounterClockwise, DisplayTurn::Clockwise}) {
        d->SetTurn(t);
        d->Present();
    }
    DisplayEvent e;
    while (d->PollEvent(&e)) {
    }
    EXPECT_EQ(d->PresentedFrames(), 3u);
    // The window takes a title, an icon and fullscreen, and leaves fullscreen again.
    d->SetTitle("Star Catch");
    EXPECT_EQ(d->Title(), "Star Catch");
    const std::vector<uint32_t> icon(16 * 16, 0xFF336699);
    d->SetIcon(icon, 16, 16);
    for (bool on : {true, false}) {
        EXPECT_TRUE(d->SetFullscreen(on));
        EXPECT_EQ(d->IsFullscreen(), on);
        d->Present();
    }
    DisplayOverlay overlay;
    overlay.width = 320;
    overlay.height = 4;
    overlay.pixels.assign(320 * 4, 0xFFFF);
    overlay.opaque.assign(320 * 4, 1);
    d->SetOverlay(overlay);  // shown at once, over the turned picture
    EXPECT_FALSE(d->Overlay().Empty());
    d->SetOverlay({});
    CloseDisplay();
}

// The overlay covers the picture where it is opaque, from the top-left corner, and never
// more than the top rows that lie above the canvas or outside the picture.
TEST(Display, OverlayCoversOnlyItsOpaquePixelsInTheTopRows)
{
    const int w = 8, h = 20;
    std::vector<uint16_t> picture(size_t(w * h), 7);
    DisplayOverlay overlay;
    overlay.width = 10;  // wider than the picture
    overlay.height = 18;  // taller than the rows it may cover
    overlay.pixels.assign(size_t(overlay.width * overlay.height), 1);
    overlay.opaque.assign(overlay.pixels.size(), 1);
    overlay.opaque[0] = 0;
    ComposeOverlay(overlay, picture.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool covered = y < OVERLAY_MAX_HEIGHT && !(x == 0 && y == 0);
            EXPECT_EQ(picture[size_t(y * w + x)], covered ? 1 : 7) << x << "," << y;
        }

    // An overlay whose pixels do not match its size is no overlay.
    OpenHeadless d;
    overlay.opaque.pop_back();
    d.display->SetOverlay(overlay);
    EXPECT_TRUE(d.display->Overlay().Empty());
}

// The picture takes the largest whole scale that fits the window, at least 1, centred:
// the aspect never changes, in a window or on a whole screen.
TEST(Display, PictureKeepsAWholeScaleCentredInTheWindow)
{
    struct Case {
        int windowWidth, windowHeight;
        DisplayTurn turn;
        DisplayPlacement expected;
    };
    const Case cases[] = {
        {240, 320, DisplayTurn::None, {0, 0, 240, 320, 1}},
        {1920, 1080, DisplayTurn::None, {600, 60, 720, 960, 3}},              // height decides
        {1920, 1080, DisplayTurn::CounterClockwise, {320, 60, 1280, 960, 4}},  // turned
        {719, 2000, DisplayTurn::None, {119, 680, 480, 640, 2}},              // width decides
        {100, 100, DisplayTurn::None, {-70, -110, 240, 320, 1}},              // never below 1
        {3840, 2160, DisplayTurn::Clockwise, {480, 0, 2880, 2160, 9}},
    };
    for (const Case& c : cases) {
        const DisplayPlacement p = PlacePicture(c.windowWidth, c.windowHeight, c.turn);
        EXPECT_EQ(p.scale, c.expected.scale) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(p.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(p.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(p.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(p.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
    }
}
