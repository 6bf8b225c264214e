/*
 * Wraps a buffered C runtime file opened from a UTF-16 path, and each stream method passes
 * straight through to stdio. When no file was opened, Flush, Seek and Tell return -1, while Read
 * and Write return 0. Close also deletes the object, so it must be heap-allocated and must not be
 * used afterwards.
 */
#include "TAVFileWinCE.h"

#include "TAVTextUtil.h"
#include "platform/Files.h"

TAVFileWinCE::TAVFileWinCE(const wchar* path, int mode)
{
    static const char* const kModes[] = {"rb", "wb", "w+b", "r+b"};
    if (!path || mode < 0 || mode > MODE_UPDATE) return;
    file = tavplat::OpenFile(std::u16string_view(path, size_t(TAVTextUtil::Strlen(path))),
                             kModes[mode]);
}

void TAVFileWinCE::Close()
{
    if (file) std::fclose(file);
    delete this;
}

int TAVFileWinCE::Flush()
{
    return file ? std::fflush(file) : -1;
}

int TAVFileWinCE::Write(void* buf, int size, int count)
{
    if (!file || size <= 0 || count <= 0) return 0;
    // Counts whole items, so with size 4 a trailing partial item is not counted.
    return int(std::fwrite(buf, size_t(size), size_t(count), file));
}

int TAVFileWinCE::Read(void* buf, int size, int count)
{
    if (!file || size <= 0 || count <= 0) return 0;
    return int(std::fread(buf, size_t(size), size_t(count), file));
}

int TAVFileWinCE::Seek(int offset, int origin)
{
    if (!file) return -1;
    // Any origin other than current or end is taken as the start.
    int whence = origin == SEEK_FROM_CURRENT ? SEEK_CUR : origin == SEEK_FROM_END ? SEEK_END : SEEK_SET;
    return std::fseek(file, offset, whence);
}

int TAVFileWinCE::Tell()
{
    return file ? int(std::ftell(file)) : -1;
}
