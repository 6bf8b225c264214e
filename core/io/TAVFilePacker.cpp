#include "TAVFilePacker.h"

#include <memory>
#include <vector>

#include "StreamBounds.h"
#include "TAVDataCodec.h"
#include "TAVStream.h"

namespace {

// Room for one encoded block: the worst case of either coder on a full source block
// (LZ may spend 12 bits on a byte; deflate adds a few bytes to incompressible input).
// The whole buffer is declared to the coder, so no block is ever cut short.
constexpr int ENCODED_BUFFER_SIZE = 2 * TAVFilePacker::BLOCK_SIZE;

struct StreamCloser {
    void operator()(TAVStream* s) const { s->Close(); }
};
using StreamPtr = std::unique_ptr<TAVStream, StreamCloser>;
struct CoderReleaser {
    void operator()(TAVBlockCoder* c) const { c->Release(); }
};

bool ReadWord(TAVStream* s, int32_t& v)
{
    return s->Read(&v, 1, 4) == 4;
}

int PackStream(TAVStream* src, TAVStream* dst, int method)
{
    src->Seek(0, TAVStream::SEEK_FROM_END);
    int sourceSize = src->Tell();
    src->Seek(0, TAVStream::SEEK_FROM_START);
    dst->WriteInt(method);
    dst->WriteInt(sourceSize);

    std::unique_ptr<TAVBlockEncoder, CoderReleaser> coder(TAVDataEncoder::CreateBlockEncoder(method));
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
    int32_t method = 0;
    int32_t sourceSize = 0;
    if (!ReadWord(src, method)) return -1;
    std::unique_ptr<TAVBlockDecoder, CoderReleaser> coder(TAVDataDecoder::CreateBlockDecoder(method));
    if (!coder || !ReadWord(src, sourceSize)) return -1;

    StreamPtr dst(TAVStream::CreateStream(dstPath.c_str(), TAVStream::MODE_WRITE));
    if (!dst) return -1;
    // Block lengths come from the file: each is checked against what the source still
    // holds before a buffer grows for it.
    int left = TAVStreamBytesLeft(src);
    std::vector<unsigned char> block(ENCODED_BUFFER_SIZE);
    std::vector<unsigned char> decoded(TAVFilePacker::BLOCK_SIZE);
    for (;;) {
        int32_t n = 0;
        if (left < 4 || !ReadWord(src, n)) return -1;
        left -= 4;
        if (n == 0) return 0;
        if (n < 0 || n > left) return -1;
        if (size_t(n) > block.size()) block.resize(size_t(n));
        if (src->Read(block.data(), 1, n) != n) return -1;
        left -= n;

        coder->SetOutputBuffer(decoded.data(), TAVFilePacker::BLOCK_SIZE);
        int produced = coder->DecodeDataBlock(block.data(), n, 3);
        if (produced < 0) return -1;
        if (produced > 0) dst->Write(decoded.data(), 1, produced);
    }
}

StreamPtr OpenSource(const TAVString& path)
{
    return StreamPtr(TAVStream::CreateStream(path.c_str(), TAVStream::MODE_READ));
}

}  // namespace

int TAVFilePacker::PackFileToStream(const TAVString& srcPath, TAVStream* dst, int method)
{
    StreamPtr src = OpenSource(srcPath);
    if (!src || !dst) return -1;
    return PackStream(src.get(), dst, method);
}

int TAVFilePacker::PackFileToFile(const TAVString& srcPath, const TAVString& dstPath, int method)
{
    StreamPtr src = OpenSource(srcPath);
    if (!src) return -1;
    StreamPtr dst(TAVStream::CreateStream(dstPath.c_str(), TAVStream::MODE_WRITE));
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
    StreamPtr src = OpenSource(srcPath);
    if (!src) return -1;
    return UnpackStream(src.get(), dstPath);
}
