// TAVModSampleSink: where a module puts its samples' data while it loads. The module
// mixer keeps the prepared data (signed 8-bit values followed by 16 guard bytes, see
// TAVModSampleReader.h) in a store of TAVMOD_MAXSAMPLES slots; the module only needs
// these two operations of it, so it holds the mixer through this interface and can be
// tested and inspected without one.
#pragma once

#include <cstdint>

class TAVStream;

class TAVModSampleSink {
public:
    // Reads `length` values of a sample from the stream's current position, converted
    // from the sample's `flags` (TAVSMP_ bits), into the first free slot: the slot
    // number, or -1 when every slot is used or memory runs out.
    virtual int StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart,
                            uint32_t loopEnd, uint32_t flags) = 0;
    // Frees the slot's data; an empty or out-of-range slot is ignored.
    virtual void DropSample(int handle) = 0;

protected:
    TAVModSampleSink() = default;
    ~TAVModSampleSink() = default;
};
