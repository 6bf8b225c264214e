// Common interface of the block coders: objects that code one whole, independent block
// of bytes into a caller-supplied output buffer. The LZW and deflate coders implement it;
// the data encoder and the file packer pick one by method number.
//
// The coders share the reference-counted prefix of the serialisable objects (a count of
// 1 after Create(), Release() to drop it) and keep their virtual slots in this order:
// Free, Releasei, Reset, Encode/DecodeDataBlock, SetOutputBuffer.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVBlockCoder {
public:
    TAVBlockCoder(const TAVBlockCoder&) = delete;
    TAVBlockCoder& operator=(const TAVBlockCoder&) = delete;

    // Slot 1: the coders own nothing outside themselves, so this does nothing.
    virtual void Free() {}
    // Slot 2: deletes the object.
    virtual void Releasei() = 0;
    // Slot 3: prepares for a new block; returns 0.
    virtual int Reset() = 0;

    // Drops one reference; at zero or below frees and deletes the coder. Returns 1.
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
    TAVBlockCoder() = default;
    // Not virtual: only the concrete (final) classes delete themselves, in Releasei().
    ~TAVBlockCoder() = default;
};

class TAV_API TAVBlockEncoder : public TAVBlockCoder {
public:
    // Slot 4: codes `length` bytes at `in` as one block into the output buffer and
    // returns the number of bytes produced, or -1 (no output buffer, output does not
    // fit the capacity, coder error). Callers pass flags = 3; the coders ignore it.
    virtual int EncodeDataBlock(unsigned char* in, int length, int flags) = 0;
    // Slot 5: where the next block's output goes. `capacity` must be the real size of
    // the buffer: no coder writes past it.
    virtual void SetOutputBuffer(unsigned char* out, int capacity) = 0;

protected:
    TAVBlockEncoder() = default;
    ~TAVBlockEncoder() = default;
};

class TAV_API TAVBlockDecoder : public TAVBlockCoder {
public:
    // Slot 4: decodes the block of `length` bytes at `in` into the output buffer and
    // returns the number of bytes produced, or -1 (no output buffer, corrupt or
    // truncated block, output larger than the capacity). flags is ignored.
    virtual int DecodeDataBlock(unsigned char* in, int length, int flags) = 0;
    // Slot 5: where the next block's output goes, and how many bytes may be written.
    virtual void SetOutputBuffer(unsigned char* out, int capacity) = 0;

protected:
    TAVBlockDecoder() = default;
    ~TAVBlockDecoder() = default;
};
