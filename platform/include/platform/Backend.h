// The backends of the display and the sound output. A program chooses one for each
// service (OpenDisplay, SelectWaveOutBackend); both services look their backends up in
// one table. The headless backend is always there. The desktop backend (SDL2) lives in
// its own library, linked only into programs that show a window, and is added to the
// table by InstallSdlBackends (platform/SdlBackends.h); until then choosing it opens
// nothing.
#pragma once

namespace tavplat {

enum class Backend { Headless, Sdl };
constexpr int BACKEND_COUNT = 2;

}  // namespace tavplat
