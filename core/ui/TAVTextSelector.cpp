/*
 * Extends the static text with owned value strings, two counted style fonts and the shown index
 * kept in state. Paint builds "title   value" and measures it in the style font that matches the
 * focus. It then makes that extent the control's size and draws the text clipped to it. HandleMsg
 * steps state forward or back with wraparound and then still passes the message on, except for key
 * B, which moves the focus and is consumed.
 */
#include "TAVTextSelector.h"

#include "ControlDrawing.h"
#include "TAVCanvas.h"
#include "TAVFont.h"

TAVTextSelector* TAVTextSelector::Create(TAVControl* parent, TAVCanvas* canvas, int id,
                                         const TAVPoint& pos, const TAVPoint& size,
                                         TAVFont* normal, TAVFont* focus, const TAVString& title)
{
    auto* sel = new TAVTextSelector(parent);
    sel->canvas = canvas;
    sel->id = id;
    sel->pos = pos;
    sel->text = title;
    // The base SetFont is named explicitly. With canvas and title already set, it grows the size
    // to the title, but the size assigned just after replaces that.
    sel->TAVStaticText::SetFont(normal);
    sel->tabStop = 1;
    sel->size = size;
    sel->SetStyleFont(0, normal);
    sel->SetStyleFont(1, focus);
    return sel;
}

TAVTextSelector::TAVTextSelector(TAVControl* parentCtrl) : TAVStaticText(parentCtrl) {}

TAVTextSelector::~TAVTextSelector() = default;

int TAVTextSelector::SetStyleFont(int which, TAVFont* font)
{
    if (which != 0 && which != 1) return -1;
    if (font) ++font->refCount;
    if (styleFonts[which]) styleFonts[which]->Release();
    styleFonts[which] = font;
    return 0;
}

TAVFont* TAVTextSelector::GetStyleFont(int which) const
{
    return which == 0 || which == 1 ? styleFonts[which] : nullptr;
}

int TAVTextSelector::SetItemIndex(int index)
{
    // No range check is made; for an index outside the values, Paint shows the title alone.
    state = index;
    return 0;
}

int TAVTextSelector::AddValue(const TAVString& value)
{
    // Grow returns the index of the new uninitialised slot, which is filled at once with an owned
    // copy.
    const int at = values.Grow(1);
    values[at] = TAVString::Create(value);
    return at;
}

void TAVTextSelector::ClearValues()
{
    // Each string is released before the pointers are dropped, since clearing the array frees only
    // the pointer block.
    for (int i = 0; i < values.GetCount(); ++i) values[i]->Release();
    values.Clear();
    state = 0;
}

int TAVTextSelector::GetValue(int index, TAVString& out) const
{
    if (index < 0 || index >= values.GetCount()) {
        out = TAVString();
        return -1;
    }
    out = *values[index];
    return 0;
}

void TAVTextSelector::Free()
{
    ClearValues();
    SetStyleFont(0, nullptr);
    SetStyleFont(1, nullptr);
    TAVStaticText::Free();
}

void TAVTextSelector::Releasei()
{
    delete this;
}

void TAVTextSelector::Paint()
{
    if (!visible || !canvas) return;
    TAVString shown = text + u"   ";
    // Three spaces separate the title from the value.
    if (state >= 0 && state < values.GetCount()) shown += *values[state];
    const tavui::SavedCanvasState saved(canvas);
    canvas->SetFont(styleFonts[focused ? 1 : 0]);
    TAVPoint extent{0, 0};
    // If measuring fails, nothing is drawn and the size stays as it was.
    if (canvas->GetTextExtent(shown, &extent) != 0) return;
    // Paint resizes the control on every call, so the size given to Create lasts only until the
    // first successful measure.
    size = extent;
    if (size.x <= 0 || size.y <= 0) return;
    const TAVPoint o = ClientToCanvas({0, 0});
    canvas->SetClipIn(tavui::CanvasRect(o, size));
    const TAVPoint at = tavui::AlignOffset(alignType, size, extent);
    canvas->TextOut(o.x + at.x, o.y + at.y, shown);
}

int TAVTextSelector::Update(int)
{
    return 0;
}

int TAVTextSelector::HandleMsg(uint32_t msg, uint32_t param)
{
    if (msg == TAVMSG_KEYDOWN && focused && enabled) {
        const int count = values.GetCount();
        switch (param) {
        case TAVKEY_B:
            ChangeTabStop();
            return 1;
        case TAVKEY_LEFT:
            // A shown index outside the values (SetItemIndex does not check) steps back
            // onto the last value.
            if (count > 0) state = state > 0 && state < count ? state - 1 : count - 1;
            break;
        case TAVKEY_A:
        case TAVKEY_RIGHT:
            // Example with 3 values: state steps 0, 1, 2 and then wraps to 0; from -1 or 5 it goes
            // to 0.
            if (count > 0) state = state >= 0 && state < count - 1 ? state + 1 : 0;
            break;
        default:
            break;
        }
    }
    // With no values the keys leave state as it is; either way, the message then goes on to the
    // child and siblings.
    return PassMsg(msg, param);
}
