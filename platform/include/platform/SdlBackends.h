// The desktop backends: an SDL2 window for the display, SDL2 audio for the sound output
// and SDL2's game controllers for the gamepads. Only programs that link the tavplatform_sdl library (the host program) have
// them, so the engine and the tools never load SDL2.
#pragma once

#include "platform/Export.h"

namespace tavplat {

// Adds the SDL2 display, sound and gamepad backends to the backend table (Backend::Sdl). Harmless
// when called again.
TAVPLAT_API void InstallSdlBackends();

}  // namespace tavplat
