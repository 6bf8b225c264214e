/*
 * Records and replays the packed track code through one object with two separate sides. On the
 * writer side, Init allocates a work buffer and Reset reserves offset 0 for the first row's
 * header. Note, Instrument, ModEffect or Write then append a row's bytes, EndRow seals the row or
 * merges it into the previous group, and RepeatRow copies out the finished groups with a 0
 * terminator. On the reader side, LocateRow finds a group, and BeginRow sets readPos and readEnd
 * for NextByte and Skip.
 */
#include "TAVModTrack.h"

#include <new>

#include "TAVMem.h"
#include "TAVModTypes.h"

namespace {
// Both the first allocation and each growth step.
constexpr int WORK_BUFFER = 128;
// The writer keeps this much room ahead of the write position, so a row's header can
// always be reserved without a check.
constexpr int WRITE_SLACK = 16;
}  // namespace

TAVModTrack* TAVModTrack::Create()
{
    return new (std::nothrow) TAVModTrack();
}

void TAVModTrack::Release()
{
    // The destructor frees the work buffer through Cleanup.
    if (--refCount <= 0) delete this;
}

TAVModTrack::~TAVModTrack()
{
    Cleanup();
}

int TAVModTrack::Init()
{
    Cleanup();
    buffer = static_cast<uint8_t*>(TAVMem::Alloc(WORK_BUFFER));
    if (!buffer) return -1;
    capacity = WORK_BUFFER;
    Reset();
    return 0;
}

void TAVModTrack::Cleanup()
{
    TAVMem::Free(buffer);
    buffer = nullptr;
    capacity = 0;
    writePos = rowStart = 0;
    lastGroup = -1;
}

void TAVModTrack::Reset()
{
    rowStart = 0;
    // Offset 0 stays free for the first row's header, which EndRow fills in.
    writePos = 1;
    lastGroup = -1;
}

void TAVModTrack::Write(uint8_t b)
{
    if (capacity - writePos < WRITE_SLACK) {
        // Without a buffer (Init failed or Cleanup ran) nothing grows, so every byte is dropped.
        void* grown = buffer ? TAVMem::Realloc(buffer, capacity + WORK_BUFFER) : nullptr;
        if (!grown) return;
        buffer = static_cast<uint8_t*>(grown);
        capacity += WORK_BUFFER;
    }
    buffer[writePos++] = b;
}

void TAVModTrack::Note(uint8_t n)
{
    Write(TAVTRK_NOTE);
    Write(n);
}

void TAVModTrack::Instrument(uint8_t i)
{
    Write(TAVTRK_INSTRUMENT);
    Write(i);
}

void TAVModTrack::ModEffect(uint8_t effect, uint8_t arg)
{
    if (effect == 0 && arg == 0) return;
    Write(uint8_t(TAVTRK_MODEFFECT0 + effect));
    Write(arg);
}

void TAVModTrack::EndRow()
{
    if (!buffer) return;
    // Bytes after the reserved header; a note plus an effect gives body 4.
    int body = writePos - rowStart - 1;
    if (body > MAX_BODY) {
        body = MAX_BODY;
        writePos = rowStart + 1 + body;
    }
    if (lastGroup >= 0) {
        uint8_t header = buffer[lastGroup];
        int lastBody = (header & 31) - 1;
        // A group already serving 8 rows (repeat field 7) cannot take another, so an equal row
        // starts a new group.
        bool same = (header >> 5) < 7 && lastBody == body;
        for (int i = 0; same && i < body; ++i)
            same = buffer[lastGroup + 1 + i] == buffer[rowStart + 1 + i];
        if (same) {
            // Adds one to bits 5-7; header 5 becomes 37, one group of 4 body bytes serving 2 rows.
            // The row's bytes are discarded and rowStart stays, so the next row overwrites them.
            buffer[lastGroup] = uint8_t(header + 32);
            writePos = rowStart + 1;
            return;
        }
    }
    // Length including the header; the next row's header is reserved at the old writePos.
    buffer[rowStart] = uint8_t(body + 1);
    lastGroup = rowStart;
    rowStart = writePos;
    writePos = rowStart + 1;
}

uint8_t* TAVModTrack::RepeatRow(uint32_t* length)
{
    // Finished groups plus the terminator; bytes of an open row after rowStart are left out, so
    // call this after EndRow.
    int bytes = rowStart + 1;
    auto* copy = static_cast<uint8_t*>(TAVMem::Alloc(bytes));
    if (!copy) {
        if (length) *length = 0;
        return nullptr;
    }
    // An empty track copies nothing and yields just the terminator, length 1.
    if (rowStart > 0) TAVMem::Copy(copy, buffer, rowStart);
    copy[rowStart] = 0;
    if (length) *length = uint32_t(bytes);
    return copy;
}

const uint8_t* TAVModTrack::LocateRow(const uint8_t* track, int row)
{
    if (!track || row < 0) return nullptr;
    // With groups of repeat 2 then 0, row 3 passes the first group (rows 0-2) and lands in the
    // second.
    for (const uint8_t* group = track; *group; group += (*group & 31)) {
        int rows = (*group >> 5) + 1;
        if (row < rows) return group;
        row -= rows;
        // A header of length 0 would never move on; tracks with one are rejected when
        // they are loaded, and the walk stops here rather than loop on one.
        if ((*group & 31) == 0) return nullptr;
    }
    return nullptr;
}

void TAVModTrack::BeginRow(const uint8_t* group)
{
    if (!group) {
        readPos = readEnd = nullptr;
        return;
    }
    readPos = group + 1;
    // A null group leaves both pointers null, so NextByte returns 0 at once.
    readEnd = group + (*group & 31);
}

uint8_t TAVModTrack::NextByte()
{
    return readPos < readEnd ? *readPos++ : 0;
}

void TAVModTrack::Skip(uint8_t)
{
    if (readPos < readEnd) ++readPos;
}
