// TAVString's two on-stream encodings: UTF-16 with a length ("ToFile") and 8-bit text with
// an optional length ("ToAsciiFile"). Lengths are little-endian 32-bit integers.
#include <bit>

#include "TAVStream.h"
#include "TAVString.h"

// Units are written and read as they lie in memory; every file of the system is
// little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// Bytes from the stream's position to its end. Stored lengths are checked against this
// before anything is allocated, so a corrupt length cannot ask for gigabytes.
int64_t BytesLeft(TAVStream* s)
{
    int position = s->Tell();
    s->Seek(0, TAVStream::SEEK_FROM_END);
    int end = s->Tell();
    s->Seek(position, TAVStream::SEEK_FROM_START);
    return (position < 0 || end < position) ? 0 : int64_t(end) - position;
}

// Reads by single bytes so that streams counting items and streams counting bytes report
// the same number.
bool ReadExactly(TAVStream* s, void* buf, int bytes)
{
    return s->Read(buf, 1, bytes) == bytes;
}

// Reads a stored length and checks that `bytesPerUnit` bytes for each of length + 1 units
// are left in the stream. Returns the length, or 0 when the string is to stay empty.
int ReadCheckedLength(TAVStream* s, int bytesPerUnit)
{
    int length = s->ReadInt();
    if (length < 1) return 0;
    int64_t needed = (int64_t(length) + 1) * bytesPerUnit;
    return needed <= BytesLeft(s) ? length : 0;
}

wchar WidenSigned(unsigned char byte)
{
    // Bytes 0x80..0xFF become 0xFF80..0xFFFF, as the system has always read them.
    return wchar(int16_t(static_cast<signed char>(byte)));
}

}  // namespace

void TAVString::ToFile(TAVStream* s)
{
    if (!s) return;
    int length = Length();
    s->WriteInt(length);
    if (length > 0) s->Write(Data(), int(sizeof(wchar)), length + 1);
}

void TAVString::FromFile(TAVStream* s)
{
    Clear();
    if (!s) return;
    int length = ReadCheckedLength(s, int(sizeof(wchar)));
    if (length == 0) return;
    SetSize(length + 1);
    if (!ReadExactly(s, Data(), (length + 1) * int(sizeof(wchar)))) {
        Clear();
        return;
    }
    // The stored terminator is not trusted: a corrupt one would leave the text unended.
    Data()[length] = 0;
}

void TAVString::ToAsciiFile(TAVStream* s, int withLength)
{
    if (!s) return;
    int length = Length();
    if (withLength) s->WriteInt(length);
    if (length == 0) return;
    // The terminator goes out only when a length tells the reader where the text ends.
    int units = withLength ? length + 1 : length;
    const wchar* text = c_str();
    unsigned char chunk[256];
    for (int done = 0; done < units;) {
        int n = units - done < int(sizeof(chunk)) ? units - done : int(sizeof(chunk));
        for (int i = 0; i < n; ++i) chunk[i] = static_cast<unsigned char>(text[done + i]);
        s->Write(chunk, 1, n);
        done += n;
    }
}

void TAVString::FromAsciiFile(TAVStream* s)
{
    Clear();
    if (!s) return;
    int length = ReadCheckedLength(s, 1);
    if (length == 0) return;
    SetSize(length + 1);
    // The bytes land at the front of the unit storage and are widened in place from the
    // end, where each unit's two bytes only cover bytes already widened.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(Data());
    if (!ReadExactly(s, bytes, length + 1)) {
        Clear();
        return;
    }
    for (int i = length; i >= 0; --i) Data()[i] = WidenSigned(bytes[i]);
    Data()[length] = 0;
}
