// TAVStdCanvas: the host's canvas, exported to application modules. An 8-bit (or 32-bit)
// raw image that binds to a screen device, chooses one of nine copy routines from its
// format, the screen's depth and pixel step and the relative orientation of canvas and
// screen (CopyModes.h), and keeps the 256 ready-made screen pixel values of its palette
// for 12/15/16-bit screens.
//
// Field order and virtual slot order are part of the module contract. The fields after
// textPad are the canvas's own working storage, not part of it.
#pragma once

#include <memory>

#include "TAVCanvas.h"

struct TAVFTCharactor;

namespace tavcanvas {
template <typename T>
class PaletteLookup;
}

class TAVStdCanvas : public TAVCanvas {
public:
    // A new canvas without pixels (until Reset), reference count 1.
    static TAVStdCanvas* Create();

    // Slot 1: frees the word palette, releases the sub-image and the font, then frees the
    // pixels and palette as a raw image does.
    void Free() override;
    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 5: sets the palette, then refills the word palette (when there is one) for the
    // bound screen's depth, so palette changes reach the screen with the next copy.
    void SetPal(TAVPalette* pal) override;
    // Slots 12, 13: sub-image 1 is a 32-bit image of the canvas's size, made once by
    // CreateSubImage(1) and kept (the rasterizer's z-buffer). Other ids: null.
    TAVImage* CreateSubImage(uint32_t id) override;
    TAVImage* GetSubImage(uint32_t id) override;

    void SetScrDevice(TAVScrDevice* device) override;
    void GetClip(TAVRect* rect) override;
    void SetClip(const TAVRect& rect) override;
    void SetClipIn(const TAVRect& rect) override;
    // Sizes of 0 or below are ignored.
    void SetPenSize(int size) override;
    int GetPenSize() override;
    // The square from (x - p/2, y - p/2) with side p = pen size, inside the clip
    // rectangle; returns 0.
    int Plot(int x, int y) override;
    void SetLinePattern(uint32_t pattern) override;
    // Colour word to native value (nearest palette index for an 8-bit canvas, its grey
    // level when it has no palette; 4-4-4, 5-5-5, 5-6-5 words; the word itself for 32
    // bits), stored and returned. Unsupported formats: 0, colour kept.
    uint32_t SetPenColor(uint32_t rgb) override;
    uint32_t SetFillColor(uint32_t rgb) override;
    uint32_t SetPenColorDrt(uint32_t value) override;
    uint32_t SetFillColorDrt(uint32_t value) override;
    void Clear() override;
    // Copies through the routine of copyMode (nothing in modes 0 and 5-9). The rectangle
    // is clipped to the canvas and, after the mode's mapping, to the screen, so nothing
    // is ever written outside the screen; a null screen address skips the copy (the
    // device is released all the same), and so does a canvas whose format no longer fits
    // the routine (after a Reset to another format).
    void CopyToScr(int x, int y, int w, int h, int sx, int sy) override;
    int SetFont(TAVFont* font) override;
    TAVFont* GetFont() override;
    int TextOut(int x, int y, const TAVString& text) override;
    int GetTextExtent(const TAVString& text, TAVPoint* size) override;
    int SetTextPad(const TAVPoint& pad) override;
    // Draws nothing; returns 0.
    int FastLine(int x1, int y1, int x2, int y2, uint32_t value) override;
    int Line(int x1, int y1, int x2, int y2) override;

    // Direction of the quarter turn for a canvas exchanged against the screen: 0 clockwise,
    // 1 counter-clockwise. Takes effect at the next SetScrDevice; returns the mode.
    int SetRotateMode(int mode);
    int GetRotateMode() const { return rotateMode; }

    // The canvas point shown on screen pixel (x, y) of the bound device when the canvas
    // is copied with screen offset (dx, dy), i.e. CopyToScr(cx + dx, cy + dy, ..., cx,
    // cy): the inverse of the copy routine's mapping (turned for the quarter-turn
    // routines). The host turns stylus points into canvas points with it.
    TAVPoint ScreenToCanvas(int x, int y, int dx, int dy) const;

    uint32_t linePattern = 0xFFFFFFFF;
    int32_t penSize = 1;
    uint32_t* wordPalette = nullptr;  // 256 screen pixel values, owned (TAVMem)
    TAVScrDevice* scrDevice = nullptr;  // not owned
    int32_t scrXPitch = 0;
    int32_t scrYPitch = 0;
    int32_t scrWidth = 0;
    int32_t scrHeight = 0;
    int32_t rotateMode = 0;
    int32_t copyMode = 0;
    uint32_t penColor = 0xFFFFFFFF;  // native pixel value of Plot and Line
    uint32_t fillColor = 0;          // native pixel value of Clear
    TAVRowImage* subImage = nullptr;  // owned
    TAVFont* font = nullptr;          // counted reference
    TAVPoint textPad = {0, 0};

protected:
    TAVStdCanvas();
    ~TAVStdCanvas() override;

    // Writes penColor at (x, y) with no clipping (the low 8, 16 or all 32 bits by format).
    void PlotPixel(int x, int y);

private:
    // Fills wordPalette from the palette for a screen of `bits` bits per pixel: entries
    // beyond the palette's (or all, without a palette) are 0.
    void FillWordPalette(int bits);
    // Fills the inclusive rectangle (already inside the canvas) with penColor.
    void FillPen(int left, int top, int right, int bottom);
    // Draws one glyph window at (x, y), clipped to the canvas and its glyph image first
    // so that no coordinate handed on can overflow.
    void DrawGlyph(const TAVFTCharactor& chr, int64_t x, int64_t y);

    std::unique_ptr<tavcanvas::PaletteLookup<uint16_t>> wordLookup_;
    std::unique_ptr<tavcanvas::PaletteLookup<uint32_t>> colorLookup_;
};
