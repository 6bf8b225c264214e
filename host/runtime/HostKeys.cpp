/*
 * Maps host-key presses to actions and remembers which presses were taken, so that their releases
 * are taken too.
 */
#include "HostKeys.h"

namespace {

std::optional<HostAction> ActionOf(const tavplat::DisplayEvent& e)
{
    using namespace tavplat;
    // Alt+Enter is checked before the switch, as Return alone is no host key.
    if (e.code == VKEY_RETURN && e.alt) return HostAction::Fullscreen;
    switch (e.code) {
    // F1 + 2 is F3.
    case VKEY_F1 + 2: return HostAction::FrameTime;
    case VKEY_F1 + 5: return HostAction::Mute;
    case VKEY_F1 + 6: return HostAction::VolumeDown;
    case VKEY_F1 + 7: return HostAction::VolumeUp;
    case VKEY_F1 + 8: return HostAction::Record;
    case VKEY_F1 + 10: return HostAction::Fullscreen;
    case VKEY_F1 + 11: return HostAction::Screenshot;
    default: return std::nullopt;
    }
}

}  // namespace

bool HostKeys::Take(const tavplat::DisplayEvent& event, std::optional<HostAction>& action)
{
    using Type = tavplat::DisplayEvent::Type;
    action.reset();
    // A release is taken only when its press was; any other release is left to the game.
    if (event.type == Type::KeyUp) return held_.erase(event.code) != 0;
    if (event.type != Type::KeyDown) return false;
    const std::optional<HostAction> a = ActionOf(event);
    if (!a) return false;
    held_.insert(event.code);
    const bool repeats = *a == HostAction::VolumeDown || *a == HostAction::VolumeUp;
    // Auto-repeat presses re-fire only the volume steps. Other repeats are still taken, but with
    // no action.
    if (!event.repeat || repeats) action = a;
    return true;
}

const char* HostKeys::Help()
{
    return "Host keys (never passed to the game):\n"
           "  F3 frame-time overlay   F6 mute                F7/F8 volume down/up\n"
           "  F9 start/stop a GIF recording                  F11 or Alt+Enter fullscreen\n"
           "  F12 screenshot (PNG in the working folder)";
}
