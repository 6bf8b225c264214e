#include "TAVMem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void* TAVMem::Alloc(int size)
{
    return size < 0 ? nullptr : std::malloc(size_t(size));
}

void* TAVMem::Realloc(void* p, int size)
{
    return size < 0 ? nullptr : std::realloc(p, size_t(size));
}

void TAVMem::Free(void* p)
{
    std::free(p);
}

void TAVMem::AllocAligned(int size, int align, void** raw, void** aligned)
{
    *raw = Alloc(size + align);
    if (!*raw) {
        *aligned = nullptr;
        return;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(*raw);
    if (align <= 0 || address % uintptr_t(align) == 0) {
        *aligned = *raw;
        return;
    }
    *aligned = static_cast<char*>(*raw) + (uintptr_t(align) - address % uintptr_t(align));
}

// The copy and fill operations have the observable behaviour of the engine's original
// byte/word loops (Move copies backwards when the destination overlaps the source from
// above, Set writes every byte). The C library's versions are vectorised and faster than
// any portable hand-unrolled loop on every size, so they do the work.
void TAVMem::CopyLong(void* dst, const void* src, int n)
{
    if (n < 1) return;
    std::memcpy(dst, src, size_t(n));
}

void TAVMem::Move(void* dst, void* src, int n)
{
    if (n <= 0 || dst == src) return;
    std::memmove(dst, src, size_t(n));
}

void TAVMem::Set(void* dst, unsigned char value, int n)
{
    if (n < 1) return;
    std::memset(dst, value, size_t(n));
}

void TAVMem::Zero(void* dst, int n)
{
    Set(dst, 0, n);
}
