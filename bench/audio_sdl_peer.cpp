/*
 * Forwards the benchmark's mixing calls to SDL's mixer, reading the 16-bit buffers as
 * little-endian samples.
 */
#include "audio_sdl_peer.h"

#include <SDL.h>

namespace sdlpeer {

int MaxVolume()
{
    return SDL_MIX_MAXVOLUME;
}

void MixS16(int16_t* dst, const int16_t* src, int values, int volume)
{
    // SDL counts bytes, so the length is twice the sample count.
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(dst), reinterpret_cast<const Uint8*>(src),
                       AUDIO_S16LSB, Uint32(values * 2), volume);
}

}  // namespace sdlpeer
