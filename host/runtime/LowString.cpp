#include "LowString.h"

#include <new>
#include <sys/mman.h>

namespace {

constexpr size_t kBlockSize = 4096;

void* MapBelow4GB()
{
#ifdef MAP_32BIT
    void* p = mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (p != MAP_FAILED) return p;
#endif
    // Where MAP_32BIT is not available, ask for free pages at a few low addresses.
    for (uintptr_t hint = 0x10000000; hint < 0xF0000000; hint += 0x10000000) {
        void* q = mmap(reinterpret_cast<void*>(hint), kBlockSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (q != MAP_FAILED) return q;
    }
    return nullptr;
}

}  // namespace

LowString::LowString()
{
    block_ = MapBelow4GB();
    if (block_ && reinterpret_cast<uintptr_t>(block_) + kBlockSize <= 0x100000000ull)
        string_ = new (block_) TAVString();
}

LowString::~LowString()
{
    if (string_) string_->~TAVString();
    if (block_) munmap(block_, kBlockSize);
}
