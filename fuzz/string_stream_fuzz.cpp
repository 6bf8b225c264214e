// Arbitrary bytes read as a run of stored strings, in the UTF-16 or the 8-bit encoding,
// straight from a stream or through a memory file. Beyond crashes and sanitizer reports it
// checks that every decoded string is terminated and that writing it out and reading it
// back gives the same units.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVMemFile.h"
#include "TAVString.h"


namespace {

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

bool SameUnits(const TAVString& a, const TAVString& b)
{
    return a.count == b.count &&
           (a.count == 0 || std::memcmp(a.data, b.data, size_t(a.count) * sizeof(wchar)) == 0);
}

void Decode(TAVString& s, TAVStream* stream, bool ascii)
{
    if (ascii)
        s.FromAsciiFile(stream);
    else
        s.FromFile(stream);
}

void CheckRoundTrip(TAVString& s, bool ascii)
{
    auto out = TAVOpenByteStream();
    if (ascii)
        s.ToAsciiFile(out.get(), 1);
    else
        s.ToFile(out.get());
    out->Seek(0, TAVStream::SEEK_FROM_START);
    TAVString back;
    Decode(back, out.get(), ascii);
    Check(SameUnits(s, back));
    Check(out->Tell() == int(out->Bytes().size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool ascii = data[0] & 1;
    const bool throughMemory = data[0] & 2;

    auto source = TAVOpenByteStream(std::vector<unsigned char>(data + 1, data + size));
    TAVStream* stream = source.get();
    TAVMemFile* memory = nullptr;
    if (throughMemory) {
        memory = TAVMemFile::CreateFile(source.get(), 0);
        if (!memory) return 0;
        stream = memory;
    }

    for (;;) {
        int before = stream->Tell();
        TAVString s(u"previous");
        Decode(s, stream, ascii);
        Check(s.count == 0 || (s.count <= s.capacity && s.Data()[s.count - 1] == 0));
        Check(s.count == 0 || s.count * int64_t(ascii ? 1 : 2) <= int64_t(size));
        CheckRoundTrip(s, ascii);
        if (stream->Tell() == before) break;  // nothing more could be read
    }

    if (memory) memory->Close();
    return 0;
}
