// A growable in-memory TAVStream for the content tools: packages and encoded entries are
// assembled in memory before they are measured or written out. Reads and writes count
// whole items, as file streams do; writing past the end extends the content.
#pragma once

#include <span>
#include <vector>

#include "TAVStream.h"

namespace tavpak {

class MemoryStream final : public TAVStream {
public:
    // Streams are disposed of through Close(); this deleter lets a unique_ptr do it.
    struct Closer {
        void operator()(TAVStream* s) const { s->Close(); }
    };

    static MemoryStream* Create(std::span<const unsigned char> content = {});

    void Close() override;
    int Flush() override;
    int Write(void* buf, int size, int count) override;
    int Read(void* buf, int size, int count) override;
    // 0 on success, -1 for a position before the start (the position is then unchanged).
    int Seek(int offset, int origin) override;
    int Tell() override;

    const std::vector<unsigned char>& Bytes() const { return bytes; }
    std::vector<unsigned char> TakeBytes() { return std::move(bytes); }

private:
    MemoryStream() = default;
    ~MemoryStream() override = default;

    std::vector<unsigned char> bytes;
    size_t pos = 0;
};

}  // namespace tavpak
