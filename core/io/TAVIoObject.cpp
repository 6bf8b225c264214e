#include "TAVIoObject.h"

#include "TAVDebug.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"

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
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_WRITE);
    if (!s) return -1;
    SaveDataToStream(s.get());
    return 0;
}

int TAVIoObject::LoadFromFile(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) {
        // The path goes in as an argument, never as the format: it may contain '%'.
        TAVDebug::DPF(u"Can't Open File: %s", path.c_str());
        return -1;
    }
    LoadDataFromStream(s.get());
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
    // A truncated header is never taken for a header of zeros: each word counts only
    // when it was read whole.
    TAVStreamReader in(s);
    if (in.U32() != classId || !in.Ok()) return -1;
    if (in.I32() != subType || !in.Ok()) return -1;

    // The name is stored as its length L and, when L > 0, L + 1 bytes. A length the
    // stream cannot hold marks a damaged header: reject it before anything is allocated.
    int64_t start = in.Tell();
    int32_t length = in.I32();
    if (!in.Ok() || (length > 0 && length >= in.Remaining())) return -1;
    in.Seek(start);
    name.FromAsciiFile(s);

    LoadDataFromStream(s);
    return 0;
}

int TAVIoObject::SaveObjectToFile(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_WRITE);
    if (!s) return -1;
    return SaveObjectToStream(s.get());
}

int TAVIoObject::LoadObjectToFile(const TAVString& path)
{
    TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ);
    if (!s) return -1;
    return LoadObjectFromStream(s.get());
}

TAVIoObject* TAVIoObject::CreateFromFile(const TAVString&)
{
    return nullptr;
}

TAVIoObject* TAVIoObject::CreateFromStream(TAVStream*)
{
    return nullptr;
}
