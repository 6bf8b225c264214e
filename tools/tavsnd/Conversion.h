// Preparing a sound for the runtime: channel count and sample rate changed to what the
// game wants, then 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WavFile.h"

namespace tavsnd {

// Mixes `in` to `channels` (1 or 2) and resamples it to `rate` with libsamplerate's best
// sinc converter (samples are copied unchanged when the rate already matches), then
// rounds to 16 bits, saturating (NaN samples become 0). Mono takes the average of all channels; stereo from
// mono repeats the one channel, and from more channels keeps the first two. False with
// `error` set when the resampler fails.
bool ConvertSound(const Sound& in, int rate, int channels, std::vector<int16_t>& out,
                  std::string& error);

}  // namespace tavsnd
