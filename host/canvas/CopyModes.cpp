/*
 * Chooses how an 8- or 32-bit canvas is copied to a screen and plans where each copy's pixels go.
 * ChooseCopyMode picks the mode from the canvas format, the screen depth and pixel pitch, and
 * whether the canvas dimensions are the screen's exchanged. The Uses and SourceFormat helpers
 * classify a mode. PlanCopy clips a request on both axes with ClipSpan, then builds a source walk
 * and a target start and steps for the mode's mapping. ScreenToCanvasPoint inverts that same
 * mapping.
 */
#include "CopyModes.h"

#include <algorithm>

#include "TAVPixelFormat.h"

namespace tavcanvas {

namespace {

bool IsWordScreen(int bits)
{
    return bits == 12 || bits == 15 || bits == 16;
}

bool Rotated(int32_t mode)
{
    return mode == COPY_COLOR_CW || mode == COPY_COLOR_CCW || mode == COPY_WORD_CW ||
           mode == COPY_WORD_CCW;
}

bool Clockwise(int32_t mode)
{
    return mode == COPY_COLOR_CW || mode == COPY_WORD_CW;
}

// Bytes of one screen pixel written by a mode.
int ScreenBytes(int32_t mode)
{
    switch (mode) {
    case COPY_INDEX: return 1;
    case COPY_WORD:
    case COPY_WORD_PITCHED:
    case COPY_WORD_CW:
    case COPY_WORD_CCW: return 2;
    default: return 4;
    }
}

// Narrows [start, start + n) of canvas offsets so that a + k stays in [0, limitA) and
// b + k in [0, limitB) for every offset k; moves a and b with the start.
void ClipSpan(int64_t& a, int64_t limitA, int64_t& b, int64_t limitB, int64_t& n)
{
    // Example: with a = -3, b = 5 and n = 10, skip = 3 gives a = 0, b = 8 and n = 7. With limitA
    // 100 and limitB 12, n becomes min(7, 100, 4) = 4. The result n can be zero or negative, which
    // callers must check.
    const int64_t skip = std::max<int64_t>({0, -a, -b});
    a += skip;
    b += skip;
    n -= skip;
    n = std::min({n, limitA - a, limitB - b});
}

}  // namespace

int32_t ChooseCopyMode(int format, int width, int height, const TAVSCREENCAPS& caps,
                       int rotateMode, int32_t current)
{
    const bool equal = width == caps.width && height == caps.height;
    // A canvas that exactly matches the screen is never exchanged, so a square canvas on an equal
    // square screen copies unturned.
    const bool exchanged = !equal && width == caps.height && height == caps.width;
    if (format == TAVFMT_INDEX8) {
        if (IsWordScreen(caps.bitsPerPixel)) {
            // Any pixel step other than 2 takes the pitched routine, which has no turned form.
            if (caps.xPitch != 2) return COPY_WORD_PITCHED;
            if (!exchanged) return COPY_WORD;
            if (rotateMode == 0) return COPY_WORD_CW;
            if (rotateMode == 1) return COPY_WORD_CCW;
            // A rotate mode other than 0 or 1 keeps the current mode on an exchanged screen.
            return current;
        }
        if (caps.bitsPerPixel == 32 && caps.xPitch == 4) {
            if (!exchanged) return COPY_COLOR;
            if (rotateMode == 0) return COPY_COLOR_CW;
            if (rotateMode == 1) return COPY_COLOR_CCW;
            return current;
        }
        if (caps.bitsPerPixel == 8 && caps.xPitch == 1) return COPY_INDEX;
        return current;
    }
    // A 32-bit canvas copies only to a 32-bit screen with pixel step 4, and never turned.
    if (format == TAVFMT_RGB32 && caps.bitsPerPixel == 32 && caps.xPitch == 4) return COPY_PIXEL32;
    return current;
}

bool UsesWordPalette(int32_t mode)
{
    return mode == COPY_WORD || mode == COPY_WORD_PITCHED || mode == COPY_WORD_CW ||
           mode == COPY_WORD_CCW;
}

bool UsesPaletteColors(int32_t mode)
{
    return mode == COPY_COLOR || mode == COPY_COLOR_CW || mode == COPY_COLOR_CCW;
}

int SourceFormat(int32_t mode)
{
    if (mode == COPY_PIXEL32) return TAVFMT_RGB32;
    if (UsesWordPalette(mode) || UsesPaletteColors(mode) || mode == COPY_INDEX) return TAVFMT_INDEX8;
    return 0;
}

bool PlanCopy(int32_t mode, const CopyRect& r, const CanvasPixels& canvas,
              const ScreenShape& screen, uint8_t* base, CopySource* source, CopyTarget* target)
{
    // Canvas column sx + i goes to screen position x + i along one screen axis and
    // canvas row sy + j to y + j along the other; the quarter turns exchange the axes.
    const bool rotated = Rotated(mode);
    // In the turned modes, canvas columns run along the screen's height. Clipping is done in
    // canvas axes, so the two screen limits swap.
    const int64_t limitX = rotated ? screen.height : screen.width;
    const int64_t limitY = rotated ? screen.width : screen.height;
    int64_t x = r.x, y = r.y, sx = r.sx, sy = r.sy, w = r.w, h = r.h;
    ClipSpan(x, limitX, sx, canvas.width, w);
    ClipSpan(y, limitY, sy, canvas.height, h);
    if (w <= 0 || h <= 0) return false;

    *source = {canvas.pixels + sy * canvas.pitch + sx * canvas.bytesPerPixel, canvas.pitch,
               canvas.bytesPerPixel, int(w), int(h)};
    const int64_t b = ScreenBytes(mode), p = screen.yPitch;
    if (mode == COPY_WORD_PITCHED) {
        *target = {base + x * screen.xPitch + y * p, screen.xPitch, p};
    } else if (!rotated) {
        *target = {base + y * p + x * b, b, p};
    } else if (Clockwise(mode)) {
        *target = {base + x * p + (screen.width - 1 - y) * b, p, -b};
    } else {
        *target = {base + (screen.height - 1 - x) * p + y * b, -p, b};
    }
    return true;
}

void ScreenToCanvasPoint(int32_t mode, const ScreenShape& screen, int32_t sx, int32_t sy,
                         int32_t dx, int32_t dy, int32_t* cx, int32_t* cy)
{
    int64_t x, y;
    // Each branch solves the forward mapping for the canvas point. For clockwise, screen sy = x +
    // i gives cx = sy - dx, and sx = width - 1 - (y + j) gives cy = width - 1 - sx - dy. The
    // arithmetic is done in int64 before narrowing.
    if (!Rotated(mode)) {
        x = int64_t(sx) - dx;
        y = int64_t(sy) - dy;
    } else if (Clockwise(mode)) {
        x = int64_t(sy) - dx;
        y = int64_t(screen.width) - 1 - sx - dy;
    } else {
        x = int64_t(screen.height) - 1 - sy - dx;
        y = int64_t(sx) - dy;
    }
    *cx = int32_t(x);
    *cy = int32_t(y);
}

}  // namespace tavcanvas
