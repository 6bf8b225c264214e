// TAVScrAreaDevice: a rectangle of another device's screen, described as a screen of its
// own. Its pixel (0, 0) is the screen pixel (left, top); its pitches are the screen's.
//
// Landscape games use it. Their canvas is 280 x 208, which fits the 240 x 320 screen only
// turned by a quarter. The host binds such a canvas to the 208 x 280 area at (16, 25)
// (the place of a portrait canvas), against which the canvas is "exchanged", so the
// canvas chooses its quarter-turn copy (clockwise by default, counter-clockwise after
// SetRotateMode(1)); the host copies each changed rectangle with screen offset (0, 0)
// inside the area: CopyToScr(l, t, r - l + 1, b - t + 1, l, t). The display shows the
// screen turned back (DisplayTurn::CounterClockwise for the clockwise copy, Clockwise
// for the other), so the game appears upright and whole; a stylus point (x, y) on the
// screen lies in the same area as a portrait canvas (16 <= x < 224, 25 <= y < 305), and
// TAVStdCanvas::ScreenToCanvas(x - left, y - top, 0, 0, ...) gives the game's point.
#pragma once

#include "TAVExport.h"
#include "TAVScrDevice.h"

class TAV_API TAVScrAreaDevice : public TAVScrDevice {
public:
    // The width x height area at (left, top) of `screen`'s screen. The screen device is
    // not owned and must outlive this one.
    TAVScrAreaDevice(TAVScrDevice* screen, int left, int top, int width, int height);

    // Slot 2: the address of screen pixel (left, top), or null when the screen gives no
    // address or the area does not lie inside the screen.
    uint32_t LockAddress(void** address) override;
    // Slot 3: releases the screen.
    uint32_t ReleaseAddress(void* address) override;
    // Slot 4: the screen's description with the area's width and height. valid is 0 when
    // the screen's is, or when the area does not lie wholly inside the screen (a canvas
    // then chooses no copy routine, so nothing is ever written outside the screen).
    uint32_t GetScreenCaps(TAVSCREENCAPS* caps) override;

    TAVScrDevice* screen;
    int32_t left, top, width, height;

private:
    // The screen's description and whether the area lies inside it.
    bool Inside(TAVSCREENCAPS* screenCaps);
};
