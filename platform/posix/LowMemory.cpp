// Low memory through anonymous mappings.
#include "platform/LowMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace tavplat {

namespace {

constexpr uint64_t kLimit = 0x100000000ull;

bool EndsBelowLimit(void* p, size_t bytes)
{
    return uint64_t(reinterpret_cast<uintptr_t>(p)) + bytes <= kLimit;
}

}  // namespace

void* MapLowMemory(size_t bytes)
{
    if (bytes == 0 || bytes >= kLimit) return nullptr;
#ifdef MAP_32BIT
    // x86-64 has a flag for the low 2 GB.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (p != MAP_FAILED) {
        if (EndsBelowLimit(p, bytes)) return p;
        munmap(p, bytes);
    }
#endif
    // Elsewhere, ask for free pages at a few low addresses.
    for (uintptr_t hint = 0x10000000; hint + bytes <= kLimit; hint += 0x10000000) {
        void* q = mmap(reinterpret_cast<void*>(hint), bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (q == MAP_FAILED) continue;
        // Kernels before 4.17 take the flag as a mere hint and may map elsewhere.
        if (q == reinterpret_cast<void*>(hint)) return q;
        munmap(q, bytes);
    }
    return nullptr;
}

void UnmapLowMemory(void* block, size_t bytes)
{
    if (block) munmap(block, bytes);
}

}  // namespace tavplat
