/*
 * Creates codecs by identifier and gives every codec the same two sample loops. Encoding copies
 * each input frame into a scratch buffer of GetFrameSize() bytes and passes it to EncodeFrame.
 * Decoding offers DecodeFrame all remaining bytes and advances by the count it reports. Both loops
 * add each step's produced bytes to *outBytes.
 */
#include "TAVAudioCodec.h"

#include "TAVImaAdpcmCodec.h"
#include "TAVMem.h"

TAVAudioCodec* TAVAudioCodec::CreateCodec(int codecId)
{
    switch (codecId) {
    case TAVCODEC_IMA_ADPCM: return TAVImaAdpcmCodec::Create();
    default: return nullptr;
    }
}

int TAVAudioCodec::EncodeSamples(uint8_t* in, int inBytes, uint8_t* out, int* outBytes)
{
    int frame = GetFrameSize();
    *outBytes = 0;
    if (frame <= 0) return -1;
    uint8_t* buffer = static_cast<uint8_t*>(TAVMem::Alloc(frame));
    if (!buffer) return -1;
    while (inBytes > 0) {
        // The last frame is padded with silence so every step sees a whole frame.
        int take = inBytes < frame ? inBytes : frame;
        TAVMem::Copy(buffer, in, take);
        TAVMem::Zero(buffer + take, frame - take);
        // The count falls by a whole frame even for the padded last frame, so 10 bytes with a
        // frame of 8 take two steps: 10, then 2, then -6, which ends the loop.
        inBytes -= frame;
        int used = frame;
        int produced = 0;
        EncodeFrame(buffer, &used, out, &produced);
        out += produced;
        *outBytes += produced;
        if (inBytes > 0) in += used;
    }
    TAVMem::Free(buffer);
    return 0;
}

int TAVAudioCodec::DecodeSamples(uint8_t* in, int inBytes, uint8_t* out, int* outBytes)
{
    *outBytes = 0;
    while (inBytes > 0) {
        int used = inBytes;
        int produced = 0;
        DecodeFrame(in, &used, out, &produced);
        // A decoder that consumed nothing would never finish: the rest counts as used.
        if (used < 1 || used > inBytes) used = inBytes;
        inBytes -= used;
        in += used;
        out += produced;
        *outBytes += produced;
    }
    return 0;
}
