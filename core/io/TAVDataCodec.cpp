#include "TAVDataCodec.h"

#include <algorithm>
#include <vector>

#include "CodedBlocks.h"
#include "TAVLZCodec.h"
#include "TAVRef.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"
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
    TAVRef<TAVBlockEncoder> coder(CreateBlockEncoder(method));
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
    TAVStreamReader in(s);
    int32_t method = in.I32();
    if (!in.Ok()) return -1;
    if (method == TAVCODEC_RAW) return in.Bytes(data, size_t(size)) ? 0 : -1;
    TAVRef<TAVBlockDecoder> coder(CreateBlockDecoder(method));
    if (!coder) return -1;

    std::vector<unsigned char> input(FIRST_INPUT_BUFFER_SIZE);
    int decoded = 0;
    for (;;) {
        int n = tavio::ReadCodedBlock(in, input);
        if (n < 0) return -1;
        if (n == 0) return 0;
        // Output is bounded by the room left in `data`, never by the block's claims.
        coder->SetOutputBuffer(data + decoded, size - decoded);
        int produced = coder->DecodeDataBlock(input.data(), n, 3);
        if (produced < 0) return -1;
        decoded += produced;
    }
}
