// Reading the host's sound capture: a 16-bit PCM WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tave2e {

struct WavFile {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // interleaved

    // False when the file is missing, not RIFF/WAVE or not 16-bit PCM.
    bool Load(const std::string& path);
};

}  // namespace tave2e
