/*
 * Bounds-checked reading over either a caller's TAVStream or a span of memory, keeping an absolute
 * position and end so that every read is measured against what remains. Take is the single path
 * for fixed-size reads: it checks the size, copies from memory or from the stream, and on any
 * shortfall zero-fills the destination and clears ok_, which Seek, Skip, Holds and Count clear as
 * well. Multi-byte values are copied as the native bytes lie, hence the little-endian assertion.
 */
#include "TAVStreamReader.h"

#include <bit>
#include <cstring>

#include "TAVStream.h"

static_assert(std::endian::native == std::endian::little);

TAVStreamReader::TAVStreamReader(TAVStream* s) : stream_(s)
{
    if (!s) {
        ok_ = false;
        return;
    }
    // The end is found by seeking to the stream's end and back to where it stood; size_ is that
    // absolute end offset, so pos_ and size_ share the stream's coordinates.
    int pos = s->Tell();
    s->Seek(0, TAVStream::SEEK_FROM_END);
    int end = s->Tell();
    s->Seek(pos, TAVStream::SEEK_FROM_START);
    if (pos < 0 || end < pos) {
        ok_ = false;
        return;
    }
    pos_ = pos;
    size_ = end;
}

// A memory reader starts at offset 0 with ok_ true, and its Seek never touches a stream.
TAVStreamReader::TAVStreamReader(std::span<const uint8_t> bytes)
    : mem_(bytes.data()), size_(int64_t(bytes.size()))
{
}

int64_t TAVStreamReader::Remaining() const
{
    return ok_ ? size_ - pos_ : 0;
}

bool TAVStreamReader::Seek(int64_t pos)
{
    if (!ok_ || pos < 0 || pos > size_) return ok_ = false;
    // Streams disagree on what Seek returns (0, or the new position for memory files and
    // compressed package entries), so the position reached is what counts.
    if (stream_) {
        stream_->Seek(int(pos), TAVStream::SEEK_FROM_START);
        if (stream_->Tell() != pos) return ok_ = false;
    }
    pos_ = pos;
    return true;
}

bool TAVStreamReader::Skip(int64_t n)
{
    // n is compared with what remains rather than pos_ + n with size_, so a huge n cannot overflow
    // the sum.
    if (!ok_ || n < 0 || n > size_ - pos_) return ok_ = false;
    return Seek(pos_ + n);
}

bool TAVStreamReader::Take(void* dst, size_t n)
{
    if (!ok_ || int64_t(n) > size_ - pos_) {
        ok_ = false;
        // Zero-filling is why U8, U16 and U32 return 0 after a failure even though their locals
        // start uninitialised.
        std::memset(dst, 0, n);
        return false;
    }
    if (n == 0) return true;
    if (mem_) {
        std::memcpy(dst, mem_ + pos_, n);
    } else if (stream_->Read(dst, 1, int(n)) != int(n)) {
        // The stream delivered less than its size promised: treat it as the end.
        ok_ = false;
        std::memset(dst, 0, n);
        return false;
    }
    pos_ += int64_t(n);
    return true;
}

uint8_t TAVStreamReader::U8()
{
    uint8_t v;
    Take(&v, 1);
    return v;
}

uint16_t TAVStreamReader::U16()
{
    uint16_t v;
    Take(&v, 2);
    return v;
}

uint32_t TAVStreamReader::U32()
{
    uint32_t v;
    Take(&v, 4);
    return v;
}

uint16_t TAVStreamReader::U16BE()
{
    uint16_t v = U16();
    // Example: the bytes 12 34 load little-endian as 0x3412, and the swap gives 0x1234.
    return uint16_t(v >> 8 | v << 8);
}

uint32_t TAVStreamReader::U32BE()
{
    return __builtin_bswap32(U32());
}

float TAVStreamReader::F32()
{
    return std::bit_cast<float>(U32());
}

bool TAVStreamReader::Bytes(void* dst, size_t n)
{
    return Take(dst, n);
}

size_t TAVStreamReader::BytesUpTo(void* dst, size_t n)
{
    int64_t left = Remaining();
    // After a failure Remaining is 0, so nothing is read and 0 comes back without ok_ changing.
    size_t take = int64_t(n) < left ? n : size_t(left);
    if (take == 0) return 0;
    if (mem_) {
        std::memcpy(dst, mem_ + pos_, take);
        pos_ += int64_t(take);
        return take;
    }
    int got = stream_->Read(dst, 1, int(take));
    // A negative count from the stream is reported as 0 bytes, and the position stays where it
    // was.
    if (got <= 0) return 0;
    pos_ += got;
    return size_t(got);
}

bool TAVStreamReader::Holds(int64_t bytes)
{
    if (bytes < 0 || bytes > Remaining()) return ok_ = false;
    return true;
}

uint32_t TAVStreamReader::Count(int64_t count, int64_t itemBytes)
{
    if (count < 0 || itemBytes < 0 || count > UINT32_MAX) {
        ok_ = false;
        return 0;
    }
    // Dividing what remains avoids multiplying count by itemBytes; with 7999 bytes left and 8-byte
    // items a count of 1000 fails, since 7999 / 8 is 999. An itemBytes of 0 checks only the range.
    if (itemBytes > 0 && count > Remaining() / itemBytes) {
        ok_ = false;
        return 0;
    }
    return ok_ ? uint32_t(count) : 0;
}
