// TAVStream: the abstract byte stream every reader and writer of the system goes
// through. Streams are not reference-counted: Close() disposes of them.
#pragma once

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVStream {
public:
    // Open modes of every creating function.
    // MODE_UPDATE reads and writes an existing file without truncating it ("r+b"): how a
    // package is opened to write into one of its entries.
    enum { MODE_READ = 0, MODE_WRITE = 1, MODE_READWRITE = 2, MODE_UPDATE = 3 };
    // Seek origins.
    enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

    // Slot order is part of the module contract.
    virtual void Close() = 0;
    virtual int Flush() = 0;
    virtual int Write(void* buf, int size, int count) = 0;
    virtual int Read(void* buf, int size, int count) = 0;
    virtual int Seek(int offset, int origin) = 0;
    virtual int Tell() = 0;

    void WriteInt(int v);
    void WriteFloat(float v);
    // A short read gives 0.
    int ReadInt();
    float ReadFloat();

    // Opens a file or, for 'container@entry', an entry inside a package (nested to any
    // depth). Null when it cannot be opened.
    static TAVStream* CreateStream(const wchar* path, int mode);
    // Opens a plain file; null when it cannot be opened.
    static TAVStream* CreateSimpleStream(const wchar* path, int mode);

protected:
    // Only Close() deletes a stream.
    virtual ~TAVStream() = default;
};
