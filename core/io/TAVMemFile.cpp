/*
 * Wraps a stream in memory in one of two ways. For reading, every byte from the source's current
 * position to its end is loaded into one buffer, and all reads and seeks then work on that buffer.
 * For writing, bytes collect in a fixed buffer that is handed to the inner stream whenever it
 * fills, on Flush and on Close. In both cases base records where in the source the content starts,
 * and Close leaves a kept inner stream just past what was consumed or written.
 */
#include "TAVMemFile.h"

#include "TAVMem.h"
#include "TAVStreamReader.h"

TAVMemFile* TAVMemFile::CreateFile(const wchar* path, int mode)
{
    if (mode != 0 && mode != 1) return nullptr;
    TAVStream* s = CreateStream(path, mode);
    if (!s) return nullptr;

    TAVMemFile* m = new TAVMemFile();
    m->mode = mode;
    bool ok;
    if (mode == 0) {
        ok = m->LoadFrom(s);
        s->Close();  // the whole content is held: the file is not needed any more
        m->base = 0;
    } else {
        ok = m->StartWriting(s);
        // The path form opened this stream itself, so the memory file closes it on Close.
        m->ownsInner = true;
        if (!ok) s->Close();
    }
    if (!ok) {
        delete m;
        return nullptr;
    }
    return m;
}

TAVMemFile* TAVMemFile::CreateFile(TAVStream* s, int mode)
{
    if (!s) return nullptr;
    TAVMemFile* m = new TAVMemFile();
    m->mode = mode;
    bool ok = false;
    switch (mode) {
    case 0:
    case MODE_READ_DETACHED:
        ok = m->LoadFrom(s);
        // Only mode 0 keeps the source, so that Close can seek it to just past the bytes read; in
        // mode 4 the memory file never touches the source again.
        if (mode == 0) m->inner = s;
        break;
    case 1:
    case MODE_WRITE_OWNED:
        ok = m->StartWriting(s);
        m->ownsInner = mode == MODE_WRITE_OWNED;
        break;
    default:
        break;
    }
    if (!ok) {
        m->inner = nullptr;
        delete m;
        return nullptr;
    }
    return m;
}

bool TAVMemFile::LoadFrom(TAVStream* s)
{
    TAVStreamReader in(s);
    if (!in.Ok()) return false;
    base = int(in.Tell());
    size = int(in.Remaining());
    if (size > 0) {
        buffer = static_cast<unsigned char*>(TAVMem::Alloc(size));
        if (!buffer) return false;
        // If the source delivers less than it measured, the reader leaves the whole
        // buffer zeroed rather than part stale memory.
        in.Bytes(buffer, size_t(size));
    }
    cursor = buffer;
    return true;
}

bool TAVMemFile::StartWriting(TAVStream* target)
{
    inner = target;
    base = target->Tell();
    size = 0;
    buffer = static_cast<unsigned char*>(TAVMem::Alloc(WRITE_BUFFER_SIZE));
    cursor = buffer;
    return buffer != nullptr;
}

void TAVMemFile::Close()
{
    Flush();
    // A read-mode source ends up at base plus the bytes consumed: with base 100 and 30 bytes read,
    // it is left at 130.
    if (inner) inner->Seek(base + (IsReadMode() ? int(cursor - buffer) : size), SEEK_FROM_START);
    TAVMem::Free(buffer);
    if (inner && ownsInner) inner->Close();
    delete this;
}

int TAVMemFile::Flush()
{
    if (IsReadMode()) return 0;
    int pending = int(cursor - buffer);
    if (pending > 0) inner->Write(buffer, 1, pending);
    inner->Flush();
    cursor = buffer;
    return 0;
}

int TAVMemFile::Write(void* buf, int itemSize, int count)
{
    if (IsReadMode() || itemSize <= 0 || count <= 0) return 0;
    const unsigned char* src = static_cast<const unsigned char*>(buf);
    int n = itemSize * count;
    // size counts every byte accepted, flushed or not, which is why Tell in write mode is base +
    // size.
    size += n;
    int held = int(cursor - buffer);
    // Fill the buffer to exactly its size, flush it, and carry on with what remains.
    while (held + n >= WRITE_BUFFER_SIZE) {
        int part = WRITE_BUFFER_SIZE - held;
        TAVMem::Copy(cursor, src, part);
        cursor += part;
        Flush();
        src += part;
        n -= part;
        held = 0;
    }
    TAVMem::Copy(cursor, src, n);
    cursor += n;
    // Always 0, never the count written.
    return 0;
}

int TAVMemFile::Read(void* buf, int itemSize, int count)
{
    if (!IsReadMode() || itemSize <= 0 || count <= 0) return 0;
    int left = size - int(cursor - buffer);
    long long wanted = (long long)itemSize * count;
    // Clamped to the bytes left, so a short read returns fewer bytes, not a count of whole items.
    int n = wanted < left ? int(wanted) : left;
    TAVMem::Copy(buf, cursor, n);
    cursor += n;
    return n;
}

int TAVMemFile::Seek(int offset, int origin)
{
    // A write-mode file cannot seek: it returns 0 without moving.
    if (!IsReadMode()) return 0;
    long long pos = cursor - buffer;
    switch (origin) {
    case SEEK_FROM_START: pos = offset; break;
    case SEEK_FROM_CURRENT: pos += offset; break;
    case SEEK_FROM_END: pos = (long long)size + offset; break;
    default: break;
    }
    if (pos < 0) pos = 0;
    if (pos > size) pos = size;
    cursor = buffer + pos;
    return int(pos);
}

int TAVMemFile::Tell()
{
    // In read mode this is the offset within the held bytes, without base.
    return IsReadMode() ? int(cursor - buffer) : base + size;
}
