// Entry points of the gamepad backends, used by the backend table only.
#pragma once

#include "platform/Export.h"
#include "platform/Gamepad.h"

namespace tavplat {

namespace sdl_gamepads {
// Null when SDL's game controller support cannot be started.
TAVPLAT_API Gamepads* Open();
}  // namespace sdl_gamepads

}  // namespace tavplat
