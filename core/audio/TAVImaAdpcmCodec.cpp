/*
 * Encodes and decodes IMA ADPCM frames. EncodeFrame carries each channel's predictor and step
 * index from frame to frame in encoder_, which Init resets, and writes that state into the frame
 * header. DecodeFrame keeps no state and starts from the header, so any frame decodes on its own.
 * ApplyNibble is the single update rule for both directions.
 */
#include "TAVImaAdpcmCodec.h"

#include <algorithm>
#include <new>

namespace {

// Step sizes, indexed by the step index 0..kMaxIndex.
constexpr int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Step index change per nibble; the sign bit 8 does not affect it, so both halves match.
constexpr int8_t kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kMaxIndex = 88;

// Applies one nibble to a coding state: the decoder's whole work and the encoder's
// reconstruction, so both sides always agree on the predictor.
inline int16_t ApplyNibble(int32_t& predictor, int32_t& index, int nibble)
{
    // Example: index 8 gives step 16; nibble 5 adds 2 + 16 + 4 = 22 to the predictor and moves the
    // index by 4 to 12.
    int32_t step = kStepTable[index];
    int32_t delta = step >> 3;
    if (nibble & 4) delta += step;
    if (nibble & 2) delta += step >> 1;
    if (nibble & 1) delta += step >> 2;
    predictor += (nibble & 8) ? -delta : delta;
    predictor = std::clamp<int32_t>(predictor, -32768, 32767);
    index = std::clamp(index + kIndexAdjust[nibble], 0, kMaxIndex);
    return int16_t(predictor);
}

// The nibble for `sample` by successive approximation against the current step.
inline int ChooseNibble(int32_t predictor, int32_t index, int32_t sample)
{
    int32_t step = kStepTable[index];
    // Example: predictor 0, step 16, sample 30: 30 sets bit 4 (14 left), 14 >= 8 sets bit 2 (6
    // left), 6 >= 4 sets bit 1; nibble 7 then reconstructs 2 + 16 + 8 + 4 = 30.
    int32_t diff = sample - predictor;
    int nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    if (diff >= step) {
        nibble |= 4;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step) {
        nibble |= 2;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step) nibble |= 1;
    return nibble;
}

inline int16_t ReadValue(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

inline void WriteValue(uint8_t* p, int16_t v)
{
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}

}  // namespace

TAVImaAdpcmCodec* TAVImaAdpcmCodec::Create()
{
    return new (std::nothrow) TAVImaAdpcmCodec();
}

void TAVImaAdpcmCodec::Releasei()
{
    delete this;
}

int TAVImaAdpcmCodec::Init(int /*encode: both directions are always ready*/, int channels)
{
    // Any channel count other than 2 is treated as mono.
    channels_ = channels == 2 ? 2 : 1;
    encoder_[0] = encoder_[1] = Lane{};
    return 0;
}

int TAVImaAdpcmCodec::GetFrameSize()
{
    return FRAME_VALUES * 2;
}

int TAVImaAdpcmCodec::EncodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes)
{
    if (!in || !inBytes || !out || !outBytes || *inBytes < 0) return -1;
    // Up to 1000 values per call, and an odd trailing byte is not consumed. Example: 2000 mono
    // bytes give 1000 values and 4 + 500 = 504 output bytes.
    int values = std::min(*inBytes, GetFrameSize()) / 2;
    *outBytes = 0;
    if (values == 0) return 0;  // nothing whole to encode; *inBytes stays consumed

    uint8_t* p = out;
    // The header records the state before this frame's samples, which is where the decoder starts.
    for (int lane = 0; lane < channels_; ++lane) {
        WriteValue(p, int16_t(encoder_[lane].predictor));
        p[2] = uint8_t(encoder_[lane].index);
        p[3] = uint8_t(channels_);
        p += HEADER_BYTES_PER_CHANNEL;
    }
    for (int i = 0; i < values; ++i) {
        Lane& s = encoder_[i % channels_];
        // Values alternate between lanes by index, matching the interleaved input.
        int nibble = ChooseNibble(s.predictor, s.index, ReadValue(in + 2 * i));
        ApplyNibble(s.predictor, s.index, nibble);
        // An even value starts a fresh byte, clearing whatever was there; the odd value after it
        // fills the high nibble.
        if (i & 1)
            p[i / 2] |= uint8_t(nibble << 4);
        else
            p[i / 2] = uint8_t(nibble);
    }
    *inBytes = values * 2;
    *outBytes = channels_ * HEADER_BYTES_PER_CHANNEL + (values + 1) / 2;
    return 0;
}

int TAVImaAdpcmCodec::DecodeFrame(uint8_t* in, int* inBytes, uint8_t* out, int* outBytes)
{
    if (!in || !inBytes || !out || !outBytes) return -1;
    *outBytes = 0;
    int avail = *inBytes;
    if (avail < 1) return -1;

    // A header that cannot be read leaves nothing to decode in this run of bytes.
    int lanes = avail >= HEADER_BYTES_PER_CHANNEL ? in[3] : 0;
    int header = lanes * HEADER_BYTES_PER_CHANNEL;
    if ((lanes != 1 && lanes != 2) || avail < header) return -1;  // all of it consumed

    Lane state[2];
    for (int lane = 0; lane < lanes; ++lane) {
        const uint8_t* h = in + lane * HEADER_BYTES_PER_CHANNEL;
        state[lane].predictor = ReadValue(h);
        // A damaged index byte is clamped so the step table is never read past its end.
        state[lane].index = std::min<int>(h[2], kMaxIndex);
    }
    // At most 500 data bytes (1000 values) per call; any further bytes are left to the next call
    // through *inBytes.
    int dataBytes = std::min(avail - header, FRAME_VALUES / 2);
    const uint8_t* data = in + header;
    for (int i = 0; i < dataBytes * 2; ++i) {
        Lane& s = state[i % lanes];
        int nibble = (i & 1) ? data[i / 2] >> 4 : data[i / 2] & 0x0F;
        WriteValue(out + 2 * i, ApplyNibble(s.predictor, s.index, nibble));
    }
    *inBytes = header + dataBytes;
    *outBytes = dataBytes * 4;
    return 0;
}
