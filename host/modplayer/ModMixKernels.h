// The inner loop of the module mixer: a run of frames of one voice, read from its 8-bit
// sample at a 21.11 fixed-point position without interpolation, scaled by the voice's
// factors and added to 32-bit mixing values. One definition gives the mono and the
// stereo loop.
#pragma once

#include <cstdint>

#include "ModVoice.h"

namespace tavmodmix {

template <bool Stereo>
inline void AddVoiceFrames(int32_t* __restrict out, const int8_t* __restrict data, int64_t pos,
                           int64_t step, int frames, int32_t left, int32_t right)
{
    for (int k = 0; k < frames; ++k) {
        int32_t v = data[pos >> TAVVOICE_FRACBITS];
        if constexpr (Stereo) {
            out[2 * k] += v * left;
            out[2 * k + 1] += v * right;
        } else {
            out[k] += v * left;
        }
        pos += step;
    }
}

using AddVoiceFunction = void (*)(int32_t*, const int8_t*, int64_t, int64_t, int, int32_t,
                                  int32_t);

inline AddVoiceFunction SelectAddVoice(bool stereo)
{
    return stereo ? AddVoiceFrames<true> : AddVoiceFrames<false>;
}

// Mixed values to 16-bit output: shifted down by `shift`, saturated to -32768..32767.
inline void ShiftTo16(int16_t* __restrict out, const int32_t* __restrict in, int count, int shift)
{
    for (int i = 0; i < count; ++i) {
        int32_t v = in[i] >> shift;
        out[i] = int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    }
}

}  // namespace tavmodmix
