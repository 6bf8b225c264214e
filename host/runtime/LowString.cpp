/*
 * Builds a TAVString by placement new in a 4096-byte low block; the destructor destroys it by
 * hand, then unmaps.
 */
#include "LowString.h"

#include <new>

#include "platform/LowMemory.h"

namespace {

constexpr size_t kBlockSize = 4096;

}  // namespace

LowString::LowString()
{
    block_ = tavplat::MapLowMemory(kBlockSize);
    if (block_) string_ = new (block_) TAVString();
}

LowString::~LowString()
{
    if (string_) string_->~TAVString();
    tavplat::UnmapLowMemory(block_, kBlockSize);
}
