// WAV files for the sound tool: reading the common forms into floating-point samples,
// and writing 16-bit PCM.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavsnd {

// Interleaved samples in -1..1.
struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// A RIFF WAVE file holding integer PCM of 8, 16, 24 or 32 bits or IEEE floats of 32 or
// 64 bits (also in the extensible form), 1 to 8 channels. False with `error` set.
bool ParseWav(std::span<const unsigned char> bytes, Sound& sound, std::string& error);

// A 16-bit PCM WAV file of interleaved samples.
std::vector<unsigned char> MakeWav(int rate, int channels, std::span<const int16_t> samples);

}  // namespace tavsnd
