// Entry points of the wave-out backends, used by the backend table only.
#pragma once

#include <string>

#include "platform/WaveOut.h"

namespace tavplat {

// The formats both backends play: PCM, 16 bits, one or two channels, a rate between
// 1000 and 192000 Hz, with consistent block and byte-rate fields.
bool IsPlayableWaveFormat(const WaveFormat& f);

class WavCapture;
// The capture file every output appends its written buffers to (when one is set).
WavCapture& SharedCapture();

namespace headless_audio {
bool Query(const WaveFormat& f);
WaveOut* Open(const WaveFormat& f);
}  // namespace headless_audio

namespace sdl_audio {
bool Query(const WaveFormat& f);
WaveOut* Open(const WaveFormat& f);
}  // namespace sdl_audio

}  // namespace tavplat
