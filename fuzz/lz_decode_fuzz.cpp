// Arbitrary bytes as an LZ block, decoded into an output buffer of a size taken from the
// input. Beyond sanitizer reports it checks: the decoder never claims more output than
// its capacity, whatever it accepts survives an encode/decode round trip, and any input
// encoded as data decodes back to itself.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVLZCodec.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Coders {
    TAVLZEncoder* enc = TAVLZEncoder::Create();
    TAVLZDecoder* dec = TAVLZDecoder::Create();
    ~Coders()
    {
        enc->Release();
        dec->Release();
    }
};

// Encodes and decodes `data`; traps when the result differs.
void CheckRoundTrip(Coders& c, Bytes data)
{
    Bytes block(size_t(TAVLZEncoder::MaxEncodedSize(int(data.size()))));
    c.enc->SetOutputBuffer(block.data(), int(block.size()));
    int n = c.enc->EncodeDataBlock(data.data(), int(data.size()), 3);
    if (n <= 0) __builtin_trap();
    block.resize(size_t(n));

    Bytes back(data.size() + 1);
    c.dec->SetOutputBuffer(back.data(), int(data.size()));
    if (c.dec->DecodeDataBlock(block.data(), n, 3) != int(data.size())) __builtin_trap();
    if (std::memcmp(back.data(), data.data(), data.size()) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Coders coders;
    if (size < 2) return 0;
    const int capacity = data[0] | (data[1] & 0x7F) << 8;

    // Exact-size copies, so the sanitizer sees any access past either buffer.
    Bytes block(data + 2, data + size);
    Bytes out(static_cast<size_t>(capacity));
    unsigned char dummy = 0;
    coders.dec->SetOutputBuffer(out.empty() ? &dummy : out.data(), capacity);
    int n = coders.dec->DecodeDataBlock(block.data(), int(block.size()), 3);
    if (n > capacity) __builtin_trap();
    if (n > 0) CheckRoundTrip(coders, Bytes(out.begin(), out.begin() + n));

    CheckRoundTrip(coders, Bytes(data, data + size));
    return 0;
}
