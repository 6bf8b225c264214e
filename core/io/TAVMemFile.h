// TAVMemFile: a whole-content read buffer, or a 10240-byte write-behind buffer over
// another stream.
#pragma once

#include "TAVExport.h"
#include "TAVStream.h"

class TAV_API TAVMemFile : public TAVStream {
public:
    // Modes: 0 read, 1 write; for the stream form also 4 (read, the caller keeps the
    // source stream) and 5 (write into a target the memory file owns and closes).
    enum { MODE_READ_DETACHED = 4, MODE_WRITE_OWNED = 5 };
    static constexpr int WRITE_BUFFER_SIZE = 10240;

    // Null for other modes, when the source cannot be opened, or when the read buffer
    // cannot be allocated.
    static TAVMemFile* CreateFile(const wchar* path, int mode);
    static TAVMemFile* CreateFile(TAVStream* s, int mode);

    void Close() override;
    int Flush() override;
    int Write(void* buf, int size, int count) override;
    // Returns bytes, not items.
    int Read(void* buf, int size, int count) override;
    int Seek(int offset, int origin) override;
    int Tell() override;

    // The held bytes of a read-mode memory file.
    const unsigned char* GetBuffer() const { return buffer; }
    int GetSize() const { return size; }

private:
    TAVMemFile() = default;
    bool IsReadMode() const { return mode == 0 || mode == MODE_READ_DETACHED; }
    bool LoadFrom(TAVStream* s);  // reads from s's position to its end
    bool StartWriting(TAVStream* target);

    TAVStream* inner = nullptr;
    int base = 0;
    int size = 0;
    unsigned char* buffer = nullptr;
    unsigned char* cursor = nullptr;
    int mode = 0;
    bool ownsInner = false;
};
