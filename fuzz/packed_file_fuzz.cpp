// Arbitrary bytes as a packed single file: unpacked into /dev/null, so only the parsing of
// the block framing and the block decoders are exercised.
#include <cstdint>
#include <span>

#include "TAVByteStream.h"
#include "TAVFilePacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* src = TAVByteStream::Create(std::span<const unsigned char>(data, size));
    TAVFilePacker::UnpackFileFromStream(src, TAVString(u"/dev/null"));
    src->Close();
    return 0;
}
