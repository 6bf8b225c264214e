// A WAV file that grows by appending 16-bit PCM: the capture of every sound buffer
// written (the --wav option of the host), shared by both outputs. The
// header is rewritten after every append, so the file is complete at any moment.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/Export.h"
#include "platform/WaveOut.h"

namespace tavplat {

class TAVPLAT_API WavCapture {
public:
    WavCapture() = default;
    ~WavCapture() { Finish(); }
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    // Remembers the path; the file is created by the first Begin.
    void SetPath(const std::string& path);
    // Creates the file for `format` unless it already exists. True when this format is
    // the file's format (later appends of that format are captured).
    bool Begin(const WaveFormat& format);
    void Append(std::span<const uint8_t> bytes);
    // Closes the file; a new SetPath starts another.
    void Finish();

private:
    void WriteHeader();

    std::string path_;
    FILE* file_ = nullptr;
    WaveFormat format_{};
    uint32_t dataBytes_ = 0;
};

}  // namespace tavplat
