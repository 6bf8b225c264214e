// TAVModSampleReader: converts sample data as a file stores it (8 or 16 bits, signed or
// unsigned, plain or delta-coded, either byte order) into 8-bit or 16-bit values of the
// wanted signedness, in chunks of at most 1024 values.
//
// TAVModPrepareSample builds what the mixer's sample store holds for one sample: the
// values as signed 8-bit, then 16 guard bytes that continue the sample the way it plays
// (zeros without a loop, the sample's last values mirrored for a ping-pong loop, the
// values from the loop start for a forward loop).
#pragma once

#include <cstdint>

class TAVStreamReader;

class TAVModSampleReader {
public:
    static constexpr int CHUNK = 1024;

    // `inFlags`: the sample's TAVSMP_ bits; `outFlags`: TAVSMP_16BIT and TAVSMP_SIGNED
    // of the wanted output. Starts a new delta sum.
    void Setup(uint32_t inFlags, uint32_t outFlags);
    // Reads `count` values into `out` (count bytes, or 2 * count for 16-bit output).
    // Values the data does not hold any more read as silence; returns how many values
    // came from the data.
    uint32_t Read(TAVStreamReader& in, void* out, uint32_t count);

private:
    uint32_t inFlags_ = 0;
    uint32_t outFlags_ = 0;
    uint16_t sum_ = 0;  // running sum of delta-coded values
};

// Bytes a prepared sample of `length` values takes: the values and the guard bytes.
constexpr int TAVMOD_GUARDBYTES = 16;

// Fills `out` (length + TAVMOD_GUARDBYTES bytes) with the prepared form of a sample read
// from the reader's position: length values as signed 8-bit, read in pieces of at most
// 8000 values, then the guard bytes for the sample's loop. Returns how many values came
// from the data (the rest are silence).
uint32_t TAVModPrepareSample(TAVStreamReader& in, uint32_t length, uint32_t loopStart,
                             uint32_t loopEnd, uint32_t flags, int8_t* out);
