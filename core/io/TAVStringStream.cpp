// TAVString's two on-stream encodings: UTF-16 with a length ("ToFile") and 8-bit text with
// an optional length ("ToAsciiFile"). Lengths are little-endian 32-bit integers.
#include <bit>

#include "TAVStream.h"
#include "TAVStreamReader.h"
#include "TAVString.h"

// Units are written and read as they lie in memory; every file of the system is
// little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// Reads a stored length and checks that `bytesPerUnit` bytes for each of length + 1 units
// are left, so a corrupt length cannot ask for gigabytes. Returns the length, or 0 when
// the string is to stay empty.
int ReadCheckedLength(TAVStreamReader& in, int bytesPerUnit)
{
    int32_t length = in.I32();
    if (length < 1) return 0;
    return in.Holds((int64_t(length) + 1) * bytesPerUnit) ? length : 0;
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
    TAVStreamReader in(s);
    int length = ReadCheckedLength(in, int(sizeof(wchar)));
    if (length == 0) return;
    SetSize(length + 1);
    if (!in.Bytes(Data(), size_t(length + 1) * sizeof(wchar))) {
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
    TAVStreamReader in(s);
    int length = ReadCheckedLength(in, 1);
    if (length == 0) return;
    SetSize(length + 1);
    // The bytes land at the front of the unit storage and are widened in place from the
    // end, where each unit's two bytes only cover bytes already widened.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(Data());
    if (!in.Bytes(bytes, size_t(length) + 1)) {
        Clear();
        return;
    }
    for (int i = length; i >= 0; --i) Data()[i] = WidenSigned(bytes[i]);
    Data()[length] = 0;
}
