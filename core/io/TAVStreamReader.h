// TAVStreamReader: the one checked reader of untrusted bytes. Every loader reads its file
// through it, from a TAVStream or from bytes already in memory.
//
// - Integers are little-endian unless the name says BE (MOD files store big-endian words).
// - Failure is sticky: after a short read, a seek outside the data or a count the data
//   cannot hold, Ok() stays false and every later read gives 0 without touching the
//   source, so a loader can read a whole header and test Ok() once.
// - Counts read from a file are checked with Count()/Holds() against the bytes that
//   remain before anything is allocated for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "TAVExport.h"

class TAVStream;

class TAV_API TAVStreamReader {
public:
    // Reads from the stream's current position up to its end. The stream stays owned by
    // the caller and is left where the reader stopped.
    explicit TAVStreamReader(TAVStream* s);
    // Reads from memory that outlives the reader.
    explicit TAVStreamReader(std::span<const uint8_t> bytes);

    bool Ok() const { return ok_; }
    // Marks the data as bad (a value out of range, say), so later reads give 0.
    void Fail() { ok_ = false; }

    // Bytes between the position and the end of the data (0 after a failure).
    int64_t Remaining() const;
    // Position from the start of the stream (or of the memory).
    int64_t Tell() const { return pos_; }
    // Moves to an absolute position inside [0, size]; fails outside it.
    bool Seek(int64_t pos);
    // Moves forward n bytes; fails (and moves nowhere) when fewer remain or n < 0.
    bool Skip(int64_t n);
    // Takes up the stream's position again after somebody else read from the stream (a
    // manager hands the stream to each item's own loader between its own words); fails
    // when the stream stands outside the data. Readers of memory stay where they are.
    bool Resync();

    uint8_t U8();
    int8_t I8() { return int8_t(U8()); }
    uint16_t U16();
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    uint16_t U16BE();
    uint32_t U32BE();
    float F32();

    // Copies exactly n bytes into dst; on a short source nothing is copied, dst is
    // zero-filled and the reader fails.
    bool Bytes(void* dst, size_t n);
    // Copies up to n bytes (what remains, if less) and returns how many; does not fail
    // on a short source. For sample data that may legally be cut off by the file's end.
    size_t BytesUpTo(void* dst, size_t n);

    // Whether `bytes` (a length read from the data) is non-negative and still held;
    // fails the reader when it is not.
    bool Holds(int64_t bytes);
    // `count` when count items of `itemBytes` each are still held, else 0 and the reader
    // fails. Use it before allocating for a count read from a file.
    uint32_t Count(int64_t count, int64_t itemBytes = 1);

private:
    bool Take(void* dst, size_t n);

    TAVStream* stream_ = nullptr;
    const uint8_t* mem_ = nullptr;
    int64_t pos_ = 0;
    int64_t size_ = 0;
    bool ok_ = true;
};
