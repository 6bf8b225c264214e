// The keys the host keeps for itself, whatever a game binds: they steer the program (the
// recording, screenshots, the window) and never reach the game.
//
//   F9   start/stop a GIF recording     F11  fullscreen on/off (also Alt+Enter)
//   F12  screenshot (PNG in the working folder)
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "platform/Display.h"

enum class HostAction { Record, Fullscreen, Screenshot };

class HostKeys {
public:
    // True when the event belongs to a host key: its press, with `action` set (unless it
    // is an auto-repeat), or the release of a press taken here, so the
    // game never sees half of a key. False for everything else.
    bool Take(const tavplat::DisplayEvent& event, std::optional<HostAction>& action);

    // The host keys as --help lists them.
    static const char* Help();

private:
    std::set<uint32_t> held_;  // virtual-key codes whose press was taken
};
