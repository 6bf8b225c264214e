/*
 * Thin wrappers over zlib's one-shot compress2 and uncompress, plus block encoder and decoder
 * objects that hold an output buffer and run one of those calls per block. Coders are made by
 * Create and destroyed only by Releasei, since their destructors are private.
 */
#include "TAVZip.h"

#include <zlib.h>

int TAVZip::ZipData(unsigned char* dest, uint32_t* destLen, const unsigned char* src, uint32_t srcLen, int level)
{
    if (!dest || !destLen || (!src && srcLen > 0)) return Z_STREAM_ERROR;
    uLongf length = *destLen;
    int status = compress2(dest, &length, src, srcLen, level);
    // On failure *destLen keeps the caller's capacity.
    if (status == Z_OK) *destLen = uint32_t(length);
    return status;
}

int TAVZip::UnzipData(unsigned char* dest, uint32_t* destLen, const unsigned char* src, uint32_t srcLen)
{
    if (!dest || !destLen || (!src && srcLen > 0)) return Z_STREAM_ERROR;
    uLongf length = *destLen;
    int status = uncompress(dest, &length, src, srcLen);
    *destLen = uint32_t(length);
    return status;
}

// --- Block coders ----------------------------------------------------------------------

TAVZipEncoder* TAVZipEncoder::Create()
{
    return new TAVZipEncoder();
}

void TAVZipEncoder::Releasei()
{
    delete this;
}

int TAVZipEncoder::Reset()
{
    // Each block is a complete zlib stream, so no state carries over to reset.
    return 0;
}

void TAVZipEncoder::SetOutputBuffer(unsigned char* o, int cap)
{
    out = o;
    // A negative capacity becomes 0, so any later block makes zlib report too small an output and
    // the coder returns -1.
    capacity = cap > 0 ? cap : 0;
}

int TAVZipEncoder::EncodeDataBlock(unsigned char* in, int length, int)
{
    if (!out || length < 0) return -1;
    uint32_t outLength = uint32_t(capacity);
    if (TAVZip::ZipData(out, &outLength, in, uint32_t(length), level) != Z_OK) return -1;
    return int(outLength);
}

TAVZipDecoder* TAVZipDecoder::Create()
{
    return new TAVZipDecoder();
}

void TAVZipDecoder::Releasei()
{
    delete this;
}

int TAVZipDecoder::Reset()
{
    return 0;
}

void TAVZipDecoder::SetOutputBuffer(unsigned char* o, int cap)
{
    out = o;
    capacity = cap > 0 ? cap : 0;
}

int TAVZipDecoder::DecodeDataBlock(unsigned char* in, int length, int)
{
    if (!out || length < 0) return -1;
    uint32_t outLength = uint32_t(capacity);
    // -1 covers every non-OK status, including output that would exceed the capacity.
    if (TAVZip::UnzipData(out, &outLength, in, uint32_t(length)) != Z_OK) return -1;
    return int(outLength);
}
