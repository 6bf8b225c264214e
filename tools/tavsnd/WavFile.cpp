/*
 * Reads and writes RIFF WAVE bytes through little-endian field helpers. ParseWav walks the chunks
 * after the 12-byte header and keeps the last format chunk and data chunk it meets. It then checks
 * the format and decodes every whole frame into floats through Decode. MakeWav writes the fixed
 * 44-byte header for 16-bit PCM, followed by the samples.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavsnd {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

uint32_t Get16(const unsigned char* p)
{
    // Little-endian: the bytes 0x34 0x12 read as 0x1234.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Get32(const unsigned char* p)
{
    return Get16(p) | Get16(p + 2) << 16;
}

void Put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One sample of `bytes` bytes in the given encoding, as -1..1.
float Decode(const unsigned char* p, int bytes, bool isFloat)
{
    if (isFloat) {
        if (bytes == 4) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return float(d);
    }
    switch (bytes) {
    // 8-bit samples are unsigned around 128: 0 gives -1.0 and 128 gives 0.
    case 1: return (float(p[0]) - 128.0f) / 128.0f;
    case 2: return float(int16_t(Get16(p))) / 32768.0f;
    case 3: {
        // The three bytes in the top of a 32-bit word, shifted down with their sign.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        // Example: the bytes 00 00 80 give -8388608, so -1.0.
        return float(v) / 8388608.0f;
    }
    // -2147483648 maps to -1.0.
    default: return float(double(int32_t(Get32(p))) / 2147483648.0);
    }
}

}  // namespace

bool ParseWav(std::span<const unsigned char> bytes, Sound& sound, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    const unsigned char* fmt = nullptr;
    uint32_t fmtSize = 0;
    const unsigned char* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    // A chunk is read only when its 8-byte header fits; a later fmt or data chunk replaces an
    // earlier one.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const uint32_t size = Get32(chunk + 4);
        const size_t available = bytes.size() - pos - 8;
        const bool isFmt = std::memcmp(chunk, "fmt ", 4) == 0;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Only the format and data chunks must fit. Any other chunk that runs past the end just
        // moves pos beyond the file and ends the walk.
        if ((isFmt || isData) && size > available) {
            error = std::string("truncated: the ") + (isFmt ? "format" : "data") + " chunk should hold " +
                    std::to_string(size) + " bytes but the file ends after " + std::to_string(available) +
                    " of them (" + std::to_string(size - available) + " bytes missing)";
            return false;
        }
        if (isFmt) {
            fmt = chunk + 8;
            fmtSize = size;
        } else if (isData) {
            data = chunk + 8;
            dataSize = size;
        }
        // Example: a 5-byte chunk advances pos by 8 + 5 + 1 = 14.
        pos += 8 + size_t(size) + (size & 1);  // chunks are padded to even sizes
    }
    // The fields read below lie in the first 16 bytes, so a shorter chunk counts as absent.
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }

    uint16_t tag = uint16_t(Get16(fmt));
    const int channels = int(Get16(fmt + 2));
    const uint32_t rate = Get32(fmt + 4);
    const int bits = int(Get16(fmt + 14));
    // The extensible form keeps the real tag at the start of its sub-format at offset 24, which is
    // read only when the chunk is long enough.
    if (tag == kTagExtensible && fmtSize >= 26) tag = uint16_t(Get16(fmt + 24));  // sub-format
    const bool isFloat = tag == kTagFloat;
    if ((tag != kTagPcm && tag != kTagFloat) || (isFloat && bits != 32 && bits != 64) ||
        (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported sample format (format tag " + std::to_string(tag) + ", " +
                std::to_string(bits) + " bits)";
        return false;
    }
    if (channels < 1 || channels > 8) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < 1000 || rate > uint32_t(MAX_SAMPLE_RATE)) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }

    const int sampleBytes = bits / 8;
    // A trailing partial frame is dropped: 1001 data bytes of 16-bit stereo give 250 frames.
    const size_t frames = dataSize / (size_t(sampleBytes) * size_t(channels));
    sound.rate = int(rate);
    sound.channels = channels;
    sound.samples.resize(frames * size_t(channels));
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = Decode(data + i * size_t(sampleBytes), sampleBytes, isFloat);
    return true;
}

bool MakeWav(int rate, int channels, std::span<const int16_t> samples, std::vector<unsigned char>& out,
             std::string& error)
{
    if (rate < 1 || rate > MAX_SAMPLE_RATE || channels < 1 || channels > 2) {
        error = "cannot write a WAV file of " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return false;
    }
    // The RIFF size word counts the 36 header bytes after it too.
    if (samples.size() > (UINT32_MAX - 36) / 2) {
        error = "too long for a WAV file";
        return false;
    }
    // The data holds whole 16-bit values, so its size is even and no pad byte follows.
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.clear();
    out.reserve(44 + size_t(dataBytes));
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, kTagPcm);
    Put16(out, uint32_t(channels));
    Put32(out, uint32_t(rate));
    // Byte rate and block align for 16-bit samples: 44100 Hz stereo gives 176400 and 4.
    Put32(out, uint32_t(rate) * uint32_t(channels) * 2);
    Put16(out, uint32_t(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return true;
}

}  // namespace tavsnd
