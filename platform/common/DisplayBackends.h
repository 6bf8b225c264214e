// Entry points of the display backends, used by the backend table only.
#pragma once

#include "platform/Display.h"

namespace tavplat {

namespace headless_display {
Display* Open(const DisplayOptions& options);
}  // namespace headless_display

namespace sdl_display {
// Null when no window can be made (no window system, or SDL fails).
Display* Open(const DisplayOptions& options);
}  // namespace sdl_display

}  // namespace tavplat
