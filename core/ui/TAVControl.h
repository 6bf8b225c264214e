// TAVControl: the base of every control. It keeps the control tree (parent, first child,
// doubly linked siblings), the position relative to the parent, the canvas the control
// draws on, the visible/enabled/focused/tab-stop flags, a chain of tab stops and the
// observers told about the control's notifications, and walks the tree to draw it.
// TAVCtrlObserver: the one-operation interface through which another control or an
// application page hears those notifications.
//
// Messages are the (message, parameter) pairs of TAVMsgCodes.h. A control's HandleMsg
// looks at a message first; when it consumes it, it returns non-zero at once, otherwise it
// passes the message to its child and then to its next sibling, so unconsumed input
// travels through the whole tree, children before later siblings.
//
// Virtual slot order and field order are part of the module contract: the launcher and
// games derive their own controls from this class.
#pragma once

#include "TAVArray.h"
#include "TAVExport.h"
#include "TAVGeometry.h"
#include "TAVMsgCodes.h"

class TAVCanvas;
class TAVControl;

class TAV_API TAVCtrlObserver {
public:
    // Hears notification `msg` (the sender's id) with a class-specific parameter.
    virtual int HandleCtrlMsg(TAVControl* ctrl, uint32_t msg, uint32_t param) = 0;

protected:
    ~TAVCtrlObserver() = default;
};

class TAV_API TAVControl {
public:
    TAVControl(const TAVControl&) = delete;
    TAVControl& operator=(const TAVControl&) = delete;

    // Slot 0: empties the observer array.
    virtual void Free();
    // Slot 1: destroys and deletes the object.
    virtual void Releasei() = 0;
    // Slot 2: stores the canvas, then passes it to `next`, so the rest of the sibling
    // chain follows; children keep theirs.
    virtual void SetCanvas(TAVCanvas* canvas);
    // Slot 3.
    virtual void SetTabNextCtrl(TAVControl* ctrl);
    // Slot 4: moves the focus along the tab chain. 0 when a control took the focus, -1
    // when none could (the focus then stays where it was).
    virtual int ChangeTabStop();
    // Slots 5, 6.
    virtual void SetSize(const TAVPoint& size);
    virtual void SetPos(const TAVPoint& pos);
    // Slot 7: repaints the whole tree from its topmost ancestor.
    virtual void RedrawNow();
    // Slot 8: Paint on this control, then Draw on `next`, then Draw on `child`.
    virtual void Draw();
    // Slots 9-14.
    virtual void SetFocused(int focused);
    virtual void SetEnabled(int enabled);
    virtual void SetVisible(int visible);
    virtual int IsFocused();
    virtual int IsEnabled();
    virtual int IsVisible();
    // Slot 15: draws this control alone (nothing while it is not visible).
    virtual void Paint() = 0;
    // Slot 16: every control of the engine returns 0.
    virtual int Update(int) = 0;
    // Slot 17: returns 0 and passes nothing on.
    virtual int HandleMsg(uint32_t msg, uint32_t param);

    // Drops a reference; at zero or below frees and destroys the control.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    // Inserts ctrl directly after this control in its sibling chain.
    void AddNext(TAVControl* ctrl);
    // Makes ctrl the first child when there is none; otherwise inserts it after the
    // first child, so a new child becomes the second in the list.
    void AddChild(TAVControl* ctrl);
    // Unlinks this control from its sibling chain, joining its neighbours. The parent
    // and the parent's `child` are left as they are (see Detach).
    void Remove();
    // Remove, and also moves the parent's `child` on to the next sibling when it points
    // at this control, and forgets the parent: takes the control out of its tree without
    // leaving a pointer to it behind there.
    void Detach();
    // Releases the whole subtree below this control; `child` becomes null.
    void ReleaseAllChild();
    // Releases this control, its following siblings and all their subtrees.
    void ReleaseAll();

    TAVCanvas* GetCanvas() { return canvas; }
    // p plus the position of this control and of every ancestor.
    TAVPoint ClientToCanvas(const TAVPoint& p);
    // Non-zero when the packed stylus point lies in this control's rectangle on the
    // canvas, both far edges included ([x, x + width] x [y, y + height]).
    int HitTest(uint32_t packedPoint);

    // Appends obs unless it is already there; null is refused.
    void AddObserver(TAVCtrlObserver* obs);
    // Removes every occurrence of obs.
    void RemoveObserver(TAVCtrlObserver* obs);
    // HandleMsg(msg, param) on the parent, when there is one, then HandleCtrlMsg on every
    // observer in the order they were added. An observer removed by an earlier one during
    // the round is not called.
    void PostMessage(uint32_t msg, uint32_t param);
    // HandleMsg(msg, param) on `next`, then on `child`.
    void CastMessage(uint32_t msg, uint32_t param);

    int32_t refCount = 1;
    int32_t reserved[2] = {0, 0};
    TAVTArray<TAVCtrlObserver*> observers;  // no duplicates, insertion order
    int32_t id = 0;                         // notification code this control posts
    TAVControl* child = nullptr;            // first child
    TAVCanvas* canvas = nullptr;            // not owned
    TAVControl* next = nullptr;
    TAVControl* prev = nullptr;
    TAVControl* parent = nullptr;
    TAVControl* tabNext = nullptr;
    TAVPoint pos = {0, 0};   // relative to the parent (to the canvas for a root)
    TAVPoint size = {0, 0};  // width and height in pixels
    int32_t tabStop = 0;
    int32_t visible = 0;
    int32_t enabled = 0;
    int32_t focused = 0;

protected:
    TAVControl() = default;
    // Records the parent and takes its canvas; does not link into the parent's children.
    explicit TAVControl(TAVControl* parent);
    // Declared after the slots above so they keep their positions; only Releasei()
    // deletes a control.
    virtual ~TAVControl();

    // Passes an unconsumed message on: to `child`, then, unless the child's subtree
    // consumed it, to `next`. Returns the consumer's result, or 0.
    int PassMsg(uint32_t msg, uint32_t param);
    // Posts this control's notification PostMessage(id, param) while holding a reference
    // on itself, so an observer may release the control from inside the notification.
    // The control may be gone when this returns: callers touch nothing of it afterwards.
    void Notify(uint32_t param);

private:
    // Set while ChangeTabStop walks on from this control, so a tab chain that loops back
    // without a tab stop ends instead of recursing forever.
    bool tabWalk_ = false;
};
