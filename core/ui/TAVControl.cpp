#include "TAVControl.h"

#include "TAVRef.h"

TAVControl::TAVControl(TAVControl* parentCtrl)
    : canvas(parentCtrl ? parentCtrl->canvas : nullptr), parent(parentCtrl)
{
}

TAVControl::~TAVControl() = default;

void TAVControl::Free()
{
    observers.Clear();
}

void TAVControl::SetCanvas(TAVCanvas* c)
{
    // Walks the rest of the sibling chain through the virtual slot, so a control that
    // overrides SetCanvas still hears of it.
    canvas = c;
    if (next) next->SetCanvas(c);
}

void TAVControl::SetTabNextCtrl(TAVControl* ctrl)
{
    tabNext = ctrl;
}

int TAVControl::ChangeTabStop()
{
    if (!focused) {
        if (tabStop) {
            SetFocused(1);
            return 0;
        }
        if (!tabNext || tabWalk_) return -1;
        // A chain that comes back here without passing a tab stop has none to offer.
        tabWalk_ = true;
        const int r = tabNext->ChangeTabStop();
        tabWalk_ = false;
        return r;
    }
    if (!tabNext) return -1;
    SetFocused(0);
    if (tabNext->ChangeTabStop() == 0) return 0;
    SetFocused(1);
    return -1;
}

void TAVControl::SetSize(const TAVPoint& s)
{
    size = s;
}

void TAVControl::SetPos(const TAVPoint& p)
{
    pos = p;
}

void TAVControl::RedrawNow()
{
    if (parent) {
        parent->RedrawNow();
        return;
    }
    Draw();
}

void TAVControl::Draw()
{
    Paint();
    if (next) next->Draw();
    if (child) child->Draw();
}

void TAVControl::SetFocused(int f)
{
    focused = f;
}

void TAVControl::SetEnabled(int e)
{
    enabled = e;
}

void TAVControl::SetVisible(int v)
{
    visible = v;
}

int TAVControl::IsFocused()
{
    return focused;
}

int TAVControl::IsEnabled()
{
    return enabled;
}

int TAVControl::IsVisible()
{
    return visible;
}

int TAVControl::HandleMsg(uint32_t, uint32_t)
{
    return 0;
}

void TAVControl::AddNext(TAVControl* ctrl)
{
    if (!ctrl || ctrl == this) return;
    ctrl->prev = this;
    ctrl->next = next;
    if (next) next->prev = ctrl;
    next = ctrl;
}

void TAVControl::AddChild(TAVControl* ctrl)
{
    if (!ctrl) return;
    if (!child) {
        child = ctrl;
        return;
    }
    child->AddNext(ctrl);
}

void TAVControl::Remove()
{
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = nullptr;
    next = nullptr;
}

void TAVControl::Detach()
{
    if (parent && parent->child == this) parent->child = next;
    Remove();
    parent = nullptr;
}

void TAVControl::ReleaseAllChild()
{
    TAVControl* first = child;
    if (!first) return;
    // A released child that somebody else still holds no longer belongs here, so it
    // forgets this control as its parent.
    for (TAVControl* s = first->next; s;) {
        TAVControl* after = s->next;
        s->Remove();
        s->ReleaseAllChild();
        s->parent = nullptr;
        s->Release();
        s = after;
    }
    child = nullptr;
    first->ReleaseAllChild();
    first->parent = nullptr;
    first->Release();
}

void TAVControl::ReleaseAll()
{
    for (TAVControl* s = next; s;) {
        TAVControl* after = s->next;
        s->ReleaseAllChild();
        s->Remove();
        s->parent = nullptr;
        s->Release();
        s = after;
    }
    ReleaseAllChild();
    // With every following sibling gone, a first child leaves its parent childless.
    if (parent && parent->child == this) parent->child = nullptr;
    Remove();
    parent = nullptr;
    Release();
}

TAVPoint TAVControl::ClientToCanvas(const TAVPoint& p)
{
    // Wrapping arithmetic: positions are the caller's, and a sum past 32 bits must not be
    // undefined behaviour.
    uint32_t x = uint32_t(p.x), y = uint32_t(p.y);
    for (TAVControl* c = this; c; c = c->parent) {
        x += uint32_t(c->pos.x);
        y += uint32_t(c->pos.y);
    }
    return {int32_t(x), int32_t(y)};
}

int TAVControl::HitTest(uint32_t packedPoint)
{
    const TAVPoint o = ClientToCanvas({0, 0});
    const int64_t dx = int64_t(TAVPointX(packedPoint)) - o.x;
    const int64_t dy = int64_t(TAVPointY(packedPoint)) - o.y;
    return dx >= 0 && dx <= size.x && dy >= 0 && dy <= size.y;
}

void TAVControl::AddObserver(TAVCtrlObserver* obs)
{
    if (!obs) return;
    for (int i = 0; i < observers.GetCount(); ++i)
        if (observers[i] == obs) return;
    observers[observers.Grow(1)] = obs;
}

void TAVControl::RemoveObserver(TAVCtrlObserver* obs)
{
    for (int i = observers.GetCount() - 1; i >= 0; --i)
        if (observers[i] == obs) observers.Remove(i, 1);
}

void TAVControl::PostMessage(uint32_t msg, uint32_t param)
{
    if (parent) parent->HandleMsg(msg, param);
    // An observer may add or remove observers while it is told. After each call the
    // walk goes on from the observer's own slot when it is still there, otherwise from
    // the slot it left, so an observer removed during the round is never called.
    for (int i = 0; i < observers.GetCount();) {
        TAVCtrlObserver* obs = observers[i];
        obs->HandleCtrlMsg(this, msg, param);
        if (i < observers.GetCount() && observers[i] == obs) ++i;
    }
}

void TAVControl::CastMessage(uint32_t msg, uint32_t param)
{
    if (next) next->HandleMsg(msg, param);
    if (child) child->HandleMsg(msg, param);
}

int TAVControl::PassMsg(uint32_t msg, uint32_t param)
{
    if (child) {
        const int r = child->HandleMsg(msg, param);
        if (r) return r;
    }
    return next ? next->HandleMsg(msg, param) : 0;
}

void TAVControl::Notify(uint32_t param)
{
    const TAVRef<TAVControl> self = TAVRef<TAVControl>::Share(this);
    PostMessage(id, param);
}
