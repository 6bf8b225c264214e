// Sample blocks of the audio classes: the size of a block of frames, and scratch memory
// from TAVMem, freed when the owner goes out of scope. Null when memory runs out (no
// exception is ever thrown).
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "TAVMem.h"

namespace tavaudio {

template <class T>
using AudioBlock = std::unique_ptr<T[], TAVMemFree>;

template <class T>
AudioBlock<T> AllocAudioBlock(int count)
{
    if (count <= 0 || size_t(count) > INT_MAX / sizeof(T)) return nullptr;
    return AudioBlock<T>(static_cast<T*>(TAVMem::Alloc(int(count * sizeof(T)))));
}

// Bytes of `frames` 16-bit frames of (stereo + 1) values; -1 when stereo is not 0 or 1,
// frames is negative, or the size does not fit in 32 bits.
inline int64_t AudioDataBytes(int32_t stereo, int64_t frames)
{
    if ((stereo != 0 && stereo != 1) || frames < 0) return -1;
    int64_t bytes = (stereo + 1) * frames * 2;
    return bytes > INT_MAX ? -1 : bytes;
}

}  // namespace tavaudio
