// Which device button each gamepad button works. By default the direction pad and the
// left stick are the arrows, the south, east and west face buttons are A, B and C, and
// start is start; the north button, back and the shoulders do nothing. The settings file
// may bind any pad button to any device button, or to none.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "KeyMap.h"
#include "platform/Gamepad.h"

class PadBindings {
public:
    PadBindings();

    std::optional<Button> Bound(tavplat::PadButton pad) const { return bound_[size_t(pad)]; }
    void Bind(tavplat::PadButton pad, std::optional<Button> button) { bound_[size_t(pad)] = button; }

    // The pad buttons' names in settings and input scripts: "South", "DpadUp", "StickLeft".
    static const char* Name(tavplat::PadButton pad);
    // The pad button of a name, ASCII case ignored.
    static std::optional<tavplat::PadButton> FromName(std::string_view name);

private:
    std::array<std::optional<Button>, tavplat::PAD_BUTTON_COUNT> bound_;
};
