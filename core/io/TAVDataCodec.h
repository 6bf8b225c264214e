// The data encoder and decoder: one buffer stored in a stream as a method word followed
// by independently coded blocks. Compressed package entries use the same framing.
//
// Stream format (little-endian int32 words):
//   method                 0..4
//   method 0               the raw bytes, nothing else
//   methods 1..4           repeated: int32 n (non-zero) and n encoded bytes; then int32 0
#pragma once

#include "TAVBlockCoder.h"
#include "TAVExport.h"
#include "TAVTypes.h"

class TAVStream;

// Method numbers shared by the data encoder, the data decoder and the file packer.
enum {
    TAVCODEC_RAW = 0,
    TAVCODEC_LZ = 1,
    TAVCODEC_DEFLATE = 2,       // level 6
    TAVCODEC_DEFLATE_FAST = 3,  // level 2
    TAVCODEC_DEFLATE_BEST = 4,  // level 9
};

class TAV_API TAVDataEncoder {
public:
    // Input bytes per block.
    static constexpr int BLOCK_SIZE = 20480;

    // Writes the method word and `size` bytes of `data` coded with `method`. 0, or -1 for
    // an unknown method (after the method word) or when a block cannot be coded.
    static int EncodeDataToStream(TAVStream* s, int method, unsigned char* data, int size);

    // A new block encoder for methods 1..4 (reference count 1), null otherwise.
    static TAVBlockEncoder* CreateBlockEncoder(int method);
};

class TAV_API TAVDataDecoder {
public:
    // Reads one encoded buffer into `data`, which holds `size` bytes. 0, or -1 for an
    // unknown method, a truncated stream, a bad block length, a corrupt block or more
    // than `size` decoded bytes.
    static int DecodeDataFromStream(TAVStream* s, unsigned char* data, int size);

    // A new block decoder for methods 1..4 (reference count 1), null otherwise.
    static TAVBlockDecoder* CreateBlockDecoder(int method);
};
