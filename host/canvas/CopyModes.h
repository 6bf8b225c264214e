// The canvas's copy routines: which one a canvas gets on a screen, and where each puts
// the pixels of a rectangle.
//
// | mode | canvas | screen bits | screen xPitch | canvas size against screen | pixel written      |
// |  1   |   8    | 12, 15, 16  |      2        | equal, or neither          | word palette value |
// |  2   |   8    |     32      |      4        | equal, or neither          | palette colour     |
// |  3   |   8    |      8      |      1        | any                        | the index          |
// |  4   |   8    | 12, 15, 16  |    not 2      | any                        | word palette value |
// | 10   |  32    |     32      |      4        | any                        | the pixel          |
// | 11   |   8    |     32      |      4        | exchanged, rotate mode 0   | palette colour     |
// | 12   |   8    |     32      |      4        | exchanged, rotate mode 1   | palette colour     |
// | 13   |   8    | 12, 15, 16  |      2        | exchanged, rotate mode 0   | word palette value |
// | 14   |   8    | 12, 15, 16  |      2        | exchanged, rotate mode 1   | word palette value |
//
// A canvas is exchanged against a screen when its width is the screen's height and its
// height the screen's width (and it is not also equal). Canvas pixel (sx + i, sy + j)
// of a copy to screen position (x, y) lands on screen pixel:
//   modes 1, 2, 3, 4, 10: (x + i, y + j), mode 4 addressed through both device pitches;
//   modes 11, 13 (quarter turn clockwise): (screenWidth - 1 - (y + j), x + i);
//   modes 12, 14 (quarter turn counter-clockwise): (y + j, screenHeight - 1 - (x + i)).
// In the turned routines the step to the next screen column is the screen's pixel step.
//
// Every routine converts many pixels per step at any alignment: mode 1 reads four or
// eight indices at a time and writes pixels from pair and single lookups (64 at a time
// with the AVX-512 kernels), whether or not the first addresses are multiples of 4.
#pragma once

#include <cstdint>

#include "ScreenCopy.h"
#include "TAVScrDevice.h"

namespace tavcanvas {

enum : int32_t {
    COPY_NONE = 0,
    COPY_WORD = 1,
    COPY_COLOR = 2,
    COPY_INDEX = 3,
    COPY_WORD_PITCHED = 4,
    COPY_PIXEL32 = 10,
    COPY_COLOR_CW = 11,
    COPY_COLOR_CCW = 12,
    COPY_WORD_CW = 13,
    COPY_WORD_CCW = 14,
};

// The mode for a canvas of `format`, width x height on the described screen with the
// given rotate mode; `current` when no row of the table fits.
int32_t ChooseCopyMode(int format, int width, int height, const TAVSCREENCAPS& caps,
                       int rotateMode, int32_t current);

// Modes whose pixels come from the word palette (8-bit canvas, 12/15/16-bit screen).
bool UsesWordPalette(int32_t mode);
// Modes whose pixels come from the palette's colour words.
bool UsesPaletteColors(int32_t mode);
// Pixel format of the canvases a mode copies from (8 or 32); 0 for modes that copy
// nothing.
int SourceFormat(int32_t mode);

// The screen as the canvas recorded it when binding.
struct ScreenShape {
    int32_t width, height, xPitch, yPitch;
};

// The canvas's pixels.
struct CanvasPixels {
    const uint8_t* pixels;
    int64_t pitch;
    int32_t width, height, bytesPerPixel;
};

// A CopyToScr request: w x h canvas pixels at (sx, sy) to screen position (x, y).
struct CopyRect {
    int32_t x, y, w, h, sx, sy;
};

// Clips the request to the canvas and, after the mode's mapping, to the screen, and
// works out where its pixels go from `base` (screen pixel (0, 0)). False when nothing is
// left to copy.
bool PlanCopy(int32_t mode, const CopyRect& r, const CanvasPixels& canvas,
              const ScreenShape& screen, uint8_t* base, CopySource* source, CopyTarget* target);

// The canvas point shown on screen pixel (sx, sy) by copies made with screen offset
// (dx, dy) (CopyToScr(cx + dx, cy + dy, ..., cx, cy)): the inverse of the mode's mapping.
void ScreenToCanvasPoint(int32_t mode, const ScreenShape& screen, int32_t sx, int32_t sy,
                         int32_t dx, int32_t dy, int32_t* cx, int32_t* cy);

}  // namespace tavcanvas
