// Which keyboard keys are the device's eight buttons, and the messages a button sends.
#pragma once

#include <array>
#include <cstdint>

#include "TAVTypes.h"

class TAVIniFile;

// The buttons in the device's key-list order.
enum class Button { Up, Down, Left, Right, A, B, C, Start };
constexpr int BUTTON_COUNT = 8;

struct KeyMessage {
    uint32_t msg;
    uint32_t keyCode;
};

class KeyMap {
public:
    // Windows virtual-key codes of the default list: arrows, A = Enter, B = Escape,
    // C = Space, start = Tab.
    KeyMap();

    // Replaces the buttons a module descriptor names under "Key\A", "Key\B", "Key\C",
    // "Key\Up", "Key\Down", "Key\Left", "Key\Right", "Key\Start" (decimal virtual-key
    // codes); absent keys keep the defaults.
    void ApplyOverrides(TAVIniFile* ini);

    uint32_t VirtualKey(Button b) const { return keys_[int(b)]; }
    void SetVirtualKey(Button b, uint32_t vk) { keys_[int(b)] = vk; }

    // The messages a key press or release sends, one for each button bound to the key,
    // in key-list order. Releases of B, C and start send nothing.
    int Translate(uint32_t virtualKey, bool down, KeyMessage out[BUTTON_COUNT]) const;

    // The button a name from an input script ("up", "a", "start", ...) stands for.
    static bool ButtonFromName(const char* name, Button& b);
    // The name of a button in input scripts and settings.
    static const char* ButtonName(Button b);
    // The descriptor key that remaps a button: "Key\Up", "Key\A", ...
    static const wchar* IniKey(Button b);

    // The message a button sends when pressed or released, whichever key or pad button
    // works it; false for the releases of B, C and start, which send nothing.
    static bool ButtonMessage(Button b, bool down, KeyMessage& out);

private:
    std::array<uint32_t, BUTTON_COUNT> keys_;
};
