// Arbitrary bytes as a data-encoder stream (method word and blocks), decoded into a
// buffer of a size taken from the input; then the input itself is encoded with every
// method and must decode back to itself.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVDataCodec.h"


namespace {

using Bytes = std::vector<unsigned char>;

void CheckRoundTrip(int method, Bytes data)
{
    auto s = TAVOpenByteStream();
    if (TAVDataEncoder::EncodeDataToStream(s.get(), method, data.data(), int(data.size())) != 0) __builtin_trap();
    s->Seek(0, 0);
    Bytes back(data.size() + 1);
    if (TAVDataDecoder::DecodeDataFromStream(s.get(), back.data(), int(data.size())) != 0) __builtin_trap();
    if (std::memcmp(back.data(), data.data(), data.size()) != 0) __builtin_trap();
    if (s->Tell() != int(s->Bytes().size())) __builtin_trap();  // the whole encoding was read
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int capacity = data[0] | (data[1] & 0x7F) << 8;

    auto s = TAVOpenByteStream(Bytes(data + 2, data + size));
    Bytes out(static_cast<size_t>(capacity));  // exact size, so the sanitizer sees any write past it
    TAVDataDecoder::DecodeDataFromStream(s.get(), out.data(), capacity);

    for (int method = 0; method <= 4; ++method) CheckRoundTrip(method, Bytes(data, data + size));
    return 0;
}
