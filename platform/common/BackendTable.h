// The one table of display and sound backends, indexed by Backend. Each entry holds a
// backend's entry points; a backend not linked into the program has null ones.
#pragma once

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Export.h"
#include "platform/Gamepad.h"
#include "platform/WaveOut.h"

namespace tavplat {

struct BackendEntry {
    // Null when no window can be made (no window system, or the backend fails).
    Display* (*openDisplay)(const DisplayOptions& options) = nullptr;
    // Whether an output for `format` (already checked as playable) can be opened.
    bool (*queryWaveOut)(const WaveFormat& format) = nullptr;
    WaveOut* (*openWaveOut)(const WaveFormat& format) = nullptr;
    // Null when the backend has no gamepads or they cannot be opened.
    Gamepads* (*openGamepads)() = nullptr;
};

TAVPLAT_API const BackendEntry& FindBackend(Backend backend);
// Fills the table entry of `backend` (libraries holding a backend call this).
TAVPLAT_API void InstallBackend(Backend backend, const BackendEntry& entry);

}  // namespace tavplat
