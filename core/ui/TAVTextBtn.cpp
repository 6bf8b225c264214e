/*
 * Implements a text button. It holds two counted fonts and picks one by state when painting, and
 * it hands input to the shared press machine, with TextBtnRules supplying this button's settings.
 * HandleMsg turns the machine's result into one of three outcomes: a notification with parameter
 * 0, a consumed message, or a pass to the child and sibling chain. Create sets canvas, id,
 * position and text, then both fonts, and leaves the size for the owner to set.
 */
#include "TAVTextBtn.h"

#include "ButtonPress.h"
#include "ControlDrawing.h"
#include "TAVFont.h"

namespace {

// The text button's side of the press machine: the state only picks the font, and its
// key works in every state.
struct TextBtnRules {
    static constexpr bool keyNeedsUsableState = false;
    static constexpr bool penNeedsNoKey = false;
    // The machine reads and writes the button's state field only through these two accessors.
    static int State(const TAVTextBtn& b) { return b.state; }
    static void SetState(TAVTextBtn& b, int s) { b.state = s; }
};

}  // namespace

TAVTextBtn* TAVTextBtn::Create(TAVControl* parent, TAVCanvas* canvas, int id, const TAVPoint& pos,
                               const TAVString& text, TAVFont* normal, TAVFont* pressed)
{
    auto* b = new TAVTextBtn(parent);
    b->canvas = canvas;
    b->id = id;
    b->pos = pos;
    b->text = text;
    b->SetFont(0, normal);
    b->SetFont(1, pressed);
    return b;
}

TAVTextBtn::TAVTextBtn(TAVControl* parentCtrl) : TAVControl(parentCtrl)
{
    visible = 1;
    enabled = 1;
}

TAVTextBtn::~TAVTextBtn() = default;

void TAVTextBtn::SetFont(int which, TAVFont* font)
{
    // Any slot other than 0 and 1 is ignored, so fonts[which] is never indexed out of range.
    if (which != 0 && which != 1) return;
    // Taking the new reference before releasing the old one keeps a font passed twice from
    // reaching a zero count in between.
    if (font) ++font->refCount;
    if (fonts[which]) fonts[which]->Release();
    fonts[which] = font;
}

int TAVTextBtn::SetText(const TAVString& t)
{
    text = t;
    return 0;
}

int TAVTextBtn::SetBtnStyle(TAVBTN_STYLE s)
{
    style = s;
    return s;
}

int TAVTextBtn::SetBtnState(TAVBTN_STATE s)
{
    state = s;
    return s;
}

int TAVTextBtn::SetAlignType(int a)
{
    alignType = a;
    return a;
}

int TAVTextBtn::SetBtnKey(int key)
{
    btnKey = key;
    return key;
}

void TAVTextBtn::Free()
{
    // Setting each slot to null reuses SetFont's release logic and leaves both slots empty before
    // the base is freed.
    SetFont(0, nullptr);
    SetFont(1, nullptr);
    TAVControl::Free();
}

void TAVTextBtn::Releasei()
{
    delete this;
}

void TAVTextBtn::Paint()
{
    if (!visible) return;
    const bool pressed = state == TAVBTN_PRESSED || state == TAVBTN_STATE3;
    // The bool picks index 1 for the pressed states and 0 for every other state, including 2.
    tavui::PaintAlignedText(*this, fonts[pressed ? 1 : 0], text, alignType);
}

int TAVTextBtn::Update(int)
{
    return 0;
}

int TAVTextBtn::HandleMsg(uint32_t msg, uint32_t param)
{
    switch (tavui::RunPressMachine<TextBtnRules>(*this, msg, param)) {
    case tavui::PressResult::Notify:
        // Notify(0) posts the id with parameter 0; returning 1 keeps the message from reaching the
        // child and siblings.
        Notify(0);
        return 1;
    case tavui::PressResult::Consume:
        return 1;
    case tavui::PressResult::Pass:
        break;
    }
    // Reached only when the press machine passes, so keys and taps the button does not claim still
    // reach other controls.
    return PassMsg(msg, param);
}
