// The inner loops of channel mixing: a run of 16-bit item frames added, scaled by a
// volume (256 = unity), into 32-bit mixing values. One definition generates the four
// layouts (mono or stereo item into a mono or stereo buffer) and two volume ranges.
#pragma once

#include <cstdint>

namespace tavmix {

// Products are the 32-bit products of the original mixer. A volume that fits in 16 bits
// (every volume a channel sets itself) gives an exact product the compiler can vectorise
// as a 16 x 16 -> 32 multiply; larger volumes wrap modulo 2^32 as 32-bit hardware does,
// instead of overflowing.
template <bool WideVolume>
inline int32_t Scaled(int32_t volume, int32_t value, int shift)
{
    if constexpr (WideVolume)
        return int32_t(uint32_t(volume) * uint32_t(value)) >> shift;
    else
        return (int32_t(int16_t(volume)) * value) >> shift;
}

template <bool WideVolume>
inline void Accumulate(int32_t& out, int32_t add)
{
    if constexpr (WideVolume)
        out = int32_t(uint32_t(out) + uint32_t(add));
    else
        out += add;
}

// One frame. Same layout: every value scaled by volume / 256. Mono into stereo: the
// scaled value into both sides. Stereo into mono: the scaled sum of both sides / 512.
template <int InChannels, int OutChannels, bool WideVolume>
inline void MixFrame(int32_t* __restrict out, const int16_t* __restrict in, int f, int32_t volume)
{
    if constexpr (InChannels == OutChannels) {
        for (int c = 0; c < InChannels; ++c)
            Accumulate<WideVolume>(out[f * OutChannels + c],
                                   Scaled<WideVolume>(volume, in[f * InChannels + c], 8));
    } else if constexpr (InChannels == 1) {
        int32_t m = Scaled<WideVolume>(volume, in[f], 8);
        Accumulate<WideVolume>(out[2 * f], m);
        Accumulate<WideVolume>(out[2 * f + 1], m);
    } else {
        Accumulate<WideVolume>(out[f], Scaled<WideVolume>(volume, in[2 * f] + in[2 * f + 1], 9));
    }
}

// Frames go in blocks of a fixed size, whose loop the compiler turns into vector code
// without needing a remainder of its own, then the last few one by one.
constexpr int MIX_BLOCK = 16;

template <int InChannels, int OutChannels, bool WideVolume>
void MixFrames(int32_t* __restrict out, const int16_t* __restrict in, int frames, int32_t volume)
{
    int f = 0;
    for (; f + MIX_BLOCK <= frames; f += MIX_BLOCK)
        for (int k = 0; k < MIX_BLOCK; ++k)
            MixFrame<InChannels, OutChannels, WideVolume>(out, in, f + k, volume);
    for (; f < frames; ++f) MixFrame<InChannels, OutChannels, WideVolume>(out, in, f, volume);
}

using MixFunction = void (*)(int32_t*, const int16_t*, int, int32_t);

// The loop for an item layout and a buffer layout (0 mono, 1 stereo) at `volume`.
inline MixFunction SelectMix(int itemStereo, int outStereo, int32_t volume)
{
    static constexpr MixFunction narrow[2][2] = {
        {MixFrames<1, 1, false>, MixFrames<1, 2, false>},
        {MixFrames<2, 1, false>, MixFrames<2, 2, false>}};
    static constexpr MixFunction wide[2][2] = {
        {MixFrames<1, 1, true>, MixFrames<1, 2, true>},
        {MixFrames<2, 1, true>, MixFrames<2, 2, true>}};
    bool fits = volume >= -32768 && volume <= 32767;
    return (fits ? narrow : wide)[itemStereo != 0][outStereo != 0];
}

// Mixed values to 16-bit output, saturating at -32768 and 32767 (blocked like the mix).
inline int16_t Saturate(int32_t v)
{
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

inline void SaturateTo16(int16_t* __restrict out, const int32_t* __restrict in, int count)
{
    int i = 0;
    for (; i + MIX_BLOCK <= count; i += MIX_BLOCK)
        for (int k = 0; k < MIX_BLOCK; ++k) out[i + k] = Saturate(in[i + k]);
    for (; i < count; ++i) out[i] = Saturate(in[i]);
}

}  // namespace tavmix
