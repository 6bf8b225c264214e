/*
 * Holds, for each gamepad button, the optional device button it works. It translates pad button
 * names both ways through NAMES, whose order is the PadButton order: Name indexes NAMES by the
 * button's value, and FromName turns a matching index back into a PadButton.
 */
#include "PadBindings.h"

namespace {

using tavplat::PadButton;

constexpr const char* NAMES[tavplat::PAD_BUTTON_COUNT] = {
    "South",  "East",     "West",     "North",     "Back",    "Start",     "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "StickUp", "StickDown", "StickLeft",    "StickRight",
};

// Only ASCII letters are folded, so "dpadup" equals "DpadUp".
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Pad buttons not bound here, such as North, Back and the shoulders, stay empty optionals and work
// nothing. The d-pad and the stick both work the arrows.
PadBindings::PadBindings()
{
    Bind(PadButton::South, Button::A);
    Bind(PadButton::East, Button::B);
    Bind(PadButton::West, Button::C);
    Bind(PadButton::Start, Button::Start);
    Bind(PadButton::DpadUp, Button::Up);
    Bind(PadButton::DpadDown, Button::Down);
    Bind(PadButton::DpadLeft, Button::Left);
    Bind(PadButton::DpadRight, Button::Right);
    Bind(PadButton::StickUp, Button::Up);
    Bind(PadButton::StickDown, Button::Down);
    Bind(PadButton::StickLeft, Button::Left);
    Bind(PadButton::StickRight, Button::Right);
}

const char* PadBindings::Name(PadButton pad)
{
    return NAMES[size_t(pad)];
}

std::optional<PadButton> PadBindings::FromName(std::string_view name)
{
    // The first name that matches wins; NAMES has no two names that differ only in case.
    for (int i = 0; i < tavplat::PAD_BUTTON_COUNT; ++i)
        if (SameIgnoringCase(name, NAMES[i])) return PadButton(i);
    return std::nullopt;
}
