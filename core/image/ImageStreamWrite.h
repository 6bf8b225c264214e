// Checked writes for the imaging savers: each write asks for 1-byte items, so that file,
// memory and package streams all report the bytes they took and a short write is seen.
// (Reading goes through TAVStreamReader.)
#pragma once

#include <bit>
#include <cstdint>

#include "TAVStream.h"

// The file formats are little-endian and are written straight from memory.
static_assert(std::endian::native == std::endian::little);

namespace tavimage {

inline bool WriteBytes(TAVStream* s, const void* buf, int n)
{
    return n <= 0 || s->Write(const_cast<void*>(buf), 1, n) == n;
}

inline bool WriteInt32(TAVStream* s, int32_t v)
{
    return WriteBytes(s, &v, 4);
}

}  // namespace tavimage
