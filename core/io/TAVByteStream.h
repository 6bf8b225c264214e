// TAVByteStream: a TAVStream over a growable block of bytes in memory. Tools assemble
// packages and entries in it before they are measured or written out; tests, fuzz
// targets and benchmarks use it wherever a stream is needed without a file.
//
// It behaves like a file stream: reads and writes count whole items, writing past the
// end extends the content (a gap reads as zeros), and Seek returns 0, or -1 (position
// unchanged) for a position before the start or past what Tell can report. Like every
// stream it is disposed of with Close(); TAVOpenByteStream gives a handle that does that
// on scope exit.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "TAVExport.h"
#include "TAVStream.h"
#include "TAVStreamHandle.h"

class TAV_API TAVByteStream final : public TAVStream {
public:
    // A stream holding a copy of `content`, positioned at its start.
    static TAVByteStream* Create(std::span<const unsigned char> content = {});
    static TAVByteStream* Create(std::string_view content);

    void Close() override;
    int Flush() override;
    int Write(void* buf, int size, int count) override;
    int Read(void* buf, int size, int count) override;
    int Seek(int offset, int origin) override;
    int Tell() override;

    // The content. Changing it in place (a test damaging a saved record, say) is fine;
    // the position stays where it was.
    std::vector<unsigned char>& Bytes() { return bytes; }
    const std::vector<unsigned char>& Bytes() const { return bytes; }
    std::vector<unsigned char> TakeBytes() { return std::move(bytes); }
    // Moves back to the start, as after Create.
    void Rewind() { pos = 0; }
    // How many Read calls the stream has answered, for tests that check that a loader
    // reads its data in few calls.
    int ReadCalls() const { return readCalls; }

private:
    TAVByteStream() = default;
    ~TAVByteStream() override = default;

    std::vector<unsigned char> bytes;
    size_t pos = 0;
    int readCalls = 0;
};

// An owning handle that keeps the byte stream's own interface (Bytes(), Rewind()).
using TAVByteStreamHandle = std::unique_ptr<TAVByteStream, TAVStreamCloser>;

// A byte stream over a copy of `content`, closed when the handle goes out of scope.
inline TAVByteStreamHandle TAVOpenByteStream(std::span<const unsigned char> content = {})
{
    return TAVByteStreamHandle(TAVByteStream::Create(content));
}
inline TAVByteStreamHandle TAVOpenByteStream(std::string_view content)
{
    return TAVByteStreamHandle(TAVByteStream::Create(content));
}
