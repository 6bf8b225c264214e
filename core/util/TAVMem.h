// Heap and raw-memory operations of the engine. Every deliverable allocates and frees
// through these so that a block made by one module can be freed by another.
#pragma once

#include "TAVTypes.h"

class TAVMem {
public:
    static void* Alloc(int size);
    static void* Realloc(void* p, int size);
    static void Free(void* p);
    // Allocates size + align bytes; *raw is the block to free, *aligned the first address
    // inside it that is a multiple of align (null when the allocation failed).
    static void AllocAligned(int size, int align, void** raw, void** aligned);

    // Forward copy; overlapping ranges are not supported (use Move). n < 1 copies nothing.
    static void Copy(void* dst, const void* src, int n);
    // Overlap-safe copy.
    static void Move(void* dst, void* src, int n);
    static void Set(void* dst, unsigned char value, int n);
    static void Zero(void* dst, int n);
};

// Frees a block from TAVMem::Alloc: the deleter that lets a std::unique_ptr own one, so
// scratch memory goes back on every path.
struct TAVMemFree {
    void operator()(void* p) const { TAVMem::Free(p); }
};
