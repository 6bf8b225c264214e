// What every gamepad backend shares: the event queue, the stick's thresholds and the one
// open service.
#include "platform/Gamepad.h"

#include <memory>

#include "BackendTable.h"

namespace tavplat {

namespace {
std::unique_ptr<Gamepads> g_gamepads;

constexpr int STICK_PRESS = 16384;    // half the travel
constexpr int STICK_RELEASE = 12288;  // three eighths
}  // namespace

bool Gamepads::Poll(PadEvent* event)
{
    if (events_.empty()) Update();
    if (events_.empty()) return false;
    *event = std::move(events_.front());
    events_.pop_front();
    return true;
}

bool StickHeld(int value, bool wasHeld)
{
    return value >= (wasHeld ? STICK_RELEASE : STICK_PRESS);
}

Gamepads* OpenGamepads(Backend backend)
{
    if (g_gamepads) return nullptr;
    auto open = FindBackend(backend).openGamepads;
    if (!open) return nullptr;
    g_gamepads.reset(open());
    return g_gamepads.get();
}

Gamepads* GetGamepads()
{
    return g_gamepads.get();
}

void CloseGamepads()
{
    g_gamepads.reset();
}

}  // namespace tavplat
