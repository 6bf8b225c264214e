/*
 * Hands the SDL display, audio and gamepad entry points to InstallBackend under Backend::Sdl.
 */
#include "platform/SdlBackends.h"

#include "BackendTable.h"
#include "DisplayBackends.h"
#include "GamepadBackends.h"
#include "WaveOutBackends.h"

namespace tavplat {

void InstallSdlBackends()
{
    InstallBackend(Backend::Sdl, {sdl_display::Open, sdl_audio::Query, sdl_audio::Open, sdl_gamepads::Open});
}

}  // namespace tavplat
