#include "ImageStreamIO.h"

#include <memory>
#include <vector>

#include "StreamBounds.h"
#include "TAVDataCodec.h"

namespace tavimage {

namespace {

struct DecoderReleaser {
    void operator()(TAVBlockDecoder* d) const { d->Release(); }
};

}  // namespace

// The same framing as TAVDataDecoder::DecodeDataFromStream, which does not report how
// many bytes the blocks held: a coded buffer that ends early must fail the load rather
// than leave the rest of the pixels or rows undefined.
bool DecodeExactly(TAVStream* s, unsigned char* data, int size)
{
    if (size < 0 || (size > 0 && !data)) return false;
    int32_t method = 0;
    if (!ReadInt32(s, method)) return false;
    if (method == TAVCODEC_RAW) return ReadBytes(s, data, size);

    std::unique_ptr<TAVBlockDecoder, DecoderReleaser> coder(
        TAVDataDecoder::CreateBlockDecoder(method));
    if (!coder) return false;
    const int streamEnd = s->Tell() + TAVStreamBytesLeft(s);
    std::vector<unsigned char> input;
    int decoded = 0;
    for (;;) {
        int32_t n = 0;
        if (!ReadInt32(s, n)) return false;
        if (n == 0) return decoded == size;
        if (n < 0 || n > streamEnd - s->Tell()) return false;
        if (size_t(n) > input.size()) input.resize(size_t(n));
        if (!ReadBytes(s, input.data(), n)) return false;
        // The encoder never writes a block once the buffer is complete.
        if (decoded == size) return false;
        coder->SetOutputBuffer(data + decoded, size - decoded);
        int produced = coder->DecodeDataBlock(input.data(), n, 3);
        if (produced < 0 || produced > size - decoded) return false;
        decoded += produced;
    }
}

int MinEncodedBytes(int size)
{
    if (size <= 0) return 4;
    constexpr int blockSize = TAVDataEncoder::BLOCK_SIZE;
    long long raw = 4LL + size;
    long long blocks = (size + (long long)blockSize - 1) / blockSize;
    long long coded = 8 + blocks * 5;
    return int(raw < coded ? raw : coded);
}

}  // namespace tavimage
