// Memory whose every address fits in 32 bits, for objects whose address travels in a
// 32-bit message parameter.
#pragma once

#include <cstddef>

namespace tavplat {

// Maps `bytes` of zeroed, writable memory ending at or below the 4 GB line; null when
// none can be found. Release it with UnmapLowMemory and the same size.
void* MapLowMemory(size_t bytes);
void UnmapLowMemory(void* block, size_t bytes);

}  // namespace tavplat
