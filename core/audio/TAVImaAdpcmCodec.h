// IMA ADPCM: 4 bits per 16-bit sample, codec identifier 1.
//
// Every encoded frame stands alone: a header of four bytes per channel (the predictor,
// little-endian 16-bit; the step index 0..88; the channel count) gives the coding state
// at the start of the frame, followed by one nibble per sample value in interleaved
// order, the low nibble first. A whole frame is 1000 values: 2000 input bytes become
// 504 bytes (mono) or 508 bytes (stereo).
#pragma once

#include "TAVAudioCodec.h"
#include "TAVExport.h"

class TAV_API TAVImaAdpcmCodec final : public TAVAudioCodec {
public:
    static constexpr int FRAME_VALUES = 1000;
    static constexpr int HEADER_BYTES_PER_CHANNEL = 4;

    // Null when memory runs out.
    static TAVImaAdpcmCodec* Create();

    void Releasei() override;
    int Init(int encode, int channels) override;
    int GetFrameSize() override;
    int EncodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes) override;
    int DecodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes) override;

private:
    struct Lane {
        int32_t predictor = 0;
        int32_t index = 0;
    };

    TAVImaAdpcmCodec() = default;
    ~TAVImaAdpcmCodec() = default;

    int channels_ = 1;  // of the samples being encoded
    Lane encoder_[2];   // carried from frame to frame while encoding
};
