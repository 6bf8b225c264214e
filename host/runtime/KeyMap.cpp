/*
 * Maps keyboard keys to the eight device buttons through one table, kButtons, indexed by Button
 * value. Each entry gives the button's script name, its descriptor key, its default virtual key,
 * the key code sent to the application and whether its release is sent. A KeyMap instance stores
 * only each button's current virtual key; the static helpers read the table directly.
 */
#include "KeyMap.h"

#include <cstring>

#include "TAVApp.h"
#include "TAVIniFile.h"

namespace {

struct ButtonInfo {
    const char* name;      // input-script name
    const wchar* iniKey;   // descriptor override
    uint32_t defaultVk;    // Windows virtual-key code
    uint32_t keyCode;      // code sent to the application
    // False for B, C and start, whose releases send no message.
    bool sendsKeyUp;
};

// Key-list order: up, down, left, right, A, B, C, start.
constexpr ButtonInfo kButtons[BUTTON_COUNT] = {
    {"up", u"Key\\Up", 0x26, TAVKEY_UP, true},
    {"down", u"Key\\Down", 0x28, TAVKEY_DOWN, true},
    {"left", u"Key\\Left", 0x25, TAVKEY_LEFT, true},
    {"right", u"Key\\Right", 0x27, TAVKEY_RIGHT, true},
    {"a", u"Key\\A", 0x0D, TAVKEY_A, true},
    {"b", u"Key\\B", 0x1B, TAVKEY_B, false},
    {"c", u"Key\\C", 0x20, TAVKEY_C, false},
    {"start", u"Key\\Start", 0x09, TAVKEY_START, false},
};

}  // namespace

KeyMap::KeyMap()
{
    for (int i = 0; i < BUTTON_COUNT; ++i) keys_[size_t(i)] = kButtons[i].defaultVk;
}

void KeyMap::ApplyOverrides(TAVIniFile* ini)
{
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        TAVString value;
        // A non-zero result is taken as an absent key, and the button keeps its current code.
        if (ini->GetKey(kButtons[i].iniKey, value) != 0) continue;
        int vk = TAVTextUtil::Atoi(value);
        // Only codes 1 to 255 replace the binding. A value of 0 or 300 leaves the button as it
        // was.
        if (vk > 0 && vk < 256) keys_[size_t(i)] = uint32_t(vk);
    }
}

int KeyMap::Translate(uint32_t virtualKey, bool down, KeyMessage out[BUTTON_COUNT]) const
{
    int n = 0;
    // Only the low 16 bits are compared, so 0x10026 matches the default up key, 0x26.
    uint32_t vk = virtualKey & 0xFFFF;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        // Several buttons may share one key. Each then adds a message in table order, and there
        // are at most BUTTON_COUNT of them, which is what `out` holds.
        if (keys_[size_t(i)] != vk) continue;
        if (down)
            out[n++] = {TAVMSG_KEYDOWN, kButtons[i].keyCode};
        else if (kButtons[i].sendsKeyUp)
            out[n++] = {TAVMSG_KEYUP, kButtons[i].keyCode};
    }
    return n;
}

bool KeyMap::ButtonFromName(const char* name, Button& b)
{
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (std::strcmp(kButtons[i].name, name) == 0) {
            b = Button(i);
            return true;
        }
    return false;
}

const char* KeyMap::ButtonName(Button b)
{
    return kButtons[int(b)].name;
}

bool KeyMap::ButtonMessage(Button b, bool down, KeyMessage& out)
{
    const ButtonInfo& info = kButtons[int(b)];
    // Releasing B, C or start returns false and leaves `out` untouched.
    if (!down && !info.sendsKeyUp) return false;
    out = {down ? uint32_t(TAVMSG_KEYDOWN) : uint32_t(TAVMSG_KEYUP), info.keyCode};
    return true;
}

const wchar* KeyMap::IniKey(Button b)
{
    return kButtons[int(b)].iniKey;
}
