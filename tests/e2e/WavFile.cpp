/*
 * Walks the RIFF chunks after the 12-byte header, reading little-endian fields. A "fmt " chunk
 * sets the format, and the first "data" chunk after it is decoded as 16-bit samples.
 */
#include "WavFile.h"

#include <cstring>
#include <fstream>

namespace tave2e {

namespace {

uint32_t Le32(const uint8_t* p)
{
    // The top byte is widened first, since shifting an int by 24 could overflow.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

bool WavFile::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    // Because pos + 8 never passes the end, body is within the buffer and the subtraction below
    // cannot wrap.
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint8_t* chunk = &bytes[pos];
        size_t size = Le32(chunk + 4);
        size_t body = pos + 8;
        if (size > bytes.size() - body) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(chunk + 8) != 1) return false;  // PCM only
            channels = Le16(chunk + 10);
            rate = int(Le32(chunk + 12));
            bits = Le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || bits != 16) return false;
            // An odd trailing byte is dropped: a size of 7 gives 3 samples.
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(Le16(&bytes[body + 2 * i]));
            return true;
        }
        // Chunk bodies are padded to even length: a size of 7 moves pos by 8 + 7 + 1 = 16.
        pos = body + size + (size & 1);
    }
    return false;
}

}  // namespace tave2e
