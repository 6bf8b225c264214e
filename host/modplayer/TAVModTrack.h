// TAVModTrack: writes and reads the packed track code of module patterns.
//
// A track is a byte string of row groups ended by a 0 byte. Each group starts with a
// header byte: bits 0-4 give the group's length in bytes including the header, bits 5-7
// how many further rows the same group serves (0..7). The body is a sequence of
// (opcode, argument) byte pairs (TAVTRK_ opcodes, TAVModTypes.h).
//
// One object serves both sides: the loaders write tracks through it row by row, and the
// player reads row groups through it.
#pragma once

#include <cstdint>

class TAVModTrack {
public:
    // Longest body a group can hold: the header's 5-bit length includes the header.
    static constexpr int MAX_BODY = 30;

    // Null when memory runs out.
    static TAVModTrack* Create();
    // Drops one reference; at zero frees the work buffer and deletes the object.
    void Release();

    // --- Writer, used by the loaders ---
    // Allocates the 128-byte work buffer: 0, or -1 without memory.
    int Init();
    // Frees the work buffer.
    void Cleanup();
    // Starts a new track: the first row's header goes at offset 0.
    void Reset();
    // Appends one byte to the current row. The buffer grows by 128 bytes whenever fewer
    // than 16 remain; when that fails the byte is dropped.
    void Write(uint8_t b);
    // TAVTRK_NOTE, n.
    void Note(uint8_t n);
    // TAVTRK_INSTRUMENT, i.
    void Instrument(uint8_t i);
    // TAVTRK_MODEFFECT0 + effect, arg; nothing when both are 0 (an empty effect cell).
    void ModEffect(uint8_t effect, uint8_t arg);
    // Closes the current row. A row equal to the previous group's body joins that group
    // (its repeat field grows, up to 7); otherwise it becomes a group of its own. A body
    // longer than a group can hold keeps its first MAX_BODY bytes.
    void EndRow();
    // A copy of the finished track with its 0 terminator (allocated with TAVMem; the
    // caller owns it) and its length in bytes, terminator included. Null without memory.
    uint8_t* RepeatRow(uint32_t* length);

    // --- Reader, used by the player ---
    // The group that holds `row` of `track`, walking the groups and taking repeat + 1
    // rows off for each; null when the terminator comes first.
    static const uint8_t* LocateRow(const uint8_t* track, int row);
    // Reads the body of `group`: after the header up to group + (header & 31).
    void BeginRow(const uint8_t* group);
    // The next byte of the group's body, or 0 at its end.
    uint8_t NextByte();
    // Skips the argument of `opcode` (every opcode takes one byte).
    void Skip(uint8_t opcode);

    int32_t refCount = 1;

private:
    TAVModTrack() = default;
    ~TAVModTrack();

    uint8_t* buffer = nullptr;  // work buffer of the writer (TAVMem)
    int32_t capacity = 0;
    int32_t writePos = 0;   // next byte of the current row
    int32_t rowStart = 0;   // header of the current row
    int32_t lastGroup = -1;  // header of the last finished group, -1 at a track's start

    const uint8_t* readPos = nullptr;
    const uint8_t* readEnd = nullptr;
};
