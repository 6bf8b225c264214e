/*
 * Feeds gamepad input to the host. Script drives the virtual pad from script events. HandleNext
 * takes one polled pad event at a time and turns presses of bound pad buttons into device button
 * presses. Several pad buttons, on one or more pads, may work the same device button, so holders_
 * counts the presses holding each one, and the host hears only the first press and the last
 * release.
 */
#include "PadInput.h"

#include <cstdio>

#include "HostOptions.h"

bool PadInput::Script(const ScriptEvent& e)
{
    if (!pads_) return false;
    // An unplug needs no plugged pad and always succeeds.
    if (e.pad == ScriptEvent::PadAction::Unplug) {
        pads_->UnplugVirtualPad();
        return true;
    }
    // Every other event calls PlugVirtualPad first, so a script can press a button without an
    // earlier "plug". If that call fails, the event is refused.
    if (!pads_->PlugVirtualPad()) return false;
    if (e.pad == ScriptEvent::PadAction::Button) pads_->SetVirtualButton(e.padButton, e.down);
    if (e.pad == ScriptEvent::PadAction::Stick) pads_->SetVirtualStick(e.x, e.y);
    return true;
}

bool PadInput::HandleNext(Host& host)
{
    tavplat::PadEvent e;
    // Returns false when there is no pad source or no event is waiting, so callers can loop until
    // false.
    if (!pads_ || !pads_->Poll(&e)) return false;
    using Type = tavplat::PadEvent::Type;
    switch (e.type) {
    case Type::Connected:
        std::fprintf(stderr, "%s: gamepad connected: %s\n", HOST_PROGRAM, e.name.c_str());
        break;
    case Type::Disconnected:
        std::fprintf(stderr, "%s: gamepad disconnected\n", HOST_PROGRAM);
        break;
    case Type::ButtonDown: {
        const std::optional<Button> b = bindings_.Bound(e.button);
        if (!b) break;
        held_[{e.pad, int(e.button)}] = *b;
        // Example: South pressed on two pads raises the count for A from 0 to 1, which sends the
        // press, then to 2, which sends nothing. The releases send nothing at 1 and the release at
        // 0.
        if (holders_[size_t(*b)]++ == 0) host.HandleButton(*b, true);
        break;
    }
    case Type::ButtonUp: {
        // The release goes to the button the press held, which is the one it counted for.
        const auto it = held_.find({e.pad, int(e.button)});
        // A release with no recorded press, such as one for an unbound button, is dropped.
        if (it == held_.end()) break;
        const Button b = it->second;
        held_.erase(it);
        if (--holders_[size_t(b)] == 0) host.HandleButton(b, false);
        break;
    }
    }
    return true;
}
