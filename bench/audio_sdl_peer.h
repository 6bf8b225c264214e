// The peer side of the channel mixing benchmark: SDL2's own mixer, behind a small
// interface so that SDL's header is included by one source file only.
#pragma once

#include <cstdint>

namespace sdlpeer {

// SDL's full mixing volume.
int MaxVolume();

// Adds `values` signed 16-bit samples of `src` into `dst` at `volume` (0..MaxVolume()),
// saturating at the 16-bit range.
void MixS16(int16_t* dst, const int16_t* src, int values, int volume);

}  // namespace sdlpeer
