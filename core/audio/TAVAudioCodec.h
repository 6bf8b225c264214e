// TAVAudioCodec: the interface of the sample codecs that compress audio records and
// streams. CreateCodec is the only way to obtain one; each identifier in 1..5000 names
// one codec.
//
// The frame contract every codec keeps:
//  - encoding goes in frames of GetFrameSize() input bytes, and one encoded frame is
//    never larger than its input frame;
//  - every decode call consumes at least one byte and produces at most
//    MAX_DECODED_VALUES 16-bit values, so a caller can size its output per call.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVAudioCodec {
public:
    static constexpr int MAX_DECODED_VALUES = 1001;

    TAVAudioCodec(const TAVAudioCodec&) = delete;
    TAVAudioCodec& operator=(const TAVAudioCodec&) = delete;

    // The codec for `codecId`, or null when no codec has that identifier.
    static TAVAudioCodec* CreateCodec(int codecId);

    // Slot 1: the codecs own nothing outside themselves.
    virtual void Free() {}
    // Slot 2: deletes the codec.
    virtual void Releasei() = 0;
    // Slot 3: resets the coding state before a run of frames. `channels` is the
    // number of interleaved channels of the samples about to be encoded (0 counts as
    // one); decoders take the layout from the encoded data. Returns 0.
    virtual int Init(int encode, int channels) = 0;
    // Slot 4: input bytes one encode step consumes.
    virtual int GetFrameSize() = 0;
    // Slot 5: encodes up to *inBytes bytes (one frame) into `out`; sets *inBytes to the
    // bytes consumed and *outBytes to the bytes produced. 0, or -1 on bad arguments.
    virtual int EncodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes) = 0;
    // Slot 6: decodes one frame from the *inBytes bytes at `in`; sets *inBytes to the
    // bytes consumed (at least one) and *outBytes to the bytes produced. 0, or -1 for
    // damaged data (what could not be decoded is consumed and produces nothing).
    virtual int DecodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes) = 0;
    // Slot 7: encodes inBytes bytes frame by frame, the last frame padded with zeros;
    // `out` must hold GetFrameSize() bytes per started frame. Returns 0.
    virtual int EncodeSamples(uint8_t* in, int inBytes, uint8_t* out, int* outBytes);
    // Slot 8: decodes inBytes bytes frame by frame into `out`, which must hold all of
    // the output (at most MAX_DECODED_VALUES values per consumed byte). Returns 0.
    virtual int DecodeSamples(uint8_t* in, int inBytes, uint8_t* out, int* outBytes);

    // Drops one reference; at zero or below frees and deletes the codec. Returns 1.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    int32_t refCount = 1;

protected:
    TAVAudioCodec() = default;
    // Not virtual: only the concrete (final) classes delete themselves, in Releasei().
    ~TAVAudioCodec() = default;
};

// Identifiers of the codecs CreateCodec knows.
constexpr int TAVCODEC_IMA_ADPCM = 1;
