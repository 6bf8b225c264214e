// WAV files for the sound tool: reading the common forms into floating-point samples,
// and writing 16-bit PCM.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavsnd {

// The highest sample rate read or written.
constexpr int MAX_SAMPLE_RATE = 384000;

// Interleaved samples in -1..1.
struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// A RIFF WAVE file holding integer PCM of 8, 16, 24 or 32 bits or IEEE floats of 32 or
// 64 bits (also in the extensible form), 1 to 8 channels, 1000 to MAX_SAMPLE_RATE Hz.
// False with `error` set, also when the format or data chunk runs past the end of the
// file (a recording cut short is reported, not played shorter).
bool ParseWav(std::span<const unsigned char> bytes, Sound& sound, std::string& error);

// A 16-bit PCM WAV file of interleaved samples, 1 or 2 channels at 1 to MAX_SAMPLE_RATE
// Hz; false with `error` set when the values do not fit a WAV header.
bool MakeWav(int rate, int channels, std::span<const int16_t> samples, std::vector<unsigned char>& out,
             std::string& error);

}  // namespace tavsnd
