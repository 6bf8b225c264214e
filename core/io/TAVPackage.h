// Package files: many entries in a tree of folders inside one file, with the directory
// at the end. TAVPackageFile finds entries and serves a stored entry as a window of the
// package stream.
//
// Layout (little-endian int32 words):
//   entry data     the bytes of every entry, anywhere before the directory
//   directory      the root folder record and everything reachable from it
//   last 4 bytes   dirOffset: position of the root folder record
//
// Folder record: name, filesRel, nextRel, hasChild. E is the position just after
// hasChild; the first child record starts at E, the file list at E + filesRel, and the
// hasNext word at E + nextRel (a non-zero hasNext is followed by the next sibling).
// File list: repeated { more (0 ends the list), name, TAVPKFileEntry }.
// Names: int32 L, then for L > 0 the L characters as bytes and a zero byte.
#pragma once

#include "TAVExport.h"
#include "TAVStream.h"

// One entry of the directory, read and written as a 20-byte block.
struct TAVPKFileEntry {
    // Entry storage types; every value other than these two means "compressed in the
    // data-encoder format".
    enum { TYPE_STORED = 0, TYPE_MEMORY = 1, TYPE_COMPRESSED = 2 };

    int32_t reserved0;  // not read; the package writer stores the packed byte count here
    int32_t offset;     // start of the entry's bytes, from the start of the package
    int32_t size;       // content size as served: stored size, or decoded size
    int32_t reserved1;  // not read
    int32_t type;
};
static_assert(sizeof(TAVPKFileEntry) == 20, "package entries are 20-byte records");

// A stream over a stored entry: reads and writes are confined to the entry's bytes.
class TAV_API TAVPackageFile : public TAVStream {
public:
    // Finds "@folder\sub\name" (the leading "@" is required; "/" separates folders when
    // the name has no "\"; names compare case-insensitively, ASCII only) and fills `e`.
    // 0 when found; -1 for a missing or malformed name, a corrupt directory, or an entry
    // whose bytes do not lie inside the package. The position of `pkg` is then undefined.
    static int SeekEntry(TAVStream* pkg, const wchar* entryName, TAVPKFileEntry& e);

    // Takes ownership of `container` and positions it at the entry's start. An entry that
    // reaches past the end of the container is cut to the bytes the container holds.
    TAVPackageFile(TAVStream* container, TAVPKFileEntry& e, int mode);

    void Close() override;
    int Flush() override;
    // Both return whole items; a request reaching past the entry's end moves only the
    // whole items that fit.
    int Write(void* buf, int size, int count) override;
    int Read(void* buf, int size, int count) override;
    // Clamps the position into 0..size; returns 0.
    int Seek(int offset, int origin) override;
    int Tell() override;

private:
    ~TAVPackageFile() override = default;
    // How many whole items of `size` bytes a request of `count` may move from pos.
    int ItemsThatFit(int size, int count) const;

    int32_t mode;
    int32_t pos = 0;
    TAVPKFileEntry entry;
    TAVStream* container;
};
