// Feeds arbitrary bytes to the INI loader, then saves the table and loads the saved text
// again. Beyond crashes and sanitizer reports it checks what must hold for any input:
// names stay unique, and the saved text never yields more keys than were saved.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "TAVIniFile.h"
#include "TAVStream.h"

namespace {

// A read/write stream over a byte vector that lives on the stack of the fuzz run.
class ByteStream : public TAVStream {
public:
    explicit ByteStream(std::vector<unsigned char> content) : bytes(std::move(content)) {}
    ~ByteStream() override = default;

    void Close() override {}
    int Flush() override { return 0; }
    int Write(void* buf, int size, int count) override
    {
        if (size <= 0 || count <= 0) return 0;
        size_t n = size_t(size) * size_t(count);
        if (pos + n > bytes.size()) bytes.resize(pos + n);
        std::memcpy(bytes.data() + pos, buf, n);
        pos += n;
        return count;
    }
    int Read(void* buf, int size, int count) override
    {
        if (size <= 0 || count <= 0) return 0;
        size_t items = std::min(size_t(count), (bytes.size() - pos) / size_t(size));
        std::memcpy(buf, bytes.data() + pos, items * size_t(size));
        pos += items * size_t(size);
        return int(items);
    }
    int Seek(int offset, int origin) override
    {
        long base = origin == SEEK_FROM_CURRENT ? long(pos) : origin == SEEK_FROM_END ? long(bytes.size()) : 0;
        long target = base + offset;
        if (target < 0) return -1;
        pos = size_t(std::min(target, long(bytes.size())));
        return 0;
    }
    int Tell() override { return int(pos); }

    std::vector<unsigned char> bytes;
    size_t pos = 0;
};

struct IniDeleter {
    void operator()(TAVIniFile* ini) const { ini->Release(); }
};

// Every key found by index is found again by its name, with the same value.
void CheckNamesUnique(TAVIniFile& ini)
{
    for (int i = 0; i < ini.GetKeyNum(); ++i) {
        TAVString name, value, again;
        if (ini.GetKeyByIndex(i, name, value) != 0) abort();
        if (ini.GetKey(name, again) != 0 || again != value) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<TAVIniFile, IniDeleter> loaded(TAVIniFile::Create());
    ByteStream input(std::vector<unsigned char>(data, data + size));
    if (loaded->LoadDataFromStream(&input) != 0) abort();
    if (input.pos != size) abort();
    CheckNamesUnique(*loaded);

    ByteStream saved({});
    if (loaded->SaveDataToStream(&saved) != 0) abort();

    std::unique_ptr<TAVIniFile, IniDeleter> reloaded(TAVIniFile::Create());
    saved.pos = 0;
    if (reloaded->LoadDataFromStream(&saved) != 0) abort();
    CheckNamesUnique(*reloaded);
    if (reloaded->GetKeyNum() > loaded->GetKeyNum()) abort();
    return 0;
}
