/*
 * Reads the data encoder's framing from a reader. ReadCodedBlock fetches one length-prefixed
 * block. DecodeExactly feeds the blocks of one buffer through a block decoder until the
 * zero-length end mark. MinEncodedBytes gives the fewest bytes any encoding of a buffer takes, so
 * callers can refuse a size before allocating for it.
 */
#include "CodedBlocks.h"

#include "TAVDataCodec.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"

namespace tavio {

int ReadCodedBlock(TAVStreamReader& in, std::vector<unsigned char>& block)
{
    int32_t n = in.I32();
    // Holds(n) is checked before the resize, so a length word cannot grow the buffer past the data
    // left.
    if (!in.Ok() || !in.Holds(n)) return -1;
    if (size_t(n) > block.size()) block.resize(size_t(n));
    return in.Bytes(block.data(), size_t(n)) ? n : -1;
}

bool DecodeExactly(TAVStreamReader& in, unsigned char* data, int size)
{
    if (size < 0 || (size > 0 && !data)) return false;
    int32_t method = in.I32();
    if (!in.Ok()) return false;
    // A raw buffer follows the method word directly, with no block framing.
    if (method == TAVCODEC_RAW) return in.Bytes(data, size_t(size));

    TAVRef<TAVBlockDecoder> coder(TAVDataDecoder::CreateBlockDecoder(method));
    if (!coder) return false;
    std::vector<unsigned char> input;
    int decoded = 0;
    for (;;) {
        int n = ReadCodedBlock(in, input);
        if (n < 0) return false;
        // The end mark is accepted only once the whole buffer has been produced.
        if (n == 0) return decoded == size;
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
    // Even an empty buffer needs its method word.
    if (size <= 0) return 4;
    constexpr int blockSize = TAVDataEncoder::BLOCK_SIZE;
    long long raw = 4LL + size;
    long long blocks = (size + (long long)blockSize - 1) / blockSize;
    long long coded = 8 + blocks * 5;
    // For a 100-byte buffer when BLOCK_SIZE is at least 100, raw storage takes 104 bytes and coded
    // storage takes 8 + 5 = 13, so the result is 13.
    return int(raw < coded ? raw : coded);
}

}  // namespace tavio
