// Drives the canvas's drawing with arbitrary input: text (any UTF-16 units) through fonts
// with arbitrary glyph records on raw or run-length glyph images, horizontal or vertical,
// with any position and pad; text extents; lines with any end points, pen sizes and
// patterns; points; and copies of any rectangle to a small screen. Beyond sanitizer
// reports it checks that nothing is written outside the clip rectangle (the row padding
// of the canvas included) or outside the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PaletteLookup.h"
#include "TAVFont.h"
#include "TAVPalette.h"
#include "TAVRLEImage.h"
#include "TAVScrDevice.h"
#include "TAVStdCanvas.h"

namespace {

constexpr uint8_t kGuard = 0xA5;

// A 16 x 12 screen of 16-bit pixels, row by row, inside guard bytes (a 12 x 16 canvas is
// copied with a quarter turn).
class GuardedScreen : public TAVScrDevice {
public:
    GuardedScreen() : memory_(kMargin * 2 + 16 * 12 * 2, kGuard) {}
    uint32_t LockAddress(void** address) override
    {
        *address = memory_.data() + kMargin;
        return 0;
    }
    uint32_t ReleaseAddress(void*) override { return 0; }
    uint32_t GetScreenCaps(TAVSCREENCAPS* caps) override
    {
        *caps = TAVSCREENCAPS{};
        caps->width = 16;
        caps->height = 12;
        caps->bitsPerPixel = 16;
        caps->bytesPerPixel = 2;
        caps->valid = 1;
        caps->xPitch = 2;
        caps->yPitch = 32;
        return 0;
    }
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < kMargin; ++i)
            if (memory_[i] != kGuard || memory_[memory_.size() - 1 - i] != kGuard) return false;
        return true;
    }

private:
    static constexpr size_t kMargin = 256;
    std::vector<uint8_t> memory_;
};

// A font of up to 8 glyphs with arbitrary records on a small glyph image.
TAVSimpleFont* MakeFont(FuzzedDataProvider& in)
{
    const bool vertical = in.ConsumeBool();
    const int w = in.ConsumeIntegralInRange(1, 24), h = in.ConsumeIntegralInRange(1, 24);
    TAVRowImage* raw = TAVRowImage::Create();
    raw->Reset(vertical ? std::min(w, h) : std::max(w, h), vertical ? std::max(w, h) + 1 : std::min(w, h), 8);
    for (int y = 0; y < raw->height; ++y)
        for (int x = 0; x < raw->width; ++x)
            *static_cast<uint8_t*>(raw->LockData(x, y)) = in.ConsumeIntegral<uint8_t>();
    TAVImage* image = raw;
    if (in.ConsumeBool()) {
        TAVRLEImage* rle = TAVRLEImage::Create();
        rle->AssignFrom(raw, 8, 0x000000);
        raw->Release();
        image = rle;
    }
    TAVTArray<TAVFTSMChar> glyphs;
    const int n = in.ConsumeIntegralInRange(0, 8);
    glyphs.SetSize(n);
    for (int i = 0; i < n; ++i)
        glyphs[i] = TAVFTSMChar{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                                in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
    TAVSimpleFont* font = TAVSimpleFont::Create();
    font->SetFontInfo(in.ConsumeIntegralInRange(-2, 200), n, image, glyphs);
    image->Release();
    return font;
}

std::u16string MakeText(FuzzedDataProvider& in)
{
    std::u16string text;
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t i = 0; i < n; ++i) {
        // Mostly tabs, line feeds and the font's first codes, sometimes anything.
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: text.push_back(in.ConsumeBool() ? u'\t' : u'\n'); break;
        case 1: text.push_back(char16_t(in.ConsumeIntegralInRange(0, 210))); break;
        default: text.push_back(in.ConsumeIntegral<char16_t>()); break;
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int level = in.ConsumeIntegralInRange(0, tavplat::SIMD_LEVEL_COUNT - 1);
    tavplat::SetSimdCap(tavplat::SimdLevel(level));
    TAVStdCanvas* canvas = TAVStdCanvas::Create();
    const int width = in.ConsumeIntegralInRange(1, 19), height = in.ConsumeIntegralInRange(1, 17);
    canvas->Reset(width, height, 8);
    std::memset(canvas->pixels, kGuard, size_t(canvas->pitch) * size_t(height));
    canvas->SetClip({in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                     in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()});
    TAVRect clip;
    canvas->GetClip(&clip);
    canvas->SetPenColorDrt(1);
    TAVPalette* pal = TAVPalette::Create();
    pal->Realloc(in.ConsumeIntegralInRange(0, 300));
    for (int i = 0; i < pal->numColors; ++i) pal->colors[i] = in.ConsumeIntegral<uint32_t>();
    canvas->SetPal(pal);
    pal->Release();
    GuardedScreen screen;
    canvas->SetRotateMode(in.ConsumeIntegralInRange(0, 1));
    canvas->SetScrDevice(&screen);

    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            TAVSimpleFont* font = MakeFont(in);
            canvas->SetFont(font);
            font->Release();
            break;
        }
        case 1:
            canvas->SetTextPad({in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()});
            break;
        case 2: {
            const std::u16string text = MakeText(in);
            const int x = in.ConsumeIntegral<int32_t>(), y = in.ConsumeIntegral<int32_t>();
            canvas->TextOut(x, y, text.c_str());
            TAVPoint size;
            canvas->GetTextExtent(text.c_str(), &size);
            break;
        }
        case 3: {
            canvas->SetPenSize(in.ConsumeIntegral<int32_t>());
            canvas->SetLinePattern(in.ConsumeIntegral<uint32_t>());
            const int x1 = in.ConsumeIntegral<int32_t>(), y1 = in.ConsumeIntegral<int32_t>();
            const int x2 = in.ConsumeIntegral<int32_t>(), y2 = in.ConsumeIntegral<int32_t>();
            canvas->Line(x1, y1, x2, y2);
            break;
        }
        case 4: {
            const int x = in.ConsumeIntegral<int32_t>(), y = in.ConsumeIntegral<int32_t>();
            canvas->Plot(x, y);
            break;
        }
        default: {
            int r[6];
            for (int& v : r) v = in.ConsumeIntegral<int32_t>();
            canvas->CopyToScr(r[0], r[1], r[2], r[3], r[4], r[5]);
            break;
        }
        }
    }

    // Nothing outside the clip rectangle may have changed, the row padding included.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < canvas->pitch; ++x) {
            const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
            if (!inside && canvas->pixels[size_t(y) * size_t(canvas->pitch) + size_t(x)] != kGuard) std::abort();
        }
    if (!screen.GuardsIntact()) std::abort();
    canvas->Release();
    return 0;
}
