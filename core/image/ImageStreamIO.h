// Checked stream access for the imaging loaders and savers. Every read asks for 1-byte
// items, so that file, memory and package streams all report the bytes they delivered
// and a short stream is always seen.
#pragma once

#include <bit>

#include "TAVStream.h"
#include "TAVString.h"

// The file formats are little-endian and are read and written straight from memory.
static_assert(std::endian::native == std::endian::little);

namespace tavimage {

inline bool ReadBytes(TAVStream* s, void* buf, int n)
{
    return n <= 0 || s->Read(buf, 1, n) == n;
}

inline bool ReadInt32(TAVStream* s, int32_t& v)
{
    return ReadBytes(s, &v, 4);
}

inline bool WriteBytes(TAVStream* s, const void* buf, int n)
{
    return n <= 0 || s->Write(const_cast<void*>(buf), 1, n) == n;
}

inline bool WriteInt32(TAVStream* s, int32_t v)
{
    return WriteBytes(s, &v, 4);
}

// A stream opened from a path, closed when the scope ends.
class ScopedStream {
public:
    ScopedStream(const TAVString& path, int mode) : s_(TAVStream::CreateStream(path.c_str(), mode)) {}
    ~ScopedStream()
    {
        if (s_) s_->Close();
    }
    ScopedStream(const ScopedStream&) = delete;
    ScopedStream& operator=(const ScopedStream&) = delete;

    TAVStream* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    TAVStream* s_;
};

// Decodes one data-encoder buffer of exactly `size` bytes: fails (false) when the stream
// is short or corrupt, or when the coded data holds more or fewer bytes than `size`.
bool DecodeExactly(TAVStream* s, unsigned char* data, int size);

// Smallest number of stream bytes in which the data encoder can store `size` bytes: raw,
// or at least one length word and one byte per block plus the method and end words.
// Lets a loader refuse a size that the stream cannot hold before allocating for it.
int MinEncodedBytes(int size);

}  // namespace tavimage
