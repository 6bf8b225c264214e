/*
 * Implements the in-memory stream as a byte vector and a cursor: Write grows the vector as needed,
 * Read copies whole items up to the end, and Seek moves the cursor anywhere from 0 to INT_MAX.
 */
#include "TAVByteStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

TAVByteStream* TAVByteStream::Create(std::span<const unsigned char> content)
{
    TAVByteStream* s = new TAVByteStream();
    s->bytes.assign(content.begin(), content.end());
    return s;
}

TAVByteStream* TAVByteStream::Create(std::string_view content)
{
    auto* first = reinterpret_cast<const unsigned char*>(content.data());
    return Create(std::span<const unsigned char>(first, content.size()));
}

void TAVByteStream::Close()
{
    delete this;
}

int TAVByteStream::Flush()
{
    return 0;
}

int TAVByteStream::Write(void* buf, int size, int count)
{
    if (size <= 0 || count <= 0) return 0;
    size_t n = size_t(size) * size_t(count);
    // Positions are reported as int: the content never grows past what Tell can report.
    if (pos + n > size_t(INT_MAX)) return 0;
    // Writing past the end resizes the vector, and resize zero-fills the new bytes, so a gap reads
    // as zeros.
    if (pos + n > bytes.size()) bytes.resize(pos + n);
    std::memcpy(bytes.data() + pos, buf, n);
    pos += n;
    return count;
}

int TAVByteStream::Read(void* buf, int size, int count)
{
    if (size <= 0 || count <= 0) return 0;
    // The count goes up before the end checks, so a Read at the end still counts in ReadCalls.
    ++readCalls;
    if (pos >= bytes.size()) return 0;
    // Only whole items are copied: with 10 bytes left, size 4 and count 5, two items (8 bytes) are
    // read and 2 bytes remain.
    size_t items = std::min(size_t(count), (bytes.size() - pos) / size_t(size));
    if (items == 0) return 0;
    std::memcpy(buf, bytes.data() + pos, items * size_t(size));
    pos += items * size_t(size);
    return int(items);
}

int TAVByteStream::Seek(int offset, int origin)
{
    long long base = origin == SEEK_FROM_CURRENT ? (long long)pos
                   : origin == SEEK_FROM_END     ? (long long)bytes.size()
                                                 : 0;
    long long target = base + offset;
    if (target < 0 || target > INT_MAX) return -1;
    pos = size_t(target);
    return 0;
}

int TAVByteStream::Tell()
{
    return int(pos);
}
