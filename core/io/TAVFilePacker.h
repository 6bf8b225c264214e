// Packed single files: one file compressed in independent 40960-byte blocks with one of
// the block coders.
//
// Format (little-endian int32 words):
//   method         1 LZ, 2 deflate level 6, 3 deflate level 2, 4 deflate level 9
//   source size    size of the original file (not needed to unpack)
//   blocks         repeated: n (non-zero), then n bytes of one encoded block
//   end            0
#pragma once

#include "TAVExport.h"
#include "TAVString.h"

class TAVStream;

class TAV_API TAVFilePacker {
public:
    // Source bytes per block; every block decodes to at most this many bytes.
    static constexpr int BLOCK_SIZE = 40960;

    // All return 0 on success and -1 on failure.

    // Writes the packed form of the file at srcPath to dst. An unknown method fails after
    // the method and size words, before any block; a source that cannot be opened fails
    // before anything is written.
    static int PackFileToStream(const TAVString& srcPath, TAVStream* dst, int method);
    // The same into a new file; nothing is created when the source cannot be opened.
    static int PackFileToFile(const TAVString& srcPath, const TAVString& dstPath, int method);
    // Decodes a packed file from src into a new file at dstPath. Fails for an unknown
    // method (before dstPath is created), a truncated stream, a block length that is not
    // positive or runs past the end of src, or a block that does not decode; dstPath may
    // then hold part of the content.
    static int UnpackFileFromStream(TAVStream* src, const TAVString& dstPath);
    static int UnpackFileFromFile(const TAVString& srcPath, const TAVString& dstPath);
};
