#include "TAVCmpPkFile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CodedBlocks.h"
#include "TAVDataCodec.h"
#include "TAVMem.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"

namespace {

using Buffer = std::unique_ptr<unsigned char, TAVMemFree>;

// Decodes the data-encoder stream at the position of `s` into a new block of exactly
// `size` bytes; null when the stream is corrupt or yields any other number of bytes.
//
// The memory grows with the bytes actually decoded, never with the size the directory
// claims, so a damaged entry cannot make us reserve gigabytes for a few blocks. The
// encoder cuts its input into blocks of TAVDataEncoder::BLOCK_SIZE bytes, so a block that
// decodes to more than that is not one it wrote and is rejected.
Buffer DecodeEntry(TAVStream* s, int size)
{
    TAVStreamReader in(s);
    int32_t method = in.I32();
    if (!in.Ok()) return nullptr;

    if (method == TAVCODEC_RAW) {
        if (!in.Holds(size)) return nullptr;
        Buffer raw(static_cast<unsigned char*>(TAVMem::Alloc(size)));
        if (!raw || !in.Bytes(raw.get(), size_t(size))) return nullptr;
        return raw;
    }

    TAVRef<TAVBlockDecoder> coder(TAVDataDecoder::CreateBlockDecoder(method));
    if (!coder) return nullptr;
    Buffer out;
    int capacity = 0;
    int decoded = 0;
    std::vector<unsigned char> block;
    for (;;) {
        int n = tavio::ReadCodedBlock(in, block);
        if (n < 0) return nullptr;
        if (n == 0) break;

        int room = std::min(size - decoded, TAVDataEncoder::BLOCK_SIZE);
        if (decoded + room > capacity) {
            int grown = int(std::min<int64_t>(size, std::max<int64_t>(decoded + room, int64_t(capacity) * 2)));
            auto* p = static_cast<unsigned char*>(TAVMem::Realloc(out.get(), grown));
            if (!p) return nullptr;
            out.release();
            out.reset(p);
            capacity = grown;
        }
        coder->SetOutputBuffer(out.get() + decoded, room);
        int produced = coder->DecodeDataBlock(block.data(), n, 3);
        if (produced < 0 || produced > room) return nullptr;
        decoded += produced;
    }
    if (decoded != size) return nullptr;
    return out;
}

}  // namespace

TAVCmpPkFile* TAVCmpPkFile::CreateFile(TAVStream* container, TAVPKFileEntry& e, int mode)
{
    if (mode != 0 && mode != 1) return nullptr;
    TAVCmpPkFile* f = new TAVCmpPkFile();
    f->mode = mode;
    if (mode == 0 && e.size != 0) {
        Buffer data;
        if (container && e.offset >= 0 && e.size > 0) {
            container->Seek(e.offset, SEEK_FROM_START);
            if (container->Tell() == e.offset) data = DecodeEntry(container, e.size);
        }
        if (!data) {
            delete f;
            return nullptr;
        }
        f->size = e.size;
        f->buffer = data.release();
    }
    f->cursor = f->buffer;
    return f;
}

void TAVCmpPkFile::Close()
{
    TAVMem::Free(buffer);
    delete this;
}

int TAVCmpPkFile::Flush()
{
    return 0;
}

int TAVCmpPkFile::Write(void*, int, int)
{
    return 0;
}

int TAVCmpPkFile::Read(void* buf, int itemSize, int count)
{
    if (itemSize <= 0 || count <= 0) return 0;
    int left = size - int(cursor - buffer);
    int n = int(std::min<int64_t>(int64_t(itemSize) * count, left));
    TAVMem::Copy(buf, cursor, n);
    cursor += n;
    return n;
}

int TAVCmpPkFile::Seek(int offset, int origin)
{
    int64_t pos = cursor - buffer;
    switch (origin) {
    case SEEK_FROM_START: pos = offset; break;
    case SEEK_FROM_CURRENT: pos += offset; break;
    case SEEK_FROM_END: pos = int64_t(size) + offset; break;
    default: break;
    }
    pos = std::clamp<int64_t>(pos, 0, size);
    cursor = buffer + pos;
    return int(pos);
}

int TAVCmpPkFile::Tell()
{
    return int(cursor - buffer);
}
