// Scratch blocks of the audio classes: memory from TAVMem, freed when the owner goes
// out of scope. Null when memory runs out (no exception is ever thrown).
#pragma once

#include <climits>
#include <memory>

#include "TAVMem.h"

struct TAVMemDeleter {
    void operator()(void* p) const { TAVMem::Free(p); }
};

template <class T>
using AudioBlock = std::unique_ptr<T[], TAVMemDeleter>;

template <class T>
AudioBlock<T> AllocAudioBlock(int count)
{
    if (count <= 0 || size_t(count) > INT_MAX / sizeof(T)) return nullptr;
    return AudioBlock<T>(static_cast<T*>(TAVMem::Alloc(int(count * sizeof(T)))));
}
