// A stream over a buffered C runtime file, opened through the device file system.
#pragma once

#include <cstdio>

#include "TAVExport.h"
#include "TAVStream.h"

class TAV_API TAVFileWinCE : public TAVStream {
public:
    // Mode 0 "rb", 1 "wb", 2 "w+b", 3 (update) "r+b"; any other mode opens nothing.
    TAVFileWinCE(const wchar* path, int mode);

    void Close() override;
    int Flush() override;
    int Write(void* buf, int size, int count) override;
    int Read(void* buf, int size, int count) override;
    int Seek(int offset, int origin) override;
    int Tell() override;

    int IsOpen() const { return file ? 1 : 0; }

private:
    FILE* file = nullptr;
};
