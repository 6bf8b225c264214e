// The mixer's sample store: module samples prepared as signed 8-bit values followed by
// guard values, in up to 128 slots.
#include <algorithm>
#include <climits>

#include "TAVMem.h"
#include "TAVModMixer.h"
#include "TAVModSampleReader.h"
#include "TAVModTypes.h"
#include "TAVStreamReader.h"

int TAVModMixer::StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart,
                             uint32_t loopEnd, int flags)
{
    int slot = 0;
    while (slot < MAX_SLOTS && sampleData[slot]) ++slot;
    if (slot == MAX_SLOTS) return -1;

    // A sample cut off by the end of the file keeps the values that are there; nothing is
    // allocated for values the file cannot hold, whatever length its header claims.
    TAVStreamReader in(s);
    int64_t held = in.Remaining() / ((flags & TAVSMP_16BIT) ? 2 : 1);
    int64_t limit = int64_t(INT_MAX) - GUARD_VALUES;
    uint32_t frames = uint32_t(std::min<int64_t>({int64_t(length), held, limit}));

    auto* data = static_cast<int8_t*>(TAVMem::Alloc(int(frames) + GUARD_VALUES));
    if (!data) return -1;
    TAVModPrepareSample(in, frames, loopStart, loopEnd, uint32_t(flags), data);
    sampleData[slot] = data;
    sampleSize[slot] = int32_t(frames) + GUARD_VALUES;
    return slot;
}

void TAVModMixer::DropSample(int handle)
{
    if (handle < 0 || handle >= MAX_SLOTS) return;
    TAVMem::Free(sampleData[handle]);
    sampleData[handle] = nullptr;
    sampleSize[handle] = 0;
}

void TAVModMixer::DropAllSamples()
{
    for (int i = 0; i < MAX_SLOTS; ++i) DropSample(i);
}
