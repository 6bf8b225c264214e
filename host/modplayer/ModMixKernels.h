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
#pragma GCC unroll 4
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
// Values go in blocks of a fixed size, whose loop the compiler turns into vector code
// without a remainder of its own, then the last few one by one.
constexpr int SHIFT_BLOCK = 16;

inline int16_t ShiftOne(int32_t v, int shift)
{
    v >>= shift;
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

inline void ShiftTo16(int16_t* __restrict out, const int32_t* __restrict in, int count, int shift)
{
    int i = 0;
    for (; i + SHIFT_BLOCK <= count; i += SHIFT_BLOCK)
        for (int k = 0; k < SHIFT_BLOCK; ++k) out[i + k] = ShiftOne(in[i + k], shift);
    for (; i < count; ++i) out[i] = ShiftOne(in[i], shift);
}

}  // namespace tavmodmix
