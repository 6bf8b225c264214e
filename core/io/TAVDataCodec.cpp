#include "TAVDataCodec.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "StreamBounds.h"
#include "TAVLZCodec.h"
#include "TAVStream.h"
#include "TAVZip.h"

namespace {

// The encoder's work buffer: room for the worst case of either coder on a full block
// (LZ: 12 bits per byte; deflate: a few bytes over the input).
constexpr int WORK_BUFFER_SIZE = 2 * TAVDataEncoder::BLOCK_SIZE;
// The decoder's first input buffer; it grows to the largest block met.
constexpr int FIRST_INPUT_BUFFER_SIZE = TAVDataEncoder::BLOCK_SIZE;

int DeflateLevel(int method)
{
    switch (method) {
    case TAVCODEC_DEFLATE: return 6;
    case TAVCODEC_DEFLATE_FAST: return 2;
    case TAVCODEC_DEFLATE_BEST: return 9;
    default: return -1;
    }
}

// Releases a block coder when the scope ends.
struct CoderReleaser {
    void operator()(TAVBlockCoder* c) const { c->Release(); }
};
using EncoderPtr = std::unique_ptr<TAVBlockEncoder, CoderReleaser>;
using DecoderPtr = std::unique_ptr<TAVBlockDecoder, CoderReleaser>;

bool ReadWord(TAVStream* s, int32_t& v)
{
    return s->Read(&v, 1, 4) == 4;
}

}  // namespace

TAVBlockEncoder* TAVDataEncoder::CreateBlockEncoder(int method)
{
    if (method == TAVCODEC_LZ) return TAVLZEncoder::Create();
    int level = DeflateLevel(method);
    if (level < 0) return nullptr;
    TAVZipEncoder* zip = TAVZipEncoder::Create();
    zip->SetLevel(level);
    return zip;
}

TAVBlockDecoder* TAVDataDecoder::CreateBlockDecoder(int method)
{
    if (method == TAVCODEC_LZ) return TAVLZDecoder::Create();
    if (DeflateLevel(method) < 0) return nullptr;
    return TAVZipDecoder::Create();
}

int TAVDataEncoder::EncodeDataToStream(TAVStream* s, int method, unsigned char* data, int size)
{
    if (!s || size < 0 || (size > 0 && !data)) return -1;
    s->WriteInt(method);
    if (method == TAVCODEC_RAW) {
        if (size > 0) s->Write(data, 1, size);
        return 0;
    }
    EncoderPtr coder(CreateBlockEncoder(method));
    if (!coder) return -1;

    // The whole work buffer is declared as the capacity, so an incompressible block
    // still fits and every block written can be decoded.
    std::vector<unsigned char> work(WORK_BUFFER_SIZE);
    coder->SetOutputBuffer(work.data(), WORK_BUFFER_SIZE);
    for (int done = 0; done < size;) {
        int length = std::min(BLOCK_SIZE, size - done);
        int n = coder->EncodeDataBlock(data + done, length, 3);
        if (n <= 0) return -1;
        s->WriteInt(n);
        s->Write(work.data(), 1, n);
        done += length;
    }
    s->WriteInt(0);
    return 0;
}

int TAVDataDecoder::DecodeDataFromStream(TAVStream* s, unsigned char* data, int size)
{
    if (!s || size < 0 || (size > 0 && !data)) return -1;
    int32_t method = 0;
    if (!ReadWord(s, method)) return -1;
    if (method == TAVCODEC_RAW) {
        if (size > 0 && s->Read(data, 1, size) != size) return -1;
        return 0;
    }
    DecoderPtr coder(CreateBlockDecoder(method));
    if (!coder) return -1;

    // Block lengths come from the stream: each is checked against the bytes the stream
    // still holds before a buffer is grown for it.
    const int streamEnd = s->Tell() + TAVStreamBytesLeft(s);
    std::vector<unsigned char> input(FIRST_INPUT_BUFFER_SIZE);
    int decoded = 0;
    for (;;) {
        int32_t n = 0;
        if (!ReadWord(s, n)) return -1;
        if (n == 0) return 0;
        if (n < 0 || n > streamEnd - s->Tell()) return -1;
        if (size_t(n) > input.size()) input.resize(size_t(n));
        if (s->Read(input.data(), 1, n) != n) return -1;

        // Output is bounded by the room left in `data`, never by the block's claims.
        coder->SetOutputBuffer(data + decoded, size - decoded);
        int produced = coder->DecodeDataBlock(input.data(), n, 3);
        if (produced < 0) return -1;
        decoded += produced;
    }
}
