// Seek, read and write sequences on memory files: positions must stay inside the held
// bytes and nothing may be read or written outside the buffers.
#include <cstdint>
#include <cstring>
#include <string>

#include "TAVMemFile.h"

namespace {

// The source of a read-mode memory file, and the target of a write-mode one.
class ByteStream : public TAVStream {
public:
    ByteStream(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
    void Close() override {}
    int Flush() override { return 0; }
    int Write(void* buf, int size, int count) override
    {
        bytes_.append(static_cast<const char*>(buf), size_t(size) * size_t(count));
        pos_ = bytes_.size();
        return count;
    }
    int Read(void* buf, int size, int count) override
    {
        size_t n = std::min(size_t(size) * size_t(count), bytes_.size() - pos_);
        std::memcpy(buf, bytes_.data() + pos_, n);
        pos_ += n;
        return int(n / size_t(size));
    }
    int Seek(int offset, int origin) override
    {
        long long base = origin == 1 ? (long long)pos_ : origin == 2 ? (long long)bytes_.size() : 0;
        long long p = base + offset;
        pos_ = size_t(p < 0 ? 0 : p > (long long)bytes_.size() ? (long long)bytes_.size() : p);
        return 0;
    }
    int Tell() override { return int(pos_); }

private:
    std::string bytes_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    size_t split = data[0] % size;
    ByteStream source(data + 1, split);
    source.Seek(data[1] % (split + 1), 0);
    TAVMemFile* reader = TAVMemFile::CreateFile(&source, data[1] & 1 ? 0 : TAVMemFile::MODE_READ_DETACHED);
    ByteStream sink(nullptr, 0);
    TAVMemFile* writer = TAVMemFile::CreateFile(&sink, 1);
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
