#include "TAVStream.h"

#include "PackageEntryOpen.h"
#include "TAVFileWinCE.h"
#include "TAVString.h"

void TAVStream::WriteInt(int v)
{
    Write(&v, 4, 1);
}

void TAVStream::WriteFloat(float v)
{
    Write(&v, 4, 1);
}

// Values are read as four 1-byte items: every stream family then reports the bytes it
// delivered (files count items, memory streams count bytes), so a short read is seen and
// gives 0 instead of a half-filled value.
int TAVStream::ReadInt()
{
    int v = 0;
    if (Read(&v, 1, 4) != 4) return 0;
    return v;
}

float TAVStream::ReadFloat()
{
    float v = 0.0f;
    if (Read(&v, 1, 4) != 4) return 0.0f;
    return v;
}

TAVStream* TAVStream::CreateStream(const wchar* path, int mode)
{
    if (!path) return nullptr;
    const wchar* at = TAVTextUtil::Strrchr(path, u'@');
    if (!at) return CreateSimpleStream(path, mode);

    // The container may itself be an entry of another package: resolve it recursively.
    // Writing an entry must not truncate the package around it, so the container is
    // opened for update rather than in the entry's own mode.
    TAVString container(path, int(at - path));
    TAVStream* outer = CreateStream(container.c_str(), mode == MODE_READ ? MODE_READ : MODE_UPDATE);
    if (!outer) return nullptr;
    return tavio::OpenPackageEntry(outer, at, mode);
}

TAVStream* TAVStream::CreateSimpleStream(const wchar* path, int mode)
{
    if (!path) return nullptr;
    TAVFileWinCE* file = new TAVFileWinCE(path, mode);
    if (!file->IsOpen()) {
        file->Close();
        return nullptr;
    }
    return file;
}
