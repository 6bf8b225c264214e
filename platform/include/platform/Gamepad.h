// Gamepads: game controllers seen through a common layout (four face buttons named by
// where they sit, start and back, two shoulder buttons, the direction pad and the left
// stick), plugged in and out while the program runs.
//
// The service is polled from the caller's loop: Poll brings every pad up to date and
// hands out what changed as events: a pad connected or disconnected, a button pressed or
// released. The left stick counts as four buttons, one per direction, pressed past half
// its travel and released below three eighths (so a stick resting near the threshold
// does not chatter). A pad unplugged with buttons held releases them first.
//
// A virtual pad, which exists only in software, can be plugged in and driven by the
// program (input scripts, tests); its changes come out of Poll like a real pad's.
//
// Backends (see platform/Backend.h): the desktop one uses SDL2's game controller API,
// virtual pads included; the headless backend has no gamepads (OpenGamepads gives null).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/Backend.h"
#include "platform/Export.h"

namespace tavplat {

enum class PadButton : uint8_t {
    South, East, West, North,  // the face buttons by position (south is nearest the player)
    Back, Start,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    StickUp, StickDown, StickLeft, StickRight,  // the left stick's directions
};
constexpr int PAD_BUTTON_COUNT = 16;

struct TAVPLAT_API PadEvent {
    enum class Type { Connected, Disconnected, ButtonDown, ButtonUp };
    Type type = Type::Connected;
    int32_t pad = 0;  // the pad's number, unique while the program runs
    PadButton button = PadButton::South;
    std::string name;  // Connected: the pad's name
};

class TAVPLAT_API Gamepads {
public:
    virtual ~Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // The next event, after bringing every pad up to date; false when nothing changed.
    bool Poll(PadEvent* event);

    // When set, only the virtual pad is seen: runs driven by a script stay the same
    // whatever controllers the machine has.
    void SetVirtualOnly(bool on) { virtualOnly_ = on; }

    // Plugs in the virtual pad (harmless when it is plugged); false when the backend
    // cannot make one.
    virtual bool PlugVirtualPad() = 0;
    // Unplugs it (harmless when it is not plugged).
    virtual void UnplugVirtualPad() = 0;
    // Presses or releases one of its buttons (not the stick's directions).
    virtual void SetVirtualButton(PadButton button, bool down) = 0;
    // Moves its left stick: x right, y down, each -100 to 100 percent of the travel.
    virtual void SetVirtualStick(int x, int y) = 0;

protected:
    Gamepads() = default;
    // Brings the pads up to date, posting an event for each change.
    virtual void Update() = 0;
    void Post(const PadEvent& event) { events_.push_back(event); }
    bool VirtualOnly() const { return virtualOnly_; }

private:
    std::deque<PadEvent> events_;
    bool virtualOnly_ = false;
};

// The stick direction a travel of `value` (-32768 to 32767, negative towards up or left)
// holds, given whether it was held before: pressed at 16384 or more, released below 12288.
TAVPLAT_API bool StickHeld(int value, bool wasHeld);

// The process's gamepad service. OpenGamepads opens it with the chosen backend; null when
// the backend has no gamepads or fails. CloseGamepads closes it (harmless when none is
// open); GetGamepads returns the open one or null.
TAVPLAT_API Gamepads* OpenGamepads(Backend backend);
TAVPLAT_API Gamepads* GetGamepads();
TAVPLAT_API void CloseGamepads();

}  // namespace tavplat
