/*
 * Builds picture buttons on top of the state-image label. HandleMsg sends their input through the
 * shared press machine, and ButtonRules tells that machine how to read and write this class's
 * state. Create fills all four image slots, using fallbacks where images are missing, then selects
 * normal, which gives the button its size. HandleMsg turns the machine's verdict into a
 * notification, a consumed message or a pass down the tree.
 */
#include "TAVButton.h"

#include "ButtonPress.h"
#include "TAVRLEImage.h"

namespace {

// The picture button's side of the press machine: states go through SetBtnState, so
// they change the image and the size, and the key and stylus leave a disabled button
// alone.
struct ButtonRules {
    static constexpr bool keyNeedsUsableState = true;
    static constexpr bool penNeedsNoKey = true;
    static int State(const TAVButton& b) { return b.state; }
    // Routing through SetBtnState means a pressed button cannot be switched straight to disabled;
    // the refusal's -1 is dropped here.
    static void SetState(TAVButton& b, int s) { b.SetBtnState(TAVBTN_STATE(s)); }
};

}  // namespace

TAVButton* TAVButton::Create(TAVControl* parent, TAVCanvas* canvas, const TAVPoint& pos, int id,
                             TAVRLEImage* normal, TAVRLEImage* pressed, TAVRLEImage* disabled,
                             TAVRLEImage* state3)
{
    if (!normal) return nullptr;
    auto* b = new TAVButton(parent);
    b->canvas = canvas;
    b->pos = pos;
    b->id = id;
    // With pressed null, both the pressed and the fourth state show normal.
    TAVRLEImage* shownPressed = pressed ? pressed : normal;
    // The slots must exist first, because SetStateImage ignores an index at or past stateNum.
    b->SetStateNum(4);
    b->SetStateImage(TAVBTN_NORMAL, normal);
    b->SetStateImage(TAVBTN_PRESSED, shownPressed);
    b->SetStateImage(TAVBTN_DISABLED, disabled ? disabled : normal);
    b->SetStateImage(TAVBTN_STATE3, state3 ? state3 : shownPressed);
    // SetState copies normal's width and height into size.
    b->SetState(TAVBTN_NORMAL);
    return b;
}

TAVButton::TAVButton(TAVControl* parentCtrl) : TAVDyncLabel(parentCtrl) {}

TAVButton::~TAVButton() = default;

int TAVButton::SetBtnStyle(TAVBTN_STYLE s)
{
    style = s;
    return 0;
}

int TAVButton::SetBtnState(TAVBTN_STATE s)
{
    if (state == TAVBTN_PRESSED && s == TAVBTN_DISABLED) return -1;
    SetState(s);
    return 0;
}

int TAVButton::SetBtnKey(int key)
{
    btnKey = key;
    return key;
}

void TAVButton::Releasei()
{
    delete this;
}

int TAVButton::HandleMsg(uint32_t msg, uint32_t param)
{
    switch (tavui::RunPressMachine<ButtonRules>(*this, msg, param)) {
    case tavui::PressResult::Notify:
        // Notify may release this button, so nothing of it is touched after the call.
        Notify(0);
        return 1;
    case tavui::PressResult::Consume:
        return 1;
    case tavui::PressResult::Pass:
        break;
    }
    // An unclaimed message goes to the child, then to the next sibling.
    return PassMsg(msg, param);
}
