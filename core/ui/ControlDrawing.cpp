/*
 * Holds the drawing helpers that controls share. AlignAxis places content along one axis,
 * AlignOffset runs it once per nibble of the alignment code, and CanvasRect turns an origin and a
 * size into an inclusive rectangle. SavedCanvasState restores the clip and font when it leaves
 * scope. PaintAlignedText uses all of them in order: canvas origin, guard, clip, font, extent,
 * offset, then TextOut.
 */
#include "ControlDrawing.h"

#include "TAVCanvas.h"
#include "TAVControl.h"
#include "TAVFont.h"

namespace tavui {

namespace {

int AlignAxis(int code, int box, int content)
{
    // code: 1 for the start, 2 for the end, anything else centres.
    if (code == 1) return 0;
    if (code == 2) return box - content;
    // Box 10, content 4 gives 3. Box 4, content 7 gives (-3) >> 1 = -2, not -1.
    return (box - content) >> 1;
}

}  // namespace

TAVPoint AlignOffset(int alignType, const TAVPoint& box, const TAVPoint& content)
{
    return {AlignAxis(alignType & 0x0F, box.x, content.x),
            AlignAxis((alignType >> 4) & 0x0F, box.y, content.y)};
}

TAVRect CanvasRect(const TAVPoint& origin, const TAVPoint& size)
{
    // Origin (3, 4) with size (10, 5) gives (3, 4, 12, 8).
    return {origin.x, origin.y, origin.x + size.x - 1, origin.y + size.y - 1};
}

SavedCanvasState::SavedCanvasState(TAVCanvas* canvas)
    : canvas_(canvas), font_(TAVRef<TAVFont>::Share(canvas->GetFont()))
{
    // Sharing the font keeps it alive even if the control selects another one while it draws.
    canvas_->GetClip(&clip_);
}

SavedCanvasState::~SavedCanvasState()
{
    canvas_->SetFont(font_.get());
    canvas_->SetClip(clip_);
}

TAVPoint MeasureText(TAVCanvas* canvas, TAVFont* font, const TAVString& text)
{
    TAVPoint extent{0, 0};
    if (!canvas) return extent;
    const TAVRef<TAVFont> saved = TAVRef<TAVFont>::Share(canvas->GetFont());
    canvas->SetFont(font);
    // A failed measurement may leave extent partly written, so it is reset to zero.
    if (canvas->GetTextExtent(text, &extent) != 0) extent = {0, 0};
    canvas->SetFont(saved.get());
    return extent;
}

void PaintAlignedText(TAVControl& ctrl, TAVFont* font, const TAVString& text, int alignType)
{
    TAVCanvas* canvas = ctrl.canvas;
    if (!canvas || ctrl.size.x <= 0 || ctrl.size.y <= 0) return;
    const TAVPoint o = ctrl.ClientToCanvas({0, 0});
    // The guard is declared before the clip and font change, so the early return below still
    // restores both.
    const SavedCanvasState saved(canvas);
    canvas->SetClipIn(CanvasRect(o, ctrl.size));
    canvas->SetFont(font);
    TAVPoint extent{0, 0};
    if (canvas->GetTextExtent(text, &extent) != 0) return;
    const TAVPoint at = AlignOffset(alignType, ctrl.size, extent);
    canvas->TextOut(o.x + at.x, o.y + at.y, text);
}

}  // namespace tavui
