// SHA-1 digests (FIPS 180-1) and the 32-bit name identifiers derived from them: the
// identifier of a name is H0 of the SHA-1 of its characters narrowed to their low bytes.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVSHACode {
public:
    // digest[0..4] = H0..H4 of the SHA-1 of `length` bytes.
    static void SHA(const char* data, int32_t length, uint32_t digest[5]);
    // H0 of the SHA-1 of `length` bytes.
    static uint32_t SHA(const char* data, int32_t length);
    // H0 of the SHA-1 of `length` UTF-16 units, each narrowed to its low byte (so names
    // differing only above the low byte share an identifier).
    static uint32_t SHA(const wchar* text, int32_t length);
};
