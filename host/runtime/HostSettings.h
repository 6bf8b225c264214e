// The host's settings file: what a user sets once for every run (window, sound, keys and
// gamepad bindings), in the system's INI format read with the engine's TAVIniFile. Options
// on the command line override it for one run; --print-config shows the result.
//
//   <Display>   Scale, Fullscreen, FrameTime, PauseOnFocusLoss
//   <Sound>     Volume (0 to 100), Mute
//   <Key>       Up, Down, Left, Right, A, B, C, Start: Windows virtual-key codes, as in a
//               module descriptor (whose own <Key> values still win for its module)
//   <Gamepad>   South, East, ..., StickRight: up, down, left, right, a, b, c, start or none
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"
#include "KeyMap.h"
#include "PadBindings.h"

struct HostSettings {
    int scale = 0;  // 0: the largest that fits the screen
    bool fullscreen = false;
    bool frameTime = false;
    bool pauseOnFocusLoss = true;
    int volume = 100;
    bool muted = false;
    KeyMap keys;
    PadBindings pad;
};

// $XDG_CONFIG_HOME/tavro/host.ini, or ~/.config/tavro/host.ini when XDG_CONFIG_HOME is
// unset, empty or not an absolute path (as the XDG convention asks); empty when there is
// no home folder either.
std::string DefaultSettingsPath();

enum class SettingsFile { Read, Missing, Unreadable };

// Reads the file over the values `settings` holds. A missing file leaves them as they are.
// Each value that cannot be used, and each key the file should not have, adds a line to
// `problems` naming it; the setting keeps its value.
SettingsFile LoadHostSettings(const std::string& path, HostSettings& settings, std::vector<std::string>& problems);

// The command line's overrides: --scale, --fullscreen, --volume, --fps.
void ApplyCommandLine(const HostOptions& options, HostSettings& settings);

// The settings as the file holds them, with a comment on each, as --print-config shows
// them (a file written from it reads back as the same settings).
std::string FormatHostSettings(const HostSettings& settings);
