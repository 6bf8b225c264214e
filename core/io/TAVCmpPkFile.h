// A stream over a compressed package entry: the entry is decoded whole into memory when
// the stream is created and then served like a read-mode memory file.
#pragma once

#include "TAVExport.h"
#include "TAVPackage.h"

class TAV_API TAVCmpPkFile : public TAVStream {
public:
    // Mode 0 decodes the data-encoder stream at e.offset into e.size bytes; null when the
    // entry cannot be decoded to exactly that many bytes. Mode 1 gives a stream that holds
    // nothing: reads return 0 and writes are discarded. Other modes give null. The
    // container is not kept: the caller still owns it.
    static TAVCmpPkFile* CreateFile(TAVStream* container, TAVPKFileEntry& e, int mode);

    void Close() override;
    int Flush() override;
    // Returns 0: compressed entries cannot be written.
    int Write(void* buf, int size, int count) override;
    // Returns bytes, not items.
    int Read(void* buf, int size, int count) override;
    // Clamps into 0..size and returns the new position.
    int Seek(int offset, int origin) override;
    int Tell() override;

private:
    TAVCmpPkFile() = default;
    ~TAVCmpPkFile() override = default;

    int32_t size = 0;
    unsigned char* buffer = nullptr;
    unsigned char* cursor = nullptr;
    int32_t mode = 0;
};
