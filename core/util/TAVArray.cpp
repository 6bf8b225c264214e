/*
 * Realloc resizes the block to match capacity, and Remove closes a gap by moving the tail down.
 */
#include "TAVArray.h"

void TAVFArray::Realloc(int elementSize)
{
    if (capacity == 0) {
        TAVMem::Free(data);
        data = nullptr;
        return;
    }
    int bytes = capacity * elementSize;
    data = data ? TAVMem::Realloc(data, bytes) : TAVMem::Alloc(bytes);
}

void TAVFArray::Remove(int index, int n, int elementSize)
{
    if (index < 0 || n <= 0 || index >= count) return;
    // Example: with count 5, Remove(3, 2) reaches the end, so count becomes 3 and nothing is
    // moved.
    if (index + n >= count) {
        count = index;
        return;
    }
    char* base = static_cast<char*>(data);
    TAVMem::Move(base + index * elementSize, base + (index + n) * elementSize,
                 (count - index - n) * elementSize);
    count -= n;
}
