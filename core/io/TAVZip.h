// Whole-buffer deflate (zlib format, RFC 1950) and the deflate block coders.
#pragma once

#include "TAVBlockCoder.h"
#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVZip {
public:
    // zlib compress2 with `level`; *destLen is the capacity on entry and the compressed
    // size on success. Returns zlib's status: 0 ok, -5 output too small, -4 out of
    // memory, -2 bad level.
    static int ZipData(unsigned char* dest, uint32_t* destLen, const unsigned char* src, uint32_t srcLen,
                       int level);
    // zlib uncompress; *destLen is the capacity on entry and the decompressed size after.
    // Returns 0 ok, -3 corrupt data, -5 output too small, -4 out of memory.
    static int UnzipData(unsigned char* dest, uint32_t* destLen, const unsigned char* src, uint32_t srcLen);
};

// Each block is one complete zlib stream.
class TAV_API TAVZipEncoder final : public TAVBlockEncoder {
public:
    static constexpr int DEFAULT_LEVEL = 6;

    static TAVZipEncoder* Create();

    void Releasei() override;
    int Reset() override;
    // The compressed length, or -1 without an output buffer or when zlib fails (for
    // example when the block does not fit the capacity), so no undecodable block is
    // ever produced.
    int EncodeDataBlock(unsigned char* in, int length, int flags) override;
    void SetOutputBuffer(unsigned char* out, int capacity) override;

    void SetLevel(int l) { level = l; }
    int GetLevel() const { return level; }

private:
    TAVZipEncoder() = default;
    ~TAVZipEncoder() = default;

    unsigned char* out = nullptr;
    int capacity = 0;
    int level = DEFAULT_LEVEL;
};

class TAV_API TAVZipDecoder final : public TAVBlockDecoder {
public:
    static TAVZipDecoder* Create();

    void Releasei() override;
    int Reset() override;
    // The decompressed length, or -1 without an output buffer or when zlib fails
    // (corrupt block, output larger than the capacity).
    int DecodeDataBlock(unsigned char* in, int length, int flags) override;
    void SetOutputBuffer(unsigned char* out, int capacity) override;

private:
    TAVZipDecoder() = default;
    ~TAVZipDecoder() = default;

    unsigned char* out = nullptr;
    int capacity = 0;
};
