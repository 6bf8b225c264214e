// Seek, read and write sequences on memory files: positions must stay inside the held
// bytes and nothing may be read or written outside the buffers.
#include <cstdint>
#include <span>

#include "TAVByteStream.h"
#include "TAVMemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    size_t split = data[0] % size;
    // The source of a read-mode memory file, and the target of a write-mode one.
    TAVByteStreamHandle source = TAVOpenByteStream(std::span<const unsigned char>(data + 1, split));
    source->Seek(data[1] % (split + 1), 0);
    TAVMemFile* reader = TAVMemFile::CreateFile(source.get(), data[1] & 1 ? 0 : TAVMemFile::MODE_READ_DETACHED);
    TAVByteStreamHandle sink = TAVOpenByteStream();
    TAVMemFile* writer = TAVMemFile::CreateFile(sink.get(), 1);
    if (!reader || !writer) return 0;

    static uint8_t scratch[70000];
    for (size_t i = split + 1; i + 3 <= size; i += 3) {
        int arg = int(int8_t(data[i + 1])) * 257 + data[i + 2];
        switch (data[i] % 6) {
        case 0: reader->Seek(arg, data[i] / 6 % 4); break;
        case 1: reader->Read(scratch, 1 + data[i + 1] % 8, data[i + 2]); break;
        case 2: reader->ReadInt(); break;
        case 3: writer->Write(scratch, 1 + data[i + 1] % 16, data[i + 2] * 16); break;
        case 4: writer->Flush(); break;
        case 5:
            if (reader->Tell() < 0 || reader->Tell() > reader->GetSize()) __builtin_trap();
            break;
        }
    }
    reader->Close();
    writer->Close();
    return 0;
}
