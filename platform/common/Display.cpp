// What both display backends share: the frame buffer, the draw bracket, the event queue,
// the turn of the presented picture, screenshots, and the one open display.
#include "platform/Display.h"

#include <memory>

#include "BackendTable.h"
#include "platform/PngFile.h"

namespace tavplat {

namespace {
std::unique_ptr<Display> g_display;

// A 5- or 6-bit channel widened to 8 bits by repeating its top bits.
uint8_t Widen5(unsigned v) { return uint8_t(v << 3 | v >> 2); }
uint8_t Widen6(unsigned v) { return uint8_t(v << 2 | v >> 4); }
}  // namespace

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

Display::Display() : frame_(size_t(DISPLAY_WIDTH) * DISPLAY_HEIGHT, 0) {}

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
}

bool Display::PollEvent(DisplayEvent* event)
{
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
    std::vector<uint8_t> rgb;
    rgb.reserve(frame_.size() * 3);
    for (uint16_t p : frame_) {
        rgb.push_back(Widen5(p >> 11));
        rgb.push_back(Widen6((p >> 5) & 0x3F));
        rgb.push_back(Widen5(p & 0x1F));
    }
    return WritePngRgb(path, rgb, DISPLAY_WIDTH, DISPLAY_HEIGHT);
}

Display* OpenDisplay(DisplayBackend backend, const DisplayOptions& options)
{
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
