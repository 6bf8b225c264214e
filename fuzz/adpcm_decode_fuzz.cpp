// Arbitrary bytes as IMA ADPCM frames. Beyond sanitizer reports it checks the frame
// contract every reader relies on: each decode call consumes at least one byte and no
// more than it was given, and produces at most 1001 values; decoding a whole run never
// writes more than four output bytes per input byte (plus one call's worth).
#include <cstdint>
#include <vector>

#include "TAVAudioCodec.h"
#include "TAVRef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    TAVRef<TAVAudioCodec> codec(TAVAudioCodec::CreateCodec(TAVCODEC_IMA_ADPCM));
    codec->Init(0, 0);
    std::vector<uint8_t> in(data, data + size);

    // Frame by frame into an exact-size buffer, so any write past it is seen.
    std::vector<uint8_t> frame(TAVAudioCodec::MAX_DECODED_VALUES * 2);
    uint8_t* p = in.data();
    int left = int(size);
    while (left > 0) {
        int used = left;
        int produced = -1;
        codec->DecodeFrame(p, &used, frame.data(), &produced);
        if (used < 1 || used > left) __builtin_trap();
        if (produced < 0 || produced > int(frame.size()) || produced % 2 != 0) __builtin_trap();
        p += used;
        left -= used;
    }

    // The whole run at once, into the bound a caller would size for.
    std::vector<uint8_t> out(size * 4 + TAVAudioCodec::MAX_DECODED_VALUES * 2);
    int produced = 0;
    codec->DecodeSamples(in.data(), int(size), out.data(), &produced);
    if (produced < 0 || size_t(produced) > size * 4) __builtin_trap();
    return 0;
}
