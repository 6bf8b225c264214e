// Mixing one voice for a run of output frames: loop and end handling at the voice's
// position, then runs of frames up to the next loop point or the sample's end.
#pragma once

#include <cstdint>

#include "ModVoice.h"

namespace tavmodmix {

// Adds `frames` frames of voice `v` into `out` (one value per frame, or left/right pairs
// when `stereo`), reading the voice's sample from `data`, which holds `dataFrames`
// values (null when the voice's store slot is empty). The voice ends (active and pos
// cleared) when it runs off a sample without loop, meets a loop it cannot stay in, or has
// no data.
void MixVoice(TAVMODVOICE& v, const int8_t* data, uint32_t dataFrames, int32_t* out, int frames,
              bool stereo);

}  // namespace tavmodmix
