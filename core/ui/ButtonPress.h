// The press and release machine both buttons share (TAVButton and TAVTextBtn). A button
// is pressed by its hardware key or by the stylus; it notifies on the press (style 1) or
// on the release (any other style). A stylus press that is dragged off the button shows
// it released and does not notify when lifted there; dragged back, it shows it pressed
// again. Internal to the engine.
#pragma once

#include "TAVCtrlTypes.h"
#include "TAVMsgCodes.h"

namespace tavui {

enum class PressResult {
    Pass,     // not for this button: pass the message on
    Consume,  // handled, nothing to tell
    Notify,   // handled, and the button's notification is due
};

// Btn has the fields keyPressed, btnKey, penCaptured, style, visible and enabled and
// HitTest(packed point). Rules supplies how the button reads and changes its state and
// where the two buttons differ:
//   static int State(const Btn&); static void SetState(Btn&, int);
//   keyNeedsUsableState: the key is ignored while the button is disabled (state 2);
//   penNeedsNoKey: the stylus is ignored while the key holds the button down.
template <typename Rules, typename Btn>
PressResult RunPressMachine(Btn& b, uint32_t msg, uint32_t param)
{
    if (!b.visible || !b.enabled) return PressResult::Pass;
    const bool pressStyle = b.style == TAVBTN_PRESS;
    // Key code 0 names no key: a button without a key is never pressed by one.
    const bool ourKey = b.btnKey != 0 && param == uint32_t(b.btnKey);
    const bool keyUsable = !Rules::keyNeedsUsableState || Rules::State(b) != TAVBTN_DISABLED;
    switch (msg) {
    case TAVMSG_KEYDOWN:
        if (!ourKey || b.keyPressed || b.penCaptured || !keyUsable) break;
        b.keyPressed = 1;
        Rules::SetState(b, TAVBTN_PRESSED);
        return pressStyle ? PressResult::Notify : PressResult::Consume;
    case TAVMSG_KEYUP:
        if (!ourKey || !b.keyPressed || b.penCaptured || !keyUsable) break;
        b.keyPressed = 0;
        Rules::SetState(b, TAVBTN_NORMAL);
        return pressStyle ? PressResult::Consume : PressResult::Notify;
    case TAVMSG_PENDOWN:
        if (b.penCaptured || Rules::State(b) == TAVBTN_DISABLED) break;
        if (Rules::penNeedsNoKey && b.keyPressed) break;
        if (!b.HitTest(param)) break;
        b.penCaptured = 1;
        Rules::SetState(b, TAVBTN_PRESSED);
        return pressStyle ? PressResult::Notify : PressResult::Consume;
    case TAVMSG_PENMOVE:
        if (!b.penCaptured) break;
        Rules::SetState(b, b.HitTest(param) ? TAVBTN_PRESSED : TAVBTN_NORMAL);
        return PressResult::Consume;
    case TAVMSG_PENUP:
        if (!b.penCaptured) break;
        b.penCaptured = 0;
        // Lifted off the button: the press is dropped and the message travels on.
        if (Rules::State(b) != TAVBTN_PRESSED) break;
        Rules::SetState(b, TAVBTN_NORMAL);
        return pressStyle ? PressResult::Consume : PressResult::Notify;
    default:
        break;
    }
    return PressResult::Pass;
}

}  // namespace tavui
