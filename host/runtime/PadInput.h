// Gamepads as device buttons: each pad button works the device button it is bound to.
// Several pad buttons (the d-pad and the stick, or two pads) may hold one device button;
// the game sees it pressed when the first is pressed and released when the last lets go.
// Input scripts drive the virtual pad through here.
#pragma once

#include <array>
#include <map>
#include <utility>

#include "Host.h"
#include "InputScript.h"
#include "PadBindings.h"
#include "platform/Gamepad.h"

class PadInput {
public:
    // `pads` may be null: no gamepads.
    explicit PadInput(tavplat::Gamepads* pads) : pads_(pads) {}

    void SetBindings(const PadBindings& bindings) { bindings_ = bindings; }

    // Works the virtual pad as a script's pad event says (plugging it in first when
    // needed). False when there is no gamepad service or no virtual pad can be made.
    bool Script(const ScriptEvent& event);

    // Handles the next gamepad event, if any, and says whether there was one.
    bool HandleNext(Host& host);

private:
    tavplat::Gamepads* pads_;
    PadBindings bindings_;
    std::array<int, BUTTON_COUNT> holders_{};  // pad buttons holding each device button
    std::map<std::pair<int32_t, int>, Button> held_;  // (pad, pad button) -> the button it holds
};
