// What both display backends share: the frame buffer, the draw bracket, the event queue,
// the turn of the presented picture, screenshots, and the one open display.
#include "platform/Display.h"

#include <algorithm>
#include <memory>

#include "BackendTable.h"
#include "platform/Clock.h"
#include "platform/PngFile.h"

namespace tavplat {

namespace {
// The one open display; OpenDisplay refuses a second one while this is set.
std::unique_ptr<Display> g_display;

// Writes `pixels` (width x height, row by row) as an RGB PNG.
bool WritePng565(const std::string& path, std::span<const uint16_t> pixels, int width, int height)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint16_t p : pixels) {
        // Each 565 pixel becomes three bytes, taken from bits 16, 8 and 0 of RgbOf565's result, in
        // the order an RGB PNG stores them.
        const uint32_t c = RgbOf565(p);
        rgb.push_back(uint8_t(c >> 16));
        rgb.push_back(uint8_t(c >> 8));
        rgb.push_back(uint8_t(c));
    }
    return WritePngRgb(path, rgb, width, height);
}
}  // namespace

// Maps a point on the shown, turned picture back to frame coordinates, the inverse of ShowPicture;
// for example, turned counter-clockwise, shown (0, 0) is frame (239, 0), the right end of the
// frame's top row.
void UnturnPoint(DisplayTurn turn, int32_t px, int32_t py, int32_t* sx, int32_t* sy)
{
    switch (turn) {
    case DisplayTurn::None:
        *sx = px;
        *sy = py;
        break;
    case DisplayTurn::CounterClockwise:  // shown (px, py) = (sy, 239 - sx)
        *sx = DISPLAY_WIDTH - 1 - py;
        *sy = px;
        break;
    case DisplayTurn::Clockwise:  // shown (px, py) = (319 - sy, sx)
        *sx = py;
        *sy = DISPLAY_HEIGHT - 1 - px;
        break;
    }
}

void ShowPicture(std::span<const uint16_t> frame, DisplayTurn turn, uint16_t* out)
{
    constexpr int W = DISPLAY_WIDTH, H = DISPLAY_HEIGHT;
    switch (turn) {
    case DisplayTurn::None:
        std::copy(frame.begin(), frame.begin() + W * H, out);
        break;
    case DisplayTurn::CounterClockwise:  // shown (px, py) = screen (239 - py, px)
        // The shown picture has DISPLAY_HEIGHT columns and DISPLAY_WIDTH rows; each shown row
        // reads one frame column top to bottom, stepping a whole frame row at a time.
        for (int py = 0; py < W; ++py) {
            const uint16_t* column = frame.data() + (W - 1 - py);
            for (int px = 0; px < H; ++px) *out++ = column[px * W];
        }
        break;
    case DisplayTurn::Clockwise:  // shown (px, py) = screen (py, 319 - px)
        for (int py = 0; py < W; ++py) {
            // Clockwise starts at the bottom of frame column py and walks upward.
            const uint16_t* column = frame.data() + (H - 1) * W + py;
            for (int px = 0; px < H; ++px) *out++ = column[-px * W];
        }
        break;
    }
}

DisplayPlacement PlacePicture(int windowWidth, int windowHeight, DisplayTurn turn)
{
    const int w = ShownWidth(turn), h = ShownHeight(turn);
    DisplayPlacement p;
    // Whole-number scale only, at least 1, centred: a 1000 by 700 window and a 240 by 320 shown
    // picture give min(4, 2) = 2, a 480 by 640 picture at (260, 30); a smaller window keeps scale
    // 1 and gets negative offsets.
    p.scale = std::max(1, std::min(windowWidth / w, windowHeight / h));
    p.width = w * p.scale;
    p.height = h * p.scale;
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

void ComposeOverlay(const DisplayOverlay& overlay, uint16_t* shown, int width, int height)
{
    // The overlay sits at the top-left corner, clipped to the picture and to OVERLAY_MAX_HEIGHT
    // rows; only pixels whose opaque flag is set replace the picture's.
    const int rows = std::min({overlay.height, height, OVERLAY_MAX_HEIGHT});
    const int columns = std::min(overlay.width, width);
    for (int y = 0; y < rows; ++y) {
        const size_t from = size_t(y) * size_t(overlay.width);
        for (int x = 0; x < columns; ++x)
            if (overlay.opaque[from + size_t(x)]) shown[size_t(y) * size_t(width) + size_t(x)] = overlay.pixels[from + size_t(x)];
    }
}

void Display::SetOverlay(DisplayOverlay overlay)
{
    const size_t n = overlay.Empty() ? 0 : size_t(overlay.width) * size_t(overlay.height);
    // An overlay whose pixel or mask count disagrees with its size is replaced by an empty one, so
    // ComposeOverlay never reads past either array.
    if (overlay.pixels.size() != n || overlay.opaque.size() != n) overlay = DisplayOverlay();
    overlay_ = std::move(overlay);
    OverlayChanged();
}

Display::Display(const DisplayOptions& options)
    : frame_(size_t(DISPLAY_WIDTH) * DISPLAY_HEIGHT, 0), title_(options.title), fullscreen_(options.fullscreen)
{
}

void Display::SetTitle(const std::string& title)
{
    title_ = title;
    ApplyTitle(title);
}

void Display::SetIcon(std::span<const uint32_t> argb, int width, int height)
{
    if (width > 0 && height > 0 && argb.size() == size_t(width) * size_t(height)) ApplyIcon(argb, width, height);
}

bool Display::SetFullscreen(bool on)
{
    // Asking for the current state succeeds without calling the backend; if the backend fails, the
    // old state is kept.
    if (on == fullscreen_) return true;
    if (!ApplyFullscreen(on)) return false;
    fullscreen_ = on;
    return true;
}

DisplayProperties Display::GetProperties() const
{
    DisplayProperties p;
    p.width = DISPLAY_WIDTH;
    p.height = DISPLAY_HEIGHT;
    p.xPitch = 2;
    p.yPitch = DISPLAY_WIDTH * 2;
    p.bitsPerPixel = DISPLAY_BPP;
    p.formatFlags = DISPLAY_FORMAT_DIRECT | DISPLAY_FORMAT_DIRECT565;
    return p;
}

DisplayKeyList Display::GetDefaultKeys() const
{
    DisplayKeyList k;
    k.up.vk = VKEY_UP;
    k.down.vk = VKEY_DOWN;
    k.left.vk = VKEY_LEFT;
    k.right.vk = VKEY_RIGHT;
    k.a.vk = VKEY_RETURN;
    k.b.vk = VKEY_ESCAPE;
    k.c.vk = VKEY_SPACE;
    k.start.vk = VKEY_TAB;
    return k;
}

void* Display::BeginDraw()
{
    // Calls may nest; each returns the same frame buffer, which is drawn in place.
    ++drawDepth_;
    return frame_.data();
}

void Display::EndDraw()
{
    if (drawDepth_ > 0) --drawDepth_;
}

void Display::Present()
{
    ShowFrame(frame_, turn_);
    ++presented_;
    lastPresentMs_ = GetTickCount();
}

bool Display::PollEvent(DisplayEvent* event)
{
    // PumpEvents runs before the check; events then leave in the order they were queued.
    PumpEvents();
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
}

void Display::PostEvent(const DisplayEvent& event)
{
    events_.push_back(event);
}

bool Display::SaveScreenPng(const std::string& path) const
{
    return WritePng565(path, frame_, DISPLAY_WIDTH, DISPLAY_HEIGHT);
}

bool Display::SaveShownPng(const std::string& path) const
{
    std::vector<uint16_t> shown(frame_.size());
    // Unlike SaveScreenPng, this writes the picture as turned for showing, with the turned width
    // and height.
    ShowPicture(frame_, turn_, shown.data());
    return WritePng565(path, shown, ShownWidth(turn_), ShownHeight(turn_));
}

Display* OpenDisplay(DisplayBackend backend, const DisplayOptions& options)
{
    // Returns null when a display is already open, when the backend has no entry, or when its open
    // fails; in the last case nothing stays open.
    if (g_display) return nullptr;
    auto open = FindBackend(backend).openDisplay;
    if (!open) return nullptr;
    g_display.reset(open(options));
    return g_display.get();
}

Display* GetDisplay()
{
    return g_display.get();
}

void CloseDisplay()
{
    g_display.reset();
}

}  // namespace tavplat
