// TAVCanvas: the drawing surface of applications, controls and the 3D rasterizer. It is a
// raw image (images blit onto it with the ordinary blits) with pen and fill colours,
// lines, pen-sized points, text through a bitmap font, a clip rectangle, and the copy of
// any rectangle to the physical screen. TAVStdCanvas is the host's implementation.
//
// Virtual slot order continues that of TAVRowImage (slots 1-25) and is part of the module
// contract: modules call these through the canvas the host gives them.
#pragma once

#include "TAVGeometry.h"
#include "TAVImage.h"

class TAVFont;
class TAVScrDevice;

class TAVCanvas : public TAVRowImage {
public:
    // Slot 26: binds the screen device and chooses the copy routine.
    virtual void SetScrDevice(TAVScrDevice* device) = 0;
    // Slot 27: the clip rectangle (inclusive).
    virtual void GetClip(TAVRect* rect) = 0;
    // Slot 28: each side clamped into the canvas separately.
    virtual void SetClip(const TAVRect& rect) = 0;
    // Slot 29: narrows the clip rectangle, never below one pixel.
    virtual void SetClipIn(const TAVRect& rect) = 0;
    // Slots 30, 31: side of the square a point is drawn as.
    virtual void SetPenSize(int size) = 0;
    virtual int GetPenSize() = 0;
    // Slot 32: a pen-sized square in the pen colour, clipped.
    virtual int Plot(int x, int y) = 0;
    // Slot 33: the 32-bit on/off mask of Line.
    virtual void SetLinePattern(uint32_t pattern) = 0;
    // Slots 34-37: pen and fill colours, from colour words or as native pixel values.
    virtual uint32_t SetPenColor(uint32_t rgb) = 0;
    virtual uint32_t SetFillColor(uint32_t rgb) = 0;
    virtual uint32_t SetPenColorDrt(uint32_t value) = 0;
    virtual uint32_t SetFillColorDrt(uint32_t value) = 0;
    // Slot 38: fills the clip rectangle with the fill colour.
    virtual void Clear() = 0;
    // Slot 39: copies the w x h canvas pixels at (sx, sy) to screen position (x, y).
    virtual void CopyToScr(int x, int y, int w, int h, int sx, int sy) = 0;
    // Slots 40, 41: the font of TextOut and GetTextExtent (a counted reference).
    virtual int SetFont(TAVFont* font) = 0;
    virtual TAVFont* GetFont() = 0;
    // Slots 42, 43: text drawing and measuring; -1 without a font.
    virtual int TextOut(int x, int y, const TAVString& text) = 0;
    virtual int GetTextExtent(const TAVString& text, TAVPoint* size) = 0;
    // Slot 44: gap after each glyph (x) and between lines (y).
    virtual int SetTextPad(const TAVPoint& pad) = 0;
    // Slot 45: a line in a native colour (the standard canvas draws nothing).
    virtual int FastLine(int x1, int y1, int x2, int y2, uint32_t value) = 0;
    // Slot 46: a patterned line of pen-sized points.
    virtual int Line(int x1, int y1, int x2, int y2) = 0;

protected:
    TAVCanvas() = default;
    ~TAVCanvas() override = default;
};
