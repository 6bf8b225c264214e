// Reading the audio records from untrusted streams: every word read is known to be
// complete, and every length is checked against what the stream still holds before
// anything is allocated for it.
#pragma once

#include "TAVTypes.h"

class TAVStream;

class AudioRecordReader {
public:
    explicit AudioRecordReader(TAVStream* s) : stream_(s) {}

    // False on a short read (the value is then 0).
    bool ReadInt(int32_t& value);
    // Bytes between the position and the end of the stream.
    int BytesLeft();
    // Whether `bytes` (a length read from the stream) is non-negative and held.
    bool Holds(int64_t bytes) { return bytes >= 0 && bytes <= BytesLeft(); }
    // False unless exactly n bytes were read.
    bool ReadBytes(void* dst, int n);

private:
    TAVStream* stream_;
};

// Bytes of `frames` 16-bit frames of (stereo + 1) values; -1 when stereo is not 0 or 1,
// frames is negative, or the size does not fit in 32 bits.
int64_t AudioDataBytes(int32_t stereo, int64_t frames);
