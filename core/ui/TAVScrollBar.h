// TAVScrollBar: a thumb image dragged with the stylus along a horizontal or vertical
// track that maps onto the integer range [min, max]. While it is dragged it posts its id
// with the new position as parameter. Keys are never handled.
//
// Geometry: trackLength is the control's length along its axis minus the thumb's;
// position p puts the thumb ((p - min) * trackLength) / (max - min + 1) pixels from the
// start. A stylus point maps back through the thumb's centre.
#pragma once

#include "TAVControl.h"
#include "TAVCtrlTypes.h"

class TAVImage;

class TAV_API TAVScrollBar : public TAVControl {
public:
    static TAVScrollBar* Create(TAVControl* parent, TAVCanvas* canvas, int id, TAVSBARSTYLE style,
                                int min, int max, const TAVPoint& pos, const TAVPoint& size,
                                TAVImage* thumb);

    // Takes a reference on the thumb and drops the old one; 0. The geometry is kept
    // until the next SetPosition or SetStyle.
    int SetBtnImage(TAVImage* thumb);
    // Position := p clamped to [min, max]; returns the new position.
    int SetPosition(int p);
    int GetPosition() const { return position; }
    void SetStyle(TAVSBARSTYLE style);
    // Stores v only when it keeps min <= max.
    void SetMin(int v);
    void SetMax(int v);
    int GetMin() const { return min; }
    int GetMax() const { return max; }

    // Releases the thumb, then the base.
    void Free() override;
    void Releasei() override;
    // Draws the thumb when the bar is visible and its range holds more than one value.
    void Paint() override;
    int Update(int) override;
    // Stylus drags (TAVMSG_PENDOWN inside, TAVMSG_PENMOVE, TAVMSG_PENUP); the rest is
    // passed on. Input is taken only while the bar is visible and enabled.
    int HandleMsg(uint32_t msg, uint32_t param) override;

    TAVImage* thumb = nullptr;  // counted reference
    int32_t style = TAVSBAR_HORZ;
    int32_t position = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t trackLength = 0;
    int32_t thumbOffset = 0;  // pixels from the control's start to the thumb
    int32_t dragging = 0;

protected:
    explicit TAVScrollBar(TAVControl* parent);
    ~TAVScrollBar() override;

    // Recomputes trackLength and thumbOffset; -1 without a thumb.
    int ResetGs();
    // The position under a point relative to the control (the thumb centred on it); the
    // thumb offset follows the point.
    int ClientPos2Position(const TAVPoint& p);
    // The same for a canvas point.
    int CanvasPos2Position(const TAVPoint& p);
};
