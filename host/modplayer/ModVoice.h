// One voice of the module mixer: a sample playing from the store at a rate, volume and
// panning that the playback engine sets once per tick.
#pragma once

#include <cstdint>

// Voice flag set while a ping-pong loop runs backwards; the other bits are the sample's
// TAVSMP_ flags.
constexpr uint16_t TAVVOICE_BACKWARDS = 0x80;

// Fractional bits of voice positions and steps.
constexpr int TAVVOICE_FRACBITS = 11;

struct TAVMODVOICE {
    uint8_t trigger;  // start the sample at the next tick
    uint8_t active;
    uint16_t flags;   // TAVSMP_ bits plus TAVVOICE_BACKWARDS
    int16_t handle;   // slot in the sample store
    uint32_t start;   // frames
    uint32_t size;
    uint32_t loopStart;
    uint32_t loopEnd;
    uint32_t rate;  // Hz
    uint8_t vol;    // 0..64
    uint8_t pan;    // 0 left .. 255 right
    // 21.11 fixed point. Held in 64 bits so that a position near the end of the longest
    // sample a file can describe, plus one step, never overflows.
    int64_t pos;
    int64_t step;  // negative while playing backwards
    int32_t leftFactor;
    int32_t rightFactor;
};
