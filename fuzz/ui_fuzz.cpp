// Drives a random tree of every kind of control with random key, stylus and tab input
// and random changes of state, drawing the whole tree on a small canvas after each step.
// Observers on random controls release the notifying control or one of its siblings from
// inside the notification, as an application page may. Beyond sanitizer reports it
// checks that drawing leaves the canvas's clip and font as they were and writes nothing
// into the canvas's row padding.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TAVButton.h"
#include "TAVFont.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"
#include "TAVScrollBar.h"
#include "TAVStaticText.h"
#include "TAVStdCanvas.h"
#include "TAVTextBtn.h"
#include "TAVTextListBox.h"
#include "TAVTextSelector.h"

namespace {

constexpr int kCanvasW = 37, kCanvasH = 29;  // odd width: every row has padding
constexpr uint8_t kGuard = 0xA5;

void Check(bool ok)
{
    if (!ok) std::abort();
}

// A font for codes 'A'..'A'+n-1 with glyphs of random sizes on a raw glyph image.
TAVSimpleFont* MakeFont(FuzzedDataProvider& in)
{
    const int n = in.ConsumeIntegralInRange(1, 6);
    TAVRef<TAVRowImage> img(TAVRowImage::Create());
    img->Reset(n * 8, 8, 8);
    img->FillRect(0, 0, n * 8 - 1, 7, in.ConsumeIntegralInRange(1, 255));
    TAVTArray<TAVFTSMChar> glyphs;
    glyphs.SetSize(n);
    for (int i = 0; i < n; ++i)
        glyphs[i] = {i * 8, 0, in.ConsumeIntegralInRange(0, 8), in.ConsumeIntegralInRange(0, 8)};
    TAVSimpleFont* font = TAVSimpleFont::Create();
    font->SetFontInfo('A', n, img.get(), glyphs);
    return font;
}

TAVRLEImage* MakeImage(FuzzedDataProvider& in)
{
    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    const int w = in.ConsumeIntegralInRange(1, 24), h = in.ConsumeIntegralInRange(1, 24);
    raw->Reset(w, h, 8);
    raw->FillRect(0, 0, w - 1, h - 1, in.ConsumeIntegralInRange(0, 255));
    TAVRLEImage* img = TAVRLEImage::Create();
    img->AssignFrom(raw.get(), 8, 0);
    return img;
}

TAVString MakeText(FuzzedDataProvider& in)
{
    TAVString s;
    const int n = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n; ++i) {
        const wchar c[2] = {wchar(in.ConsumeIntegralInRange('@', 'I')), 0};  // some have no glyph
        s += c;
    }
    return s;
}

struct Harness;

// Told of every notification of the controls it watches; may release the sender or one
// of the sender's siblings, taking it out of the tree first as an application does.
class Releaser : public TAVCtrlObserver {
public:
    explicit Releaser(Harness& h) : h_(h) {}
    int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) override;

private:
    Harness& h_;
};

struct Harness {
    explicit Harness(FuzzedDataProvider& in) : in(in), releaser(*this) {}

    FuzzedDataProvider& in;
    Releaser releaser;
    TAVRef<TAVStdCanvas> canvas;
    TAVRef<TAVFont> fonts[2];
    TAVRef<TAVRLEImage> images[3];
    std::vector<TAVControl*> live;  // every control linked into the tree

    bool IsLive(TAVControl* c) const { return std::find(live.begin(), live.end(), c) != live.end(); }
    TAVControl* Pick()
    {
        return live.empty() ? nullptr : live[in.ConsumeIntegralInRange<size_t>(0, live.size() - 1)];
    }
    TAVFont* Font() { return in.ConsumeBool() ? fonts[in.ConsumeBool()].get() : nullptr; }
    TAVRLEImage* Image() { return in.ConsumeIntegralInRange(0, 3) ? images[in.ConsumeIntegralInRange(0, 2)].get() : nullptr; }
    TAVPoint Point(int lo, int hi)
    {
        return {in.ConsumeIntegralInRange(lo, hi), in.ConsumeIntegralInRange(lo, hi)};
    }

    // The head of the top-level chain, where the application hands its input.
    TAVControl* Root() const
    {
        for (TAVControl* c : live)
            if (!c->parent && !c->prev) return c;
        return nullptr;
    }

    TAVControl* MakeControl(TAVControl* parent)
    {
        TAVCanvas* cv = in.ConsumeIntegralInRange(0, 7) ? canvas.get() : nullptr;
        const int id = in.ConsumeIntegralInRange(0, 4);
        const TAVPoint pos = Point(-8, 36), size = Point(0, 40);
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: {
            TAVDyncLabel* l = TAVDyncLabel::Create();
            l->parent = parent;
            l->canvas = cv;
            l->pos = pos;
            l->SetStateNum(in.ConsumeIntegralInRange(0, 3));
            for (int i = 0; i < l->stateNum; ++i) l->SetStateImage(i, Image());
            l->SetState(in.ConsumeIntegralInRange(-1, 3));
            return l;
        }
        case 1: {
            TAVRLEImage* normal = Image();
            if (!normal) normal = images[0].get();
            TAVButton* b = TAVButton::Create(parent, cv, pos, id, normal, Image(), Image(), Image());
            b->SetBtnKey(in.ConsumeIntegralInRange(0, 8));
            b->SetBtnStyle(TAVBTN_STYLE(in.ConsumeIntegralInRange(0, 2)));
            b->SetBtnState(TAVBTN_STATE(in.ConsumeIntegralInRange(0, 3)));
            return b;
        }
        case 2: {
            TAVStaticText* t = TAVStaticText::Create(parent, cv, id, pos, MakeText(in), Font());
            t->SetAlignType(in.ConsumeIntegral<uint8_t>());
            return t;
        }
        case 3: {
            TAVTextBtn* b = TAVTextBtn::Create(parent, cv, id, pos, MakeText(in), Font(), Font());
            b->SetSize(size);
            b->SetBtnKey(in.ConsumeIntegralInRange(0, 8));
            b->SetBtnStyle(TAVBTN_STYLE(in.ConsumeIntegralInRange(0, 2)));
            b->SetBtnState(TAVBTN_STATE(in.ConsumeIntegralInRange(0, 3)));
            b->SetAlignType(in.ConsumeIntegral<uint8_t>());
            return b;
        }
        case 4:
            return TAVScrollBar::Create(parent, cv, id, TAVSBARSTYLE(in.ConsumeBool()),
                                        in.ConsumeIntegralInRange(-5, 10), in.ConsumeIntegralInRange(-5, 10),
                                        pos, size, Image());
        case 5: {
            // Its bars are scroll bars already in the tree, when there are any.
            TAVScrollBar* bars[2] = {nullptr, nullptr};
            for (TAVControl* c : live)
                if (auto* bar = dynamic_cast<TAVScrollBar*>(c); bar && in.ConsumeBool())
                    bars[in.ConsumeBool()] = bar;
            TAVTextListBox* l = TAVTextListBox::Create(parent, cv, id, pos, size, bars[0], bars[1],
                                                       Font(), Font());
            l->SetSort(in.ConsumeBool());
            l->SetAlignType(in.ConsumeIntegral<uint8_t>());
            const int rows = in.ConsumeIntegralInRange(0, 8);
            for (int i = 0; i < rows; ++i) l->Add(MakeText(in), nullptr);
            l->SetItemIndex(in.ConsumeIntegralInRange(-1, 8));
            return l;
        }
        default: {
            TAVTextSelector* s = TAVTextSelector::Create(parent, cv, id, pos, size, Font(), Font(),
                                                         MakeText(in));
            const int values = in.ConsumeIntegralInRange(0, 4);
            for (int i = 0; i < values; ++i) s->AddValue(MakeText(in));
            s->SetItemIndex(in.ConsumeIntegralInRange(-1, 5));
            return s;
        }
        }
    }

    void BuildTree()
    {
        const int n = in.ConsumeIntegralInRange(1, 12);
        for (int i = 0; i < n; ++i) {
            TAVControl* anchor = Pick();
            const bool asChild = anchor && in.ConsumeBool();
            TAVControl* parent = anchor ? (asChild ? anchor : anchor->parent) : nullptr;
            TAVControl* c = MakeControl(parent);
            if (!anchor)
                ;  // the first control is the root
            else if (asChild)
                anchor->AddChild(c);
            else
                anchor->AddNext(c);
            c->tabStop = in.ConsumeBool();
            c->SetFocused(in.ConsumeIntegralInRange(0, 3) == 0);
            if (in.ConsumeBool()) c->AddObserver(&releaser);
            live.push_back(c);
        }
        for (TAVControl* c : live)
            if (in.ConsumeBool()) c->SetTabNextCtrl(Pick());
    }

    // The control and everything below it.
    static void Subtree(TAVControl* c, std::vector<TAVControl*>& out)
    {
        out.push_back(c);
        for (TAVControl* k = c->child; k; k = k->next) Subtree(k, out);
    }

    // Takes c and its subtree out of the tree and drops the tree's references, as an
    // application does: no tab link or list entry of the harness is left pointing at them.
    void ReleaseFromTree(TAVControl* c)
    {
        std::vector<TAVControl*> gone;
        Subtree(c, gone);
        for (TAVControl* g : gone) live.erase(std::find(live.begin(), live.end(), g));
        for (TAVControl* l : live)
            if (std::find(gone.begin(), gone.end(), l->tabNext) != gone.end()) l->tabNext = nullptr;
        // Controls that outlive the tree (a scroll bar its list still holds) must not lead
        // back into it.
        for (TAVControl* g : gone) g->tabNext = nullptr;
        c->Detach();
        c->ReleaseAllChild();
        c->Release();
    }

    void Draw()
    {
        TAVRect clip;
        canvas->GetClip(&clip);
        TAVFont* font = canvas->GetFont();
        if (TAVControl* root = Root()) root->Draw();
        TAVRect after;
        canvas->GetClip(&after);
        Check(after.left == clip.left && after.top == clip.top && after.right == clip.right &&
              after.bottom == clip.bottom);
        Check(canvas->GetFont() == font);
        for (int y = 0; y < kCanvasH; ++y) {
            const uint8_t* row = static_cast<uint8_t*>(canvas->LockData(0, y));
            for (int x = kCanvasW; x < canvas->pitch; ++x) Check(row[x] == kGuard);
        }
    }

    uint32_t Packed() { return TAVPackPoint(in.ConsumeIntegralInRange(-4, 44), in.ConsumeIntegralInRange(-4, 44)); }

    void Step()
    {
        TAVControl* root = Root();
        switch (in.ConsumeIntegralInRange(0, 11)) {
        case 0:
            if (root) root->HandleMsg(TAVMSG_KEYDOWN, in.ConsumeIntegralInRange(0, 9));
            break;
        case 1:
            if (root) root->HandleMsg(TAVMSG_KEYUP, in.ConsumeIntegralInRange(0, 9));
            break;
        case 2:
            if (root) root->HandleMsg(TAVMSG_PENDOWN, Packed());
            break;
        case 3:
            if (root) root->HandleMsg(TAVMSG_PENMOVE, Packed());
            break;
        case 4:
            if (root) root->HandleMsg(TAVMSG_PENUP, Packed());
            break;
        case 5:
            if (TAVControl* c = Pick()) c->ChangeTabStop();
            break;
        case 6:
            if (TAVControl* c = Pick()) c->SetFocused(in.ConsumeBool());
            break;
        case 7:
            if (TAVControl* c = Pick()) {
                c->SetVisible(in.ConsumeIntegralInRange(0, 3) != 0);
                c->SetEnabled(in.ConsumeIntegralInRange(0, 3) != 0);
            }
            break;
        case 8:
            if (auto* l = dynamic_cast<TAVTextListBox*>(Pick())) {
                if (in.ConsumeBool())
                    l->Add(MakeText(in), nullptr);
                else
                    l->Remove(in.ConsumeIntegralInRange(-1, 8));
            } else if (auto* b = dynamic_cast<TAVScrollBar*>(Pick())) {
                b->SetPosition(in.ConsumeIntegralInRange(-20, 20));
            }
            break;
        case 9:
            if (TAVControl* c = Pick()) c->SetPos(Point(-8, 36));
            break;
        case 10:
            if (TAVControl* c = Pick()) ReleaseFromTree(c);
            break;
        default:
            if (TAVControl* c = Pick()) c->RedrawNow();
            break;
        }
    }
};

int Releaser::HandleCtrlMsg(TAVControl* ctrl, uint32_t, uint32_t)
{
    if (!h_.IsLive(ctrl)) return 0;
    switch (h_.in.ConsumeIntegralInRange(0, 3)) {
    case 1:
        h_.ReleaseFromTree(ctrl);
        break;
    case 2:
        if (ctrl->next) h_.ReleaseFromTree(ctrl->next);
        break;
    case 3:
        if (ctrl->prev) h_.ReleaseFromTree(ctrl->prev);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Harness h(in);
    h.canvas.reset(TAVStdCanvas::Create());
    h.canvas->Reset(kCanvasW, kCanvasH, 8);
    for (int y = 0; y < kCanvasH; ++y) {
        auto* row = static_cast<uint8_t*>(h.canvas->LockData(0, y));
        for (int x = 0; x < h.canvas->pitch; ++x) row[x] = x < kCanvasW ? 0 : kGuard;
    }
    h.canvas->SetClip({0, 0, kCanvasW - 1, kCanvasH - 1});
    for (auto& f : h.fonts) f.reset(MakeFont(in));
    for (auto& i : h.images) i.reset(MakeImage(in));
    h.BuildTree();
    while (in.remaining_bytes() > 0) {
        h.Step();
        h.Draw();
    }
    if (TAVControl* root = h.Root()) root->ReleaseAll();
    return 0;
}
