/*
 * Turns a parsed float sound into 16-bit samples for the runtime. MixChannels first changes the
 * interleaved frames to one or two channels. ConvertSound then resamples them with libsamplerate
 * only when the rates differ and there is at least one frame. ToSample finally scales each float
 * to a saturated 16-bit value.
 */
#include "Conversion.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace tavsnd {

namespace {

std::vector<float> MixChannels(const Sound& in, int channels)
{
    // Samples are interleaved: frame f starts at f times the channel count, in both input and
    // output.
    const size_t frames = in.Frames();
    std::vector<float> out(frames * size_t(channels));
    for (size_t f = 0; f < frames; ++f) {
        const float* src = in.samples.data() + f * size_t(in.channels);
        float* dst = out.data() + f * size_t(channels);
        if (channels == 1) {
            float sum = 0;
            for (int c = 0; c < in.channels; ++c) sum += src[c];
            // Stereo 0.5 and -0.5 average to 0.
            dst[0] = sum / float(in.channels);
        } else {
            dst[0] = src[0];
            dst[1] = in.channels == 1 ? src[0] : src[1];
        }
    }
    return out;
}

int16_t ToSample(float v)
{
    // A float WAV file may hold NaN, which no clamp orders: it is silence.
    if (std::isnan(v)) return 0;
    // Full scale maps to 32768 steps: 1.0 gives 32768, clamped to 32767, and -1.0 gives -32768.
    float scaled = std::round(v * 32768.0f);
    return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

bool ConvertSound(const Sound& in, int rate, int channels, std::vector<int16_t>& out,
                  std::string& error)
{
    std::vector<float> mixed = MixChannels(in, channels);
    const long frames = long(mixed.size() / size_t(channels));
    // An empty sound skips the resampler and yields an empty result.
    if (rate != in.rate && frames > 0) {
        const double ratio = double(rate) / double(in.rate);
        // The output holds frames times ratio plus two frames of margin: 1000 frames from 44100 to
        // 22050 Hz give room for 502.
        std::vector<float> resampled(size_t(double(frames) * ratio + 2) * size_t(channels));
        SRC_DATA job{};
        job.data_in = mixed.data();
        job.input_frames = frames;
        job.data_out = resampled.data();
        job.output_frames = long(resampled.size() / size_t(channels));
        job.src_ratio = ratio;
        int result = src_simple(&job, SRC_SINC_BEST_QUALITY, channels);
        if (result != 0) {
            error = std::string("resampling failed: ") + src_strerror(result);
            return false;
        }
        // Trims to the frames the resampler actually produced.
        resampled.resize(size_t(job.output_frames_gen) * size_t(channels));
        mixed = std::move(resampled);
    }
    out.resize(mixed.size());
    std::transform(mixed.begin(), mixed.end(), out.begin(), ToSample);
    return true;
}

}  // namespace tavsnd
