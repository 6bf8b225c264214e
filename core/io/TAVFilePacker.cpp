#include "TAVFilePacker.h"

#include <vector>

#include "CodedBlocks.h"
#include "TAVDataCodec.h"
#include "TAVRef.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"

namespace {

// Room for one encoded block: the worst case of either coder on a full source block
// (LZ may spend 12 bits on a byte; deflate adds a few bytes to incompressible input).
// The whole buffer is declared to the coder, so no block is ever cut short.
constexpr int ENCODED_BUFFER_SIZE = 2 * TAVFilePacker::BLOCK_SIZE;

int PackStream(TAVStream* src, TAVStream* dst, int method)
{
    src->Seek(0, TAVStream::SEEK_FROM_END);
    int sourceSize = src->Tell();
    src->Seek(0, TAVStream::SEEK_FROM_START);
    dst->WriteInt(method);
    dst->WriteInt(sourceSize);

    TAVRef<TAVBlockEncoder> coder(TAVDataEncoder::CreateBlockEncoder(method));
    if (!coder) return -1;
    std::vector<unsigned char> block(TAVFilePacker::BLOCK_SIZE);
    std::vector<unsigned char> encoded(ENCODED_BUFFER_SIZE);
    coder->SetOutputBuffer(encoded.data(), ENCODED_BUFFER_SIZE);
    for (;;) {
        // Single-byte items: every stream family reports the bytes it delivered.
        int length = src->Read(block.data(), 1, TAVFilePacker::BLOCK_SIZE);
        if (length <= 0) break;
        int n = coder->EncodeDataBlock(block.data(), length, 3);
        if (n <= 0) return -1;
        dst->WriteInt(n);
        dst->Write(encoded.data(), 1, n);
    }
    dst->WriteInt(0);
    return 0;
}

int UnpackStream(TAVStream* src, const TAVString& dstPath)
{
    // Block lengths come from the file: each is checked against what the source still
    // holds before a buffer grows for it.
    TAVStreamReader in(src);
    int32_t method = in.I32();
    if (!in.Ok()) return -1;
    TAVRef<TAVBlockDecoder> coder(TAVDataDecoder::CreateBlockDecoder(method));
    if (!coder) return -1;
    // The source's size is not needed: the blocks say how much they hold.
    if (!in.Skip(4)) return -1;

    TAVStreamHandle dst = TAVOpenStream(dstPath, TAVStream::MODE_WRITE);
    if (!dst) return -1;
    std::vector<unsigned char> block(ENCODED_BUFFER_SIZE);
    std::vector<unsigned char> decoded(TAVFilePacker::BLOCK_SIZE);
    for (;;) {
        int n = tavio::ReadCodedBlock(in, block);
        if (n < 0) return -1;
        if (n == 0) return 0;

        coder->SetOutputBuffer(decoded.data(), TAVFilePacker::BLOCK_SIZE);
        int produced = coder->DecodeDataBlock(block.data(), n, 3);
        if (produced < 0) return -1;
        if (produced > 0) dst->Write(decoded.data(), 1, produced);
    }
}

TAVStreamHandle OpenSource(const TAVString& path)
{
    return TAVOpenStream(path, TAVStream::MODE_READ);
}

}  // namespace

int TAVFilePacker::PackFileToStream(const TAVString& srcPath, TAVStream* dst, int method)
{
    TAVStreamHandle src = OpenSource(srcPath);
    if (!src || !dst) return -1;
    return PackStream(src.get(), dst, method);
}

int TAVFilePacker::PackFileToFile(const TAVString& srcPath, const TAVString& dstPath, int method)
{
    TAVStreamHandle src = OpenSource(srcPath);
    if (!src) return -1;
    TAVStreamHandle dst = TAVOpenStream(dstPath, TAVStream::MODE_WRITE);
    if (!dst) return -1;
    return PackStream(src.get(), dst.get(), method);
}

int TAVFilePacker::UnpackFileFromStream(TAVStream* src, const TAVString& dstPath)
{
    if (!src) return -1;
    return UnpackStream(src, dstPath);
}

int TAVFilePacker::UnpackFileFromFile(const TAVString& srcPath, const TAVString& dstPath)
{
    TAVStreamHandle src = OpenSource(srcPath);
    if (!src) return -1;
    return UnpackStream(src.get(), dstPath);
}
