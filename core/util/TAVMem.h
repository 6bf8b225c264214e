// Heap and raw-memory operations of the engine. Every deliverable allocates and frees
// through these so that a block made by one module can be freed by another.
#pragma once

#include <cstddef>
#include <cstring>

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVMem {
public:
    static void* Alloc(int size);
    static void* Realloc(void* p, int size);
    static void Free(void* p);
    // Allocates size + align bytes; *raw is the block to free, *aligned the first address
    // inside it that is a multiple of align (null when the allocation failed).
    static void AllocAligned(int size, int align, void** raw, void** aligned);

    // Forward copy; overlapping ranges are not supported (use Move). n < 1 copies nothing.
    // Up to 64 bytes (a pixel run, a small record) are copied inline, where a call into
    // the library would cost more than the copy; longer ranges go to CopyLong.
    static void Copy(void* dst, const void* src, int n)
    {
        if (n > SMALL_COPY_BYTES) {
            CopyLong(dst, src, n);
        } else if (n > 0) {
            CopySmall(static_cast<unsigned char*>(dst), static_cast<const unsigned char*>(src),
                      size_t(n));
        }
    }
    // Copy's path for any length, through the C library.
    static void CopyLong(void* dst, const void* src, int n);
    // Overlap-safe copy.
    static void Move(void* dst, void* src, int n);
    static void Set(void* dst, unsigned char value, int n);
    static void Zero(void* dst, int n);

private:
    static constexpr int SMALL_COPY_BYTES = 64;

    // Two copies of N bytes, one from the start and one ending at the end, cover every
    // length from N to 2N without a loop; both are read before either is written.
    // Inlined where the length is not known, GCC checks every branch against the caller's
    // buffer, also those the length never takes, and warns about reads past it: the
    // warning is off for these copies, which only read the n bytes asked for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
    template <size_t N>
    static void CopyEnds(unsigned char* d, const unsigned char* s, size_t n)
    {
        unsigned char head[N], tail[N];
        std::memcpy(head, s, N);
        std::memcpy(tail, s + n - N, N);
        std::memcpy(d, head, N);
        std::memcpy(d + n - N, tail, N);
    }
    // 1..64 bytes.
    static void CopySmall(unsigned char* d, const unsigned char* s, size_t n)
    {
        if (n >= 32) return CopyEnds<32>(d, s, n);
        if (n >= 16) return CopyEnds<16>(d, s, n);
        if (n >= 8) return CopyEnds<8>(d, s, n);
        if (n >= 4) return CopyEnds<4>(d, s, n);
        // 1..3 bytes: the first, the middle and the last byte cover them all.
        const unsigned char first = s[0], middle = s[n / 2], last = s[n - 1];
        d[0] = first;
        d[n / 2] = middle;
        d[n - 1] = last;
    }
#pragma GCC diagnostic pop
};

// Frees a block from TAVMem::Alloc: the deleter that lets a std::unique_ptr own one, so
// scratch memory goes back on every path.
struct TAVMemFree {
    void operator()(void* p) const { TAVMem::Free(p); }
};
