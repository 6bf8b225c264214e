// Arbitrary bytes as a WAV file for the sound tool: the RIFF chunks, every sample
// encoding, then the conversion to 16-bit samples (mixing and, for short sounds,
// resampling). Beyond sanitizer reports it checks that an accepted sound is consistent
// (rate and channels in range, whole frames) and that a written WAV file reads back the
// same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "Conversion.h"
#include "WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavsnd::Sound sound;
    std::string error;
    if (!tavsnd::ParseWav(std::span<const unsigned char>(data, size), sound, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (sound.rate < 1000 || sound.rate > tavsnd::MAX_SAMPLE_RATE || sound.channels < 1 || sound.channels > 8 ||
        sound.samples.size() % size_t(sound.channels) != 0)
        std::abort();

    // Resampling is costly: only short sounds are resampled, the rest only mixed.
    const int channels = sound.channels == 1 ? 2 : 1;
    const int rate = sound.Frames() <= 2000 ? 8000 : sound.rate;
    std::vector<int16_t> values;
    if (!tavsnd::ConvertSound(sound, rate, channels, values, error)) return 0;
    if (values.size() % size_t(channels) != 0) std::abort();

    std::vector<unsigned char> wav;
    if (!tavsnd::MakeWav(rate, channels, values, wav, error)) std::abort();
    tavsnd::Sound back;
    if (!tavsnd::ParseWav(wav, back, error) || back.rate != rate || back.channels != channels ||
        back.samples.size() != values.size())
        std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (back.samples[i] != float(values[i]) / 32768.0f) std::abort();
    return 0;
}
