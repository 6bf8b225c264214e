// Drawing pieces the engine's controls share: the alignment code, the control's
// rectangle on the canvas, and a guard that saves the canvas's clip and font while a
// control draws and puts them back afterwards. Internal to the engine.
#pragma once

#include "TAVGeometry.h"
#include "TAVRef.h"
#include "TAVString.h"

class TAVCanvas;
class TAVControl;
class TAVFont;

namespace tavui {

// Offset of a content box of size `content` inside a box of size `box` by the alignment
// code: low nibble 1 left, 2 right, else centred; high nibble 0x10 top, 0x20 bottom,
// else centred. Centring halves with an arithmetic shift, so a content larger than the
// box starts left of (or above) it.
TAVPoint AlignOffset(int alignType, const TAVPoint& box, const TAVPoint& content);

// The canvas rectangle from `origin` to origin + size - 1, inclusive.
TAVRect CanvasRect(const TAVPoint& origin, const TAVPoint& size);

// Saves the canvas's clip rectangle and font (holding a reference on the font) and puts
// both back when it goes out of scope.
class SavedCanvasState {
public:
    explicit SavedCanvasState(TAVCanvas* canvas);
    ~SavedCanvasState();
    SavedCanvasState(const SavedCanvasState&) = delete;
    SavedCanvasState& operator=(const SavedCanvasState&) = delete;

private:
    TAVCanvas* canvas_;
    TAVRect clip_;
    TAVRef<TAVFont> font_;
};

// Size of `text` in `font` as the canvas measures it ((0, 0) when it cannot). The
// canvas's own font is kept.
TAVPoint MeasureText(TAVCanvas* canvas, TAVFont* font, const TAVString& text);

// One line of text drawn inside a control: clip to the control's rectangle, select
// `font`, place the text by the alignment code and draw it; the canvas's clip and font
// are restored. Nothing is drawn without a canvas or for a control of no area.
void PaintAlignedText(TAVControl& ctrl, TAVFont* font, const TAVString& text, int alignType);

}  // namespace tavui
