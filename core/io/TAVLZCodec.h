// The LZ codec: LZW with 8-bit roots and variable code width, one independent block per
// call.
//
// Block format: byte 0 is the root width (8). Codes follow, packed least-significant bit
// first (byte k holds bits 8k..8k+7, low bit first; the last byte is padded with zeros).
// Codes 0..255 are bytes, 256 is CLEAR, 257 is END, new strings take 258, 259, ... Codes
// are 9 bits wide at the start and after each CLEAR, growing to at most 12 bits; when
// code 4095 has been assigned the encoder emits CLEAR and starts a fresh dictionary.
#pragma once

#include <cstdint>

#include "TAVBlockCoder.h"
#include "TAVExport.h"

class TAV_API TAVLZEncoder final : public TAVBlockEncoder {
public:
    static TAVLZEncoder* Create();

    void Releasei() override;
    int Reset() override;
    // Resets and encodes; -1 without an output buffer or when the output would exceed
    // the capacity (MaxEncodedSize(length) bytes always suffice).
    int EncodeDataBlock(unsigned char* in, int length, int flags) override;
    void SetOutputBuffer(unsigned char* out, int capacity) override;

    // Worst-case size of the encoded block for `length` input bytes: every byte a
    // 12-bit code, plus the CLEAR pairs, END and the root byte.
    static int MaxEncodedSize(int length);

    static constexpr int ROOT_WIDTH = 8;
    static constexpr int MAX_WIDTH = 12;
    static constexpr int TABLE_SIZE = 4096;
    static constexpr uint16_t NO_CODE = 0xFFFF;

private:
    TAVLZEncoder() = default;
    ~TAVLZEncoder() = default;

    // Forgets every string added since the start of the block or the last CLEAR.
    void StartDictionary();

    // The dictionary maps a string, named by its prefix and last byte, to its code. It is
    // an open-addressing hash table (linear probing) rather than a trie of child and
    // sibling links, so a lookup costs about one probe however many strings share the
    // prefix. In the table a code is known by a scrambled number, its tag (one-to-one with
    // the code): a slot holds (prefix tag << 8 | byte) << 12 | tag, and a string's first
    // slot is its prefix tag XOR a hash of the byte. On compressible data the speed is
    // bounded by the chain of lookups, each needing the code found by the one before; with
    // tags, a matched tag goes from the table into the next slot number in one XOR, while
    // the scrambling keeps the strings of consecutive codes out of neighbouring slots.
    // Added codes have non-zero tags, so 0 marks an empty slot; four times as many slots
    // as strings keep the probe runs short.
    static constexpr int HASH_BITS = 14;
    static constexpr int HASH_SIZE = 1 << HASH_BITS;

    unsigned char* out = nullptr;
    int capacity = 0;
    int rootWidth = ROOT_WIDTH;
    // The state below is that of the last block when EncodeDataBlock returns.
    int width = 0;
    int limit = 0;
    int nextCode = 0;
    int outPos = 0;
    uint32_t bitBuffer = 0;  // pending bits, low bits first
    int bitCount = 0;
    int prefix = NO_CODE;
    uint32_t strings[HASH_SIZE];
};

class TAV_API TAVLZDecoder final : public TAVBlockDecoder {
public:
    static TAVLZDecoder* Create();

    void Releasei() override;
    int Reset() override;
    // Decodes up to the END code (bytes after it are ignored). -1 without an output
    // buffer, when the block ends before END, holds an undefined code, would grow the
    // dictionary past 4096 codes, or decodes to more than the capacity.
    int DecodeDataBlock(unsigned char* in, int length, int flags) override;
    void SetOutputBuffer(unsigned char* out, int capacity) override;

    static constexpr int TABLE_SIZE = 4096;

private:
    TAVLZDecoder() = default;
    ~TAVLZDecoder() = default;

    unsigned char* out = nullptr;
    int capacity = 0;
    // Every string of the dictionary has already been written to the output once, so a
    // code is kept as the position and length of that earlier occurrence; decoding a
    // code copies it from there.
    int32_t stringPos[TABLE_SIZE];
    int32_t stringLen[TABLE_SIZE];
};
