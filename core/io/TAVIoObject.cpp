#include "TAVIoObject.h"

#include "StreamBounds.h"
#include "TAVDebug.h"
#include "TAVStream.h"

namespace {

// Closes a stream when the scope ends, whichever way it ends.
struct StreamCloser {
    TAVStream* s;
    ~StreamCloser()
    {
        if (s) s->Close();
    }
};

// Reads one header word; false when the stream ends first, so a truncated header is
// never taken for a header of zeros.
bool ReadWord(TAVStream* s, uint32_t& v)
{
    return s->Read(&v, 1, 4) == 4;
}

}  // namespace

int TAVIoObject::SaveDataToStream(TAVStream*)
{
    return 0;
}

int TAVIoObject::LoadDataFromStream(TAVStream*)
{
    return 0;
}

int TAVIoObject::SaveToFile(const TAVString& path)
{
    StreamCloser s{TAVStream::CreateStream(path.c_str(), TAVStream::MODE_WRITE)};
    if (!s.s) return -1;
    SaveDataToStream(s.s);
    return 0;
}

int TAVIoObject::LoadFromFile(const TAVString& path)
{
    StreamCloser s{TAVStream::CreateStream(path.c_str(), TAVStream::MODE_READ)};
    if (!s.s) {
        // The path goes in as an argument, never as the format: it may contain '%'.
        TAVDebug::DPF(u"Can't Open File: %s", path.c_str());
        return -1;
    }
    LoadDataFromStream(s.s);
    return 0;
}

int TAVIoObject::SaveInfo(TAVStream* s)
{
    s->WriteInt(int(classId));
    s->WriteInt(subType);
    name.ToFile(s);
    return 0;
}

int TAVIoObject::SaveObjectToStream(TAVStream* s)
{
    s->WriteInt(int(classId));
    s->WriteInt(subType);
    name.ToAsciiFile(s, 1);
    SaveDataToStream(s);
    return 0;
}

int TAVIoObject::LoadObjectFromStream(TAVStream* s)
{
    uint32_t word = 0;
    if (!ReadWord(s, word) || word != classId) return -1;
    if (!ReadWord(s, word) || int32_t(word) != subType) return -1;

    // The name is stored as its length L and, when L > 0, L + 1 bytes. A length the
    // stream cannot hold marks a damaged header: reject it before anything is allocated.
    int start = s->Tell();
    if (!ReadWord(s, word)) return -1;
    int32_t length = int32_t(word);
    if (length > 0 && length >= TAVStreamBytesLeft(s)) return -1;
    s->Seek(start, TAVStream::SEEK_FROM_START);
    name.FromAsciiFile(s);

    LoadDataFromStream(s);
    return 0;
}

int TAVIoObject::SaveObjectToFile(const TAVString& path)
{
    StreamCloser s{TAVStream::CreateStream(path.c_str(), TAVStream::MODE_WRITE)};
    if (!s.s) return -1;
    return SaveObjectToStream(s.s);
}

int TAVIoObject::LoadObjectToFile(const TAVString& path)
{
    StreamCloser s{TAVStream::CreateStream(path.c_str(), TAVStream::MODE_READ)};
    if (!s.s) return -1;
    return LoadObjectFromStream(s.s);
}

TAVIoObject* TAVIoObject::CreateFromFile(const TAVString&)
{
    return nullptr;
}

TAVIoObject* TAVIoObject::CreateFromStream(TAVStream*)
{
    return nullptr;
}
