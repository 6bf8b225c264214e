// A TAVStream over a byte vector, for tests that need a stream without touching files.
// It behaves like a file stream: reads and writes count whole items, writing past the
// end extends the content, Seek returns 0 (or -1 for a position before the start).
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TAVStream.h"

namespace tavtest {

class VectorStream : public TAVStream {
public:
    // Disposes of a stream through Close(), the only way a TAVStream may be deleted.
    struct Closer {
        void operator()(TAVStream* s) const
        {
            if (s) s->Close();
        }
    };
    using Ptr = std::unique_ptr<VectorStream, Closer>;

    static Ptr Make(std::vector<unsigned char> bytes = {}) { return Ptr(new VectorStream(std::move(bytes))); }
    static Ptr Make(const std::string& bytes) { return Make(std::vector<unsigned char>(bytes.begin(), bytes.end())); }

    void Close() override { delete this; }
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
        ++reads;
        size_t items = std::min(size_t(count), (bytes.size() - std::min(pos, bytes.size())) / size_t(size));
        if (items == 0) return 0;
        std::memcpy(buf, bytes.data() + pos, items * size_t(size));
        pos += items * size_t(size);
        return int(items);
    }
    int Seek(int offset, int origin) override
    {
        long base = origin == SEEK_FROM_CURRENT ? long(pos) : origin == SEEK_FROM_END ? long(bytes.size()) : 0;
        if (base + offset < 0) return -1;
        pos = size_t(base + offset);
        return 0;
    }
    int Tell() override { return int(pos); }

    std::vector<unsigned char> bytes;
    size_t pos = 0;
    int reads = 0;  // number of Read calls, for tests that check how far a parser read

private:
    explicit VectorStream(std::vector<unsigned char> b) : bytes(std::move(b)) {}
};

}  // namespace tavtest
