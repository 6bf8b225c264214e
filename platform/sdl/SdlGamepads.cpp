// The desktop gamepads: SDL2's game controller API, which maps every known controller to
// one layout. The pads are polled: each Poll updates SDL's controller state, opens the
// controllers plugged in since, lets go of those unplugged, and compares each pad's
// buttons with what it held before. SDL's controller events are not used, so the window's
// event loop and the gamepads never take events from each other; they are flushed so that
// they cannot pile up in runs without a window.
//
// The virtual pad is an SDL virtual joystick of the controller type, so it goes through
// the same mapping as a real controller.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "GamepadBackends.h"

namespace tavplat {

namespace {

// The controller buttons of our layout, in PadButton order up to the stick's directions.
// SDL names the face buttons by the positions of one common controller: A south, B east,
// X west, Y north (with labels not followed, see Open).
constexpr std::array<SDL_GameControllerButton, 12> BUTTONS = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

using Held = std::bitset<PAD_BUTTON_COUNT>;

class SdlGamepads final : public Gamepads {
public:
    ~SdlGamepads() override
    {
        for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
        UnplugVirtualPad();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool PlugVirtualPad() override
    {
        if (virtual_) return true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return false;
        virtual_ = SDL_JoystickOpen(index);
        if (!virtual_) {
            SDL_JoystickDetachVirtual(index);
            return false;
        }
        virtualId_ = SDL_JoystickInstanceID(virtual_);
        return true;
    }

    void UnplugVirtualPad() override
    {
        if (!virtual_) return;
        SDL_JoystickClose(virtual_);
        virtual_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == virtualId_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        virtualId_ = -1;
    }

    void SetVirtualButton(PadButton button, bool down) override
    {
        if (virtual_ && size_t(button) < BUTTONS.size())
            SDL_JoystickSetVirtualButton(virtual_, BUTTONS[size_t(button)], down ? SDL_PRESSED : SDL_RELEASED);
    }

    void SetVirtualStick(int x, int y) override
    {
        if (!virtual_) return;
        auto axis = [](int percent) { return Sint16(std::clamp(percent, -100, 100) * 32767 / 100); };
        SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_LEFTX, axis(x));
        SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_LEFTY, axis(y));
    }

protected:
    void Update() override
    {
        SDL_GameControllerUpdate();
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);

        for (size_t i = 0; i < pads_.size();) {
            if (SDL_GameControllerGetAttached(pads_[i].controller) && Wanted(pads_[i].id)) {
                ++i;
                continue;
            }
            Change(pads_[i], Held());
            Post({PadEvent::Type::Disconnected, pads_[i].id, PadButton::South, {}});
            SDL_GameControllerClose(pads_[i].controller);
            pads_.erase(pads_.begin() + std::ptrdiff_t(i));
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (!SDL_IsGameController(i) || !Wanted(id) || Find(id)) continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (!controller) continue;
            const char* name = SDL_GameControllerName(controller);
            pads_.push_back({controller, id, Held()});
            Post({PadEvent::Type::Connected, id, PadButton::South, name ? name : "gamepad"});
        }
        for (Pad& pad : pads_) Change(pad, Read(pad));
    }

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        Held held;
    };

    bool Wanted(SDL_JoystickID id) const { return !VirtualOnly() || (virtual_ && id == virtualId_); }

    const Pad* Find(SDL_JoystickID id) const
    {
        for (const Pad& pad : pads_)
            if (pad.id == id) return &pad;
        return nullptr;
    }

    // The buttons the pad holds now, the stick's directions with their hysteresis.
    static Held Read(const Pad& pad)
    {
        Held now;
        for (size_t b = 0; b < BUTTONS.size(); ++b) now[b] = SDL_GameControllerGetButton(pad.controller, BUTTONS[b]);
        const int x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
        const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
        auto held = [&](PadButton b) { return pad.held[size_t(b)]; };
        now[size_t(PadButton::StickUp)] = StickHeld(-y, held(PadButton::StickUp));
        now[size_t(PadButton::StickDown)] = StickHeld(y, held(PadButton::StickDown));
        now[size_t(PadButton::StickLeft)] = StickHeld(-x, held(PadButton::StickLeft));
        now[size_t(PadButton::StickRight)] = StickHeld(x, held(PadButton::StickRight));
        return now;
    }

    // Posts the changes from what the pad held to `now`: releases first, then presses.
    void Change(Pad& pad, Held now)
    {
        for (bool down : {false, true})
            for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
                if (pad.held[size_t(b)] != now[size_t(b)] && now[size_t(b)] == down)
                    Post({down ? PadEvent::Type::ButtonDown : PadEvent::Type::ButtonUp, pad.id, PadButton(b), {}});
        pad.held = now;
    }

    std::vector<Pad> pads_;
    SDL_Joystick* virtual_ = nullptr;
    SDL_JoystickID virtualId_ = -1;
};

}  // namespace

namespace sdl_gamepads {

Gamepads* Open()
{
    // Face buttons by position whatever their labels, and pads keep working while another
    // window has the focus (the host decides itself whether to pause then).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    return new SdlGamepads();
}

}  // namespace sdl_gamepads

}  // namespace tavplat
