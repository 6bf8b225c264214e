// The display: the device's 240 x 320 screen, its frame buffer and the window input.
//
// The frame buffer is 240 x 320 pixels of 16 bits (5-6-5: red in bits 11-15, green 5-10,
// blue 0-4), stored row by row: a step right is 2 bytes, a step down 480. Drawing code
// brackets its writes with BeginDraw/EndDraw, as on the device; nothing is shown until
// Present, which the host calls once per frame.
//
// Input arrives as events in the shapes the host's window procedure expects: key down and
// up with Windows virtual-key codes, typed characters as UTF-16 units, stylus press, move
// and release in screen coordinates (the window's scale and turn undone), and close.
//
// Two backends (see platform/Backend.h): the desktop one shows the screen in an SDL2
// window scaled by a whole factor (resizable, nearest-neighbour); the headless one keeps
// the frame buffer in memory only. Events can be posted from outside on both (input
// scripts do this).
//
// Landscape games: a game with a landscape canvas is copied into the screen turned by a
// quarter turn (the 280 x 208 canvas fills the 208 x 280 area at (16, 25), its top row
// down the right-hand edge, as on a device held sideways). SetTurn(CounterClockwise)
// then shows the screen turned back, so the game appears upright in a 320 x 240 window;
// stylus points still arrive in screen coordinates, which the canvas maps back to its
// own (see the canvas and the screen area device).
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace tavplat {

constexpr int DISPLAY_WIDTH = 240;
constexpr int DISPLAY_HEIGHT = 320;
constexpr int DISPLAY_BPP = 16;

// Bits of DisplayProperties::formatFlags, with the values the handheld API gives them.
enum : uint32_t {
    DISPLAY_FORMAT_DIRECT = 0x20,     // pixels hold colours, not palette indices
    DISPLAY_FORMAT_DIRECT565 = 0x80,  // 5-6-5 pixels
};

// What the display reports about its frame buffer.
struct DisplayProperties {
    uint32_t width = 0;         // pixels
    uint32_t height = 0;        // pixels
    int32_t xPitch = 0;         // bytes from a pixel to its right-hand neighbour
    int32_t yPitch = 0;         // bytes from a pixel to the one below it
    uint32_t bitsPerPixel = 0;
    uint32_t formatFlags = 0;
};

// One entry of the default key list: a virtual-key code and where the button sits on
// the device. Our buttons are keyboard keys, so every position is (0, 0).
struct DisplayKey {
    uint16_t vk = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The default buttons in the device's order. Windows virtual-key codes:
//   up    0x26 (Up arrow)      A      0x0D (Enter)
//   down  0x28 (Down arrow)    B      0x1B (Escape)
//   left  0x25 (Left arrow)    C      0x20 (Space)
//   right 0x27 (Right arrow)   start  0x09 (Tab)
struct DisplayKeyList {
    DisplayKey up, down, left, right, a, b, c, start;
};

// Windows virtual-key codes the desktop backend produces (besides letters 'A'-'Z' and
// digits '0'-'9', which are their ASCII codes).
enum : uint16_t {
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_RETURN = 0x0D,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_MENU = 0x12,  // Alt
    VKEY_PAUSE = 0x13,
    VKEY_CAPITAL = 0x14,
    VKEY_ESCAPE = 0x1B,
    VKEY_SPACE = 0x20,
    VKEY_PRIOR = 0x21,  // Page Up
    VKEY_NEXT = 0x22,   // Page Down
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_NUMPAD0 = 0x60,  // to 0x69 for 9
    VKEY_MULTIPLY = 0x6A,
    VKEY_ADD = 0x6B,
    VKEY_SUBTRACT = 0x6D,
    VKEY_DECIMAL = 0x6E,
    VKEY_DIVIDE = 0x6F,
    VKEY_F1 = 0x70,  // to 0x7B for F12
    VKEY_OEM_1 = 0xBA,       // ;:
    VKEY_OEM_PLUS = 0xBB,    // =+
    VKEY_OEM_COMMA = 0xBC,
    VKEY_OEM_MINUS = 0xBD,
    VKEY_OEM_PERIOD = 0xBE,
    VKEY_OEM_2 = 0xBF,  // /?
    VKEY_OEM_3 = 0xC0,  // `~
    VKEY_OEM_4 = 0xDB,  // [{
    VKEY_OEM_5 = 0xDC,  // \|
    VKEY_OEM_6 = 0xDD,  // ]}
    VKEY_OEM_7 = 0xDE,  // '"
};

struct DisplayEvent {
    // FocusLost and FocusGained: the window stopped or started receiving the keyboard.
    enum class Type { KeyDown, KeyUp, Char, PenDown, PenMove, PenUp, Close, FocusLost, FocusGained };
    Type type = Type::Close;
    uint32_t code = 0;    // KeyDown/KeyUp: virtual-key code; Char: one UTF-16 unit
    bool repeat = false;  // KeyDown sent again by the keyboard's auto-repeat
    int32_t x = 0;        // Pen*: screen point (may lie outside the screen while the
    int32_t y = 0;        //       button is held and the pointer leaves the picture)
    bool alt = false;     // KeyDown/KeyUp: an Alt key was held
};

// How the screen is turned for showing. CounterClockwise brings the right-hand screen
// edge to the top (for canvases copied with a clockwise quarter turn), Clockwise brings
// the left-hand edge to the top. A turned screen is shown 320 wide and 240 high.
enum class DisplayTurn { None, CounterClockwise, Clockwise };

// Where a presented point (in the picture as shown, scale undone) lies on the screen.
void UnturnPoint(DisplayTurn turn, int32_t px, int32_t py, int32_t* sx, int32_t* sy);

// Size of the picture as shown for a turn: 240 x 320 upright, 320 x 240 turned.
constexpr int ShownWidth(DisplayTurn turn)
{
    return turn == DisplayTurn::None ? DISPLAY_WIDTH : DISPLAY_HEIGHT;
}
constexpr int ShownHeight(DisplayTurn turn)
{
    return turn == DisplayTurn::None ? DISPLAY_HEIGHT : DISPLAY_WIDTH;
}

// Writes the frame buffer `frame` (240 x 320) as shown for `turn` to `out`, row by row,
// ShownWidth(turn) pixels per row.
void ShowPicture(std::span<const uint16_t> frame, DisplayTurn turn, uint16_t* out);

// The RGB colour word (red in bits 16-23) of a 5-6-5 pixel, each channel widened to 8
// bits by repeating its top bits, so that white stays white: the colours of screenshots.
constexpr uint32_t RgbOf565(uint16_t p)
{
    const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// A picture laid over the top of the picture as shown, when it is shown: the host's
// messages (the volume, the frame time). It covers at most the top OVERLAY_MAX_HEIGHT rows,
// which lie above the game's canvas whichever way the screen is turned, and it is never
// part of the frame buffer, screenshots or recordings.
struct DisplayOverlay {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;  // 5-6-5, row by row
    std::vector<uint8_t> opaque;   // 1 where the pixel covers the picture
    bool Empty() const { return width <= 0 || height <= 0; }
};
constexpr int OVERLAY_MAX_HEIGHT = 16;

// Lays `overlay` over `shown` (a picture as shown, `width` pixels per row and `height`
// rows) from its top-left corner, clipped to the picture and to OVERLAY_MAX_HEIGHT rows.
void ComposeOverlay(const DisplayOverlay& overlay, uint16_t* shown, int width, int height);

using DisplayBackend = Backend;

struct DisplayOptions {
    // Whole scale factor of the desktop window at start; 0, or a scale too large for the
    // desktop, picks the largest that fits (at least 1). The user can resize the window
    // afterwards.
    int scale = 0;
    std::string title = "TGSWinCE";
    bool fullscreen = false;  // start in fullscreen
};

// Where the picture goes in a window of width x height pixels: the largest whole scale
// at which it fits (at least 1), centred, the rest black. Scaling by whole factors keeps
// every pixel square and the aspect unchanged, in a window and fullscreen alike.
struct DisplayPlacement {
    int x = 0, y = 0, width = 0, height = 0;  // the picture in window pixels
    int scale = 1;
};
DisplayPlacement PlacePicture(int windowWidth, int windowHeight, DisplayTurn turn);

class Display {
public:
    virtual ~Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    DisplayProperties GetProperties() const;
    DisplayKeyList GetDefaultKeys() const;

    // Address of pixel (0, 0) of the frame buffer, for writing until EndDraw. Calls may
    // nest; each is paired with one EndDraw.
    void* BeginDraw();
    void EndDraw();
    // True between BeginDraw and its EndDraw.
    bool IsDrawing() const { return drawDepth_ > 0; }

    // Shows the frame buffer as it is now (the desktop backend redraws its window; the
    // headless one only counts the frame).
    void Present();
    uint64_t PresentedFrames() const { return presented_; }
    // The platform clock (GetTickCount) when the last frame was presented.
    uint32_t LastPresentTime() const { return lastPresentMs_; }

    // Turn used by Present and by the stylus points of later events.
    void SetTurn(DisplayTurn turn) { turn_ = turn; }
    DisplayTurn GetTurn() const { return turn_; }

    // Next waiting event, after collecting what the window system has delivered.
    bool PollEvent(DisplayEvent* event);
    // Adds an event behind those waiting (input scripts, tests).
    void PostEvent(const DisplayEvent& event);

    // The frame buffer as it is stored (row by row, 240 pixels per row).
    std::span<const uint16_t> Pixels() const { return frame_; }

    // The window's title, icon (width x height RGB words with alpha in bits 24-31) and
    // fullscreen state. Displays without a window keep the title and the state only.
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    void SetIcon(std::span<const uint32_t> argb, int width, int height);
    // False when the window system refused; the state then stays as it was.
    bool SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen_; }
    // The whole scale the window opened at (1 for displays without a window).
    int OpenedScale() const { return openedScale_; }

    // Replaces the overlay (an empty one removes it); a window shows the change at once.
    void SetOverlay(DisplayOverlay overlay);
    const DisplayOverlay& Overlay() const { return overlay_; }

    // Writes the frame buffer as a 240 x 320 RGB PNG (each 5- or 6-bit channel widened
    // to 8 bits by repeating its top bits, so white stays white). False, with no file
    // left behind, when the file cannot be written.
    bool SaveScreenPng(const std::string& path) const;
    // The same of the picture as shown: turned by the current turn (320 x 240 for
    // landscape games), as the user sees it.
    bool SaveShownPng(const std::string& path) const;

protected:
    explicit Display(const DisplayOptions& options = {});

    // Shows `pixels` (the frame buffer) turned by `turn`.
    virtual void ShowFrame(std::span<const uint16_t> pixels, DisplayTurn turn) = 0;
    // Turns whatever the window system has delivered into PostEvent calls.
    virtual void PumpEvents() = 0;
    // The window's side of SetTitle, SetIcon and SetFullscreen; nothing to do without one.
    virtual void ApplyTitle(const std::string&) {}
    virtual void ApplyIcon(std::span<const uint32_t>, int, int) {}
    virtual bool ApplyFullscreen(bool) { return true; }
    // Shows the picture again after the overlay changed; nothing to do without a window.
    virtual void OverlayChanged() {}

    int openedScale_ = 1;

private:
    std::vector<uint16_t> frame_;
    std::deque<DisplayEvent> events_;
    DisplayTurn turn_ = DisplayTurn::None;
    std::string title_;
    bool fullscreen_ = false;
    DisplayOverlay overlay_;
    int drawDepth_ = 0;
    uint64_t presented_ = 0;
    uint32_t lastPresentMs_ = 0;
};

// The process has one display, as the device has one screen. OpenDisplay opens it with
// the chosen backend (the frame buffer starts black); null when one is already open, the
// backend is not installed or it fails (no window system for the desktop one).
// CloseDisplay closes it (harmless when none is open); GetDisplay returns the open one or
// null.
Display* OpenDisplay(DisplayBackend backend, const DisplayOptions& options = {});
Display* GetDisplay();
void CloseDisplay();

}  // namespace tavplat
