// The keys the host keeps for itself, whatever a game binds: they steer the program (the
// recording, screenshots, the window, the sound) and never reach the game.
//
//   F3   frame-time overlay on/off      F9   start/stop a GIF recording
//   F6   mute on/off                    F11  fullscreen on/off (also Alt+Enter)
//   F7   volume down                    F12  screenshot (PNG in the working folder)
//   F8   volume up
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "platform/Display.h"

enum class HostAction { FrameTime, Mute, VolumeDown, VolumeUp, Record, Fullscreen, Screenshot };

class HostKeys {
public:
    // True when the event belongs to a host key: its press, with `action` set (auto-repeat
    // presses repeat only the volume steps), or the release of a press taken here, so the
    // game never sees half of a key. False for everything else.
    bool Take(const tavplat::DisplayEvent& event, std::optional<HostAction>& action);

    // The host keys as --help lists them.
    static const char* Help();

private:
    std::set<uint32_t> held_;  // virtual-key codes whose press was taken
};
