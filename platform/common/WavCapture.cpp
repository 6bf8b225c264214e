/*
 * Captures PCM sound into a WAV file with the 44-byte canonical header. Begin opens the file once
 * per SetPath, and later Begin calls only compare their format with the file's. Each Append writes
 * at the end of the file and then rewrites the header, so the size fields always match the data
 * written so far.
 */
#include "WavCapture.h"

#include <cstring>

#include "platform/DebugOutput.h"
#include "platform/Utf.h"

namespace tavplat {

namespace {

// Little-endian, as RIFF requires.
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool SameFormat(const WaveFormat& a, const WaveFormat& b)
{
    return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.bitsPerSample == b.bitsPerSample;
}

}  // namespace

void WavCapture::SetPath(const std::string& path)
{
    Finish();
    path_ = path;
}

bool WavCapture::Begin(const WaveFormat& format)
{
    // No path set, or an earlier failure or Finish cleared it: nothing is captured until the next
    // SetPath.
    if (path_.empty()) return false;
    if (file_) return SameFormat(format, format_);
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) {
        DebugOutput(FromUtf8("Can't create the audio capture file: " + path_));
        // Clearing the path stops every later Begin from retrying the same failing file.
        path_.clear();
        return false;
    }
    format_ = format;
    dataBytes_ = 0;
    WriteHeader();
    return true;
}

void WavCapture::Append(std::span<const uint8_t> bytes)
{
    if (!file_ || bytes.empty()) return;
    // A RIFF file stops at 4 GiB; what does not fit is not captured.
    if (uint64_t(dataBytes_) + bytes.size() > 0xFFFFFFFFull - 36) return;
    // WriteHeader leaves the file position just after the header, so the data must be placed at
    // the end explicitly.
    std::fseek(file_, 0, SEEK_END);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // The check above keeps the total within 32 bits, so the cast and the sum cannot wrap.
    dataBytes_ += uint32_t(bytes.size());
    WriteHeader();
}

void WavCapture::Finish()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Begin refuses from now on until SetPath gives a path again.
    path_.clear();
}

void WavCapture::WriteHeader()
{
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes: the other 36 header bytes plus the
    // data.
    Put32(h + 4, 36 + dataBytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, WAVE_FORMAT_PCM);
    Put16(h + 22, format_.channels);
    Put32(h + 24, format_.samplesPerSec);
    Put32(h + 28, format_.avgBytesPerSec);
    Put16(h + 32, format_.blockAlign);
    Put16(h + 34, format_.bitsPerSample);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fflush(file_);
}

}  // namespace tavplat
