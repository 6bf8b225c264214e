// Lifetime, screen binding and copies, palette, colours, clipping, fonts and sub-image of
// the standard canvas. Points and lines: TAVStdCanvasDraw.cpp; text: TAVStdCanvasText.cpp.
#include "TAVStdCanvas.h"

#include <algorithm>

#include "CopyModes.h"
#include "PaletteLookup.h"
#include "TAVFont.h"
#include "TAVMem.h"
#include "TAVPalette.h"
#include "TAVPixelFormat.h"
#include "TAVScrDevice.h"

using namespace tavcanvas;

TAVStdCanvas::TAVStdCanvas() = default;
TAVStdCanvas::~TAVStdCanvas() = default;

TAVStdCanvas* TAVStdCanvas::Create()
{
    return new TAVStdCanvas();
}

void TAVStdCanvas::Free()
{
    TAVMem::Free(wordPalette);
    // Nulling the pointer keeps the SetScrDevice path, which frees wordPalette again before it
    // allocates a new table, from freeing this block a second time after Free.
    wordPalette = nullptr;
    if (subImage) subImage->Release();
    subImage = nullptr;
    if (font) font->Release();
    font = nullptr;
    // The raw image's own pixels and palette go last, after the members this class added.
    TAVRowImage::Free();
}

void TAVStdCanvas::Releasei()
{
    // The object is gone after this call, so no member may be touched once it returns.
    delete this;
}

int TAVStdCanvas::SetRotateMode(int mode)
{
    // Only stored here; ChooseCopyMode reads rotateMode on the next SetScrDevice, so a canvas
    // already bound keeps its old copy routine until it is bound again.
    rotateMode = mode;
    return rotateMode;
}

// ---- Screen binding and palette ----

void TAVStdCanvas::SetScrDevice(TAVScrDevice* device)
{
    scrDevice = device;
    // Zeroed caps leave valid false for a null device, so the early return keeps the previous
    // screen shape, copy mode and word palette even though scrDevice has already been replaced.
    TAVSCREENCAPS caps{};
    if (device) device->GetScreenCaps(&caps);
    if (!caps.valid) return;
    scrXPitch = caps.xPitch;
    scrYPitch = caps.yPitch;
    scrWidth = caps.width;
    scrHeight = caps.height;
    // The old table is dropped before the mode is chosen, so a screen that is not 12/15/16-bit
    // never keeps a table made for a previous one.
    TAVMem::Free(wordPalette);
    wordPalette = nullptr;
    copyMode = ChooseCopyMode(format, width, height, caps, rotateMode, copyMode);
    if (format == TAVFMT_INDEX8 && tavIsWordFormat(caps.bitsPerPixel)) {
        // If the allocation fails, FillWordPalette returns early and CopyToScr skips the
        // word-palette copy, because both test for a null table.
        wordPalette = static_cast<uint32_t*>(TAVMem::Alloc(256 * sizeof(uint32_t)));
        FillWordPalette(caps.bitsPerPixel);
    }
}

void TAVStdCanvas::SetPal(TAVPalette* pal)
{
    TAVImage::SetPal(pal);
    // Refills only when a table exists (an 8-bit canvas on a word screen) and a palette and device
    // are present; the depth is read again from the bound device.
    if (!wordPalette || !palette || !scrDevice) return;
    TAVSCREENCAPS caps{};
    scrDevice->GetScreenCaps(&caps);
    FillWordPalette(caps.bitsPerPixel);
}

void TAVStdCanvas::FillWordPalette(int bits)
{
    if (!wordPalette) return;
    // At most the table's 256 entries: a larger palette must not write past it, and the
    // entries no palette colour reaches are black rather than undefined.
    const int n = palette ? std::clamp(palette->numColors, 0, 256) : 0;
    for (int i = 0; i < n; ++i) wordPalette[i] = tavRgbToWord(palette->colors[i], bits);
    std::fill(wordPalette + n, wordPalette + 256, 0u);
}

// ---- Copy to the screen ----

void TAVStdCanvas::CopyToScr(int x, int y, int w, int h, int sx, int sy)
{
    // A source format of 0 means the current mode has no routine. This return comes before
    // LockAddress, so there is nothing to release.
    const int source = SourceFormat(copyMode);
    if (source == 0 || !scrDevice) return;
    void* base = nullptr;
    scrDevice->LockAddress(&base);
    CopySource from;
    CopyTarget to;
    const CanvasPixels canvas{pixels, pitch, width, height, bytesPerPixel};
    const ScreenShape screen{scrWidth, scrHeight, scrXPitch, scrYPitch};
    // PlanCopy fills from/to with the rectangle clipped to the canvas and the screen; the format
    // test catches a canvas that was Reset to another format after the mode was chosen.
    if (base && pixels && format == source &&
        PlanCopy(copyMode, {x, y, w, h, sx, sy}, canvas, screen, static_cast<uint8_t*>(base),
                 &from, &to)) {
        if (UsesWordPalette(copyMode)) {
            if (wordPalette) {
                // The lookup objects are made once and reused, but Prepare runs on every copy so
                // that palette changes made since the last copy are seen.
                if (!wordLookup_) wordLookup_ = std::make_unique<PaletteLookup<uint16_t>>();
                wordLookup_->Prepare(wordPalette);
                PlaceCopy<uint16_t>(from, to, *wordLookup_);
            }
        } else if (UsesPaletteColors(copyMode)) {
            // The palette's colour words as stored, read at copy time; indices the
            // palette does not reach give 0.
            uint32_t colors[256] = {};
            if (palette && palette->colors)
                std::copy_n(palette->colors, std::min(palette->numColors, 256), colors);
            if (!colorLookup_) colorLookup_ = std::make_unique<PaletteLookup<uint32_t>>();
            colorLookup_->Prepare(colors);
            PlaceCopy<uint32_t>(from, to, *colorLookup_);
        } else if (copyMode == COPY_INDEX) {
            PlaceCopy<uint8_t>(from, to, SameRows<uint8_t>());
        } else {
            PlaceCopy<uint32_t>(from, to, SameRows<uint32_t>());
        }
    }
    // Every lock is matched with a release, whether the copy ran, was clipped away or found no
    // address.
    scrDevice->ReleaseAddress(base);
}

TAVPoint TAVStdCanvas::ScreenToCanvas(int x, int y, int dx, int dy) const
{
    TAVPoint p;
    // Uses the same copyMode and screen shape as CopyToScr, so the point is mapped back through
    // the routine that actually drew it.
    ScreenToCanvasPoint(copyMode, {scrWidth, scrHeight, scrXPitch, scrYPitch}, x, y, dx, dy,
                        &p.x, &p.y);
    return p;
}

// ---- Colours ----

namespace {

// Native value of a colour word on a canvas; false for unsupported formats.
bool NativeColor(const TAVImage& img, uint32_t rgb, uint32_t* value)
{
    switch (img.format) {
    case TAVFMT_INDEX8:
        *value = img.palette ? uint32_t(img.palette->GetNearestIndex(rgb))
                             : uint32_t(tavGreyLevel(rgb));
        return true;
    case TAVFMT_RGB444:
    case TAVFMT_RGB555:
    case TAVFMT_RGB565: *value = tavRgbToWord(rgb, img.format); return true;
    case TAVFMT_RGB32: *value = rgb; return true;
    default: return false;
    }
}

}  // namespace

uint32_t TAVStdCanvas::SetPenColor(uint32_t rgb)
{
    uint32_t v;
    // An unsupported format returns 0 and leaves penColor unchanged.
    if (!NativeColor(*this, rgb, &v)) return 0;
    return penColor = v;
}

uint32_t TAVStdCanvas::SetFillColor(uint32_t rgb)
{
    uint32_t v;
    if (!NativeColor(*this, rgb, &v)) return 0;
    return fillColor = v;
}

uint32_t TAVStdCanvas::SetPenColorDrt(uint32_t value)
{
    // The Drt setters store the value with no conversion, so the caller must pass a value already
    // native to the canvas format.
    return penColor = value;
}

uint32_t TAVStdCanvas::SetFillColorDrt(uint32_t value)
{
    return fillColor = value;
}

// ---- Clipping ----

void TAVStdCanvas::GetClip(TAVRect* rect)
{
    *rect = {clipLeft, clipTop, clipRight, clipBottom};
}

namespace {

// 0 or below becomes 0, at or above `max` becomes `max`.
int32_t ClampSide(int32_t v, int32_t max)
{
    // With a width of 100 (max 99): -5 gives 0, 150 gives 99 and 42 stays 42.
    if (v <= 0) return 0;
    return v >= max ? max : v;
}

// One axis of SetClipIn: the current [lo, hi] narrowed by [a, b], never below one pixel.
void Narrow(int32_t& lo, int32_t& hi, int32_t a, int32_t b)
{
    // The range only shrinks. With lo=10 and hi=50, [20,40] gives [20,40], and [60,70] gives
    // [50,50] because both ends are held at hi. A b below the new lo collapses the range to that
    // single pixel.
    const int32_t newLo = a > lo ? std::min(a, hi) : lo;
    const int32_t newHi = b > newLo ? std::min(b, hi) : newLo;
    lo = newLo;
    hi = newHi;
}

}  // namespace

void TAVStdCanvas::SetClip(const TAVRect& rect)
{
    // Each side is clamped on its own to the canvas, so SetClip can widen the rectangle again,
    // unlike SetClipIn.
    clipLeft = ClampSide(rect.left, width - 1);
    clipRight = ClampSide(rect.right, width - 1);
    clipTop = ClampSide(rect.top, height - 1);
    clipBottom = ClampSide(rect.bottom, height - 1);
}

void TAVStdCanvas::SetClipIn(const TAVRect& rect)
{
    Narrow(clipLeft, clipRight, rect.left, rect.right);
    Narrow(clipTop, clipBottom, rect.top, rect.bottom);
}

void TAVStdCanvas::Clear()
{
    FillRect(clipLeft, clipTop, clipRight, clipBottom, fillColor);
}

// ---- Fonts and sub-image ----

int TAVStdCanvas::SetFont(TAVFont* f)
{
    // The reference count is raised before the old font is released, so setting the same font
    // again never drops it to zero in between.
    if (f) ++f->refCount;
    if (font) font->Release();
    font = f;
    return 0;
}

TAVFont* TAVStdCanvas::GetFont()
{
    return font;
}

int TAVStdCanvas::SetTextPad(const TAVPoint& pad)
{
    textPad = pad;
    return 0;
}

TAVImage* TAVStdCanvas::CreateSubImage(uint32_t id)
{
    // Only id 1 exists. The image is sized to the canvas at its first creation and is not remade
    // after the canvas changes size.
    if (id != 1) return nullptr;
    if (!subImage) {
        subImage = TAVRowImage::Create();
        subImage->Reset(width, height, TAVFMT_RGB32);
    }
    return subImage;
}

TAVImage* TAVStdCanvas::GetSubImage(uint32_t id)
{
    return id == 1 ? subImage : nullptr;
}
