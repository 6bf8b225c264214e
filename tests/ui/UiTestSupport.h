// Fixtures for the control tests: a canvas that records the text, clip and font calls
// controls make (and keeps real 8-bit pixels, so images blit onto it), fonts and solid
// sprites of known sizes, a probe control that logs what reaches it, and an observer
// that records notifications and can run an action from inside one.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TAVCanvas.h"
#include "TAVControl.h"
#include "TAVFont.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"

namespace uitest {

inline std::u16string U(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

struct TextCall {
    int x, y;
    std::u16string text;
    TAVFont* font;
    TAVRect clip;  // the clip rectangle in force
};

class RecordingCanvas : public TAVCanvas {
public:
    // An 8-bit canvas of w x h pixels, all index 0, clip on the whole canvas.
    static RecordingCanvas* Create(int w, int h)
    {
        auto* c = new RecordingCanvas();
        c->Reset(w, h, 8);
        c->TAVRowImage::FillRect(0, 0, w - 1, h - 1, 0);
        return c;
    }

    void Releasei() override { delete this; }
    void Free() override
    {
        SetFont(nullptr);
        TAVRowImage::Free();
    }

    void SetScrDevice(TAVScrDevice*) override {}
    void GetClip(TAVRect* r) override { *r = {clipLeft, clipTop, clipRight, clipBottom}; }
    void SetClip(const TAVRect& r) override
    {
        clipLeft = std::clamp(r.left, 0, width - 1);
        clipTop = std::clamp(r.top, 0, height - 1);
        clipRight = std::clamp(r.right, 0, width - 1);
        clipBottom = std::clamp(r.bottom, 0, height - 1);
    }
    void SetClipIn(const TAVRect& r) override
    {
        clipIns.push_back(r);
        clipLeft = std::max(clipLeft, r.left);
        clipTop = std::max(clipTop, r.top);
        clipRight = std::max(clipLeft, std::min(clipRight, r.right));
        clipBottom = std::max(clipTop, std::min(clipBottom, r.bottom));
    }
    void SetPenSize(int) override {}
    int GetPenSize() override { return 1; }
    int Plot(int, int) override { return 0; }
    void SetLinePattern(uint32_t) override {}
    uint32_t SetPenColor(uint32_t v) override { return v; }
    uint32_t SetFillColor(uint32_t v) override { return v; }
    uint32_t SetPenColorDrt(uint32_t v) override { return v; }
    uint32_t SetFillColorDrt(uint32_t v) override { return v; }
    void Clear() override {}
    void CopyToScr(int, int, int, int, int, int) override {}
    int SetFont(TAVFont* f) override
    {
        if (f) ++f->refCount;
        if (font) font->Release();
        font = f;
        return 0;
    }
    TAVFont* GetFont() override { return font; }
    // Records the call; the text itself is not drawn.
    int TextOut(int x, int y, const TAVString& text) override
    {
        if (!font) return -1;
        texts.push_back({x, y, std::u16string(text.c_str()), font,
                         {clipLeft, clipTop, clipRight, clipBottom}});
        return 0;
    }
    // Every character takes one cell of the font.
    int GetTextExtent(const TAVString& text, TAVPoint* size) override
    {
        if (!font) return -1;
        TAVFTCharactor cell{};
        font->GetChrInfo(TAVFont::CELL_CODE, &cell);
        *size = {cell.w * text.Length(), cell.h};
        return 0;
    }
    int SetTextPad(const TAVPoint&) override { return 0; }
    int FastLine(int, int, int, int, uint32_t) override { return 0; }
    int Line(int, int, int, int) override { return 0; }

    uint8_t Pixel(int x, int y) { return *static_cast<uint8_t*>(LockData(x, y)); }
    void ClearPixels() { TAVRowImage::FillRect(0, 0, width - 1, height - 1, 0); }
    TAVRect Clip() const { return {clipLeft, clipTop, clipRight, clipBottom}; }

    TAVFont* font = nullptr;
    std::vector<TextCall> texts;
    std::vector<TAVRect> clipIns;

private:
    RecordingCanvas() = default;
};

// A font whose cell is w x h (one glyph, for 'A').
inline TAVSimpleFont* MakeFont(int w, int h)
{
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    img->Reset(w, h, 8);
    img->FillRect(0, 0, w - 1, h - 1, 1);
    TAVTArray<TAVFTSMChar> glyphs;
    glyphs.SetSize(1);
    glyphs[0] = TAVFTSMChar{0, 0, w, h};
    TAVSimpleFont* font = TAVSimpleFont::Create();
    font->SetFontInfo('A', 1, img.get(), glyphs);
    return font;
}

// A w x h sprite of colour index `index` (non-zero) everywhere.
inline TAVRLEImage* SolidImage(int w, int h, uint8_t index)
{
    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    raw->Reset(w, h, 8);
    raw->FillRect(0, 0, w - 1, h - 1, index);
    TAVRLEImage* img = TAVRLEImage::Create();
    img->AssignFrom(raw.get(), 8, 0);
    return img;
}

// A control that logs its paints, messages and release into a shared journal. It
// consumes the messages it is told to and otherwise passes them on.
class Probe : public TAVControl {
public:
    static Probe* Create(std::string name, std::vector<std::string>* journal)
    {
        return new Probe(std::move(name), journal);
    }
    void Releasei() override
    {
        journal_->push_back("release " + name_);
        delete this;
    }
    void Paint() override
    {
        if (visible) journal_->push_back("paint " + name_);
    }
    int Update(int) override { return 0; }
    int HandleMsg(uint32_t msg, uint32_t param) override
    {
        journal_->push_back("msg " + name_);
        if (msg == consumes) return 1;
        return PassMsg(msg, param);
    }
    using TAVControl::Notify;

    uint32_t consumes = 0;

private:
    Probe(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal)
    {
        visible = 1;
        enabled = 1;
    }
    std::string name_;
    std::vector<std::string>* journal_;
};

struct Notification {
    TAVControl* ctrl;
    uint32_t msg, param;
};

// Records every notification; `action` (when set) runs inside each one.
class Recorder : public TAVCtrlObserver {
public:
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override
    {
        heard.push_back({ctrl, msg, param});
        if (action) action(ctrl);
        return 0;
    }
    std::vector<Notification> heard;
    std::function<void(TAVControl*)> action;
};

}  // namespace uitest
