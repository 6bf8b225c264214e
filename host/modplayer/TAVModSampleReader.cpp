/*
 * Converts stored sample values to the wanted width and signedness: Setup fixes both formats and
 * restarts the delta sum, then Read carries up to CHUNK values at a time through one 16-bit form.
 * TAVModPrepareSample drives one reader in pieces to build the signed 8-bit store data and its
 * guard bytes; since the delta sum lives in the reader, each piece continues the same delta
 * stream.
 */
#include "TAVModSampleReader.h"

#include <cstring>

#include "TAVModTypes.h"
#include "TAVStreamReader.h"

void TAVModSampleReader::Setup(uint32_t inFlags, uint32_t outFlags)
{
    inFlags_ = inFlags;
    outFlags_ = outFlags;
    sum_ = 0;
}

uint32_t TAVModSampleReader::Read(TAVStreamReader& in, void* out, uint32_t count)
{
    const bool in16 = inFlags_ & TAVSMP_16BIT;
    const bool swap = inFlags_ & TAVSMP_BIGENDIAN;
    const bool delta = inFlags_ & TAVSMP_DELTA;
    const bool out16 = outFlags_ & TAVSMP_16BIT;
    // Flipping bit 15 turns unsigned values into signed ones and back.
    const uint16_t flip = ((inFlags_ ^ outFlags_) & TAVSMP_SIGNED) ? 0x8000 : 0;
    const int inBytes = in16 ? 2 : 1;

    uint8_t raw[CHUNK * 2];
    auto* out8 = static_cast<uint8_t*>(out);
    auto* out16p = static_cast<uint16_t*>(out);
    uint32_t fromData = 0;
    for (uint32_t done = 0; done < count;) {
        uint32_t n = count - done < uint32_t(CHUNK) ? count - done : uint32_t(CHUNK);
        size_t got = in.BytesUpTo(raw, size_t(n) * inBytes);
        // Values past the end of the data are read from zeroed bytes.
        std::memset(raw + got, 0, size_t(n) * inBytes - got);
        // Only whole values count: a lone trailing byte of 16-bit data is not counted.
        fromData += uint32_t(got / inBytes);
        for (uint32_t i = 0; i < n; ++i) {
            uint16_t v;
            if (in16) {
                v = uint16_t(raw[2 * i] | raw[2 * i + 1] << 8);
                if (swap) v = uint16_t(v >> 8 | v << 8);
            } else {
                // 8-bit values sit in the high byte, so the delta sum and sign flip work the same
                // for both widths, and 8-bit output takes the high byte back.
                v = uint16_t(raw[i] << 8);
            }
            if (delta) v = sum_ = uint16_t(sum_ + v);
            v ^= flip;
            if (out16)
                out16p[done + i] = v;
            else
                out8[done + i] = uint8_t(v >> 8);
        }
        done += n;
    }
    return fromData;
}

uint32_t TAVModPrepareSample(TAVStreamReader& in, uint32_t length, uint32_t loopStart,
                             uint32_t, uint32_t flags, int8_t* out)
{
    constexpr uint32_t PIECE = 8000;
    TAVModSampleReader reader;
    reader.Setup(flags, TAVSMP_SIGNED);
    uint32_t fromData = 0;
    for (uint32_t done = 0; done < length;) {
        uint32_t n = length - done < PIECE ? length - done : PIECE;
        fromData += reader.Read(in, out + done, n);
        done += n;
    }

    int8_t* guard = out + length;
    for (int i = 0; i < TAVMOD_GUARDBYTES; ++i) {
        int64_t from = -1;
        // For a ping-pong loop the guard mirrors backwards from the last value; for a forward loop
        // with length 100 and loopStart 40, guard bytes 0 to 15 copy values 40 to 55.
        if ((flags & TAVSMP_LOOP) && (flags & TAVSMP_PINGPONG))
            from = int64_t(length) - 1 - i;
        else if (flags & TAVSMP_LOOP)
            from = int64_t(loopStart) + i;
        // Guard bytes that would come from outside the sample stay silent.
        guard[i] = from >= 0 && from < int64_t(length) ? out[from] : 0;
    }
    return fromData;
}
