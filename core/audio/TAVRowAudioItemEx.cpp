/*
 * Plays raw 16-bit sample data as an endless loop at an adjustable pitch. GetSample walks the data
 * by `step`, an 8.8 fixed-point count of data frames per output frame, and copies each frame it
 * lands on into outBuffer, a block the item owns that only grows and is reused across calls.
 * SetPlayRate derives step from the wanted rate and the item's sampleRate, StopPlay makes
 * GetSample yield nothing until StartPlay, and AssignFrom fills the item from another item through
 * SetItemData.
 */
#include "TAVRowAudioItemEx.h"

#include <algorithm>
#include <climits>
#include <new>

#include "TAVMem.h"

TAVRowAudioItemEx* TAVRowAudioItemEx::Create()
{
    return new (std::nothrow) TAVRowAudioItemEx();
}

TAVRowAudioItemEx::~TAVRowAudioItemEx()
{
    TAVMem::Free(outBuffer);
}

void TAVRowAudioItemEx::Free()
{
    TAVRowAudioItem::Free();
    TAVMem::Free(outBuffer);
    outBuffer = nullptr;
    stopped = playRate = outCapacity = phase = 0;
    step = 256;
}

void TAVRowAudioItemEx::Releasei()
{
    delete this;
}

int TAVRowAudioItemEx::SetPlayRate(int rate)
{
    playRate = rate;
    if (sampleRate != 0)
        step = int32_t(std::clamp<int64_t>(int64_t(rate) * 256 / sampleRate, INT_MIN, INT_MAX));
    return 0;
}

int TAVRowAudioItemEx::StartPlay()
{
    stopped = 0;
    return 0;
}

int TAVRowAudioItemEx::StopPlay()
{
    stopped = 1;
    return 0;
}

int TAVRowAudioItemEx::GetSample(int start, int count, void** samples)
{
    if (sampleNum == 0 || start < 0 || stopped || count <= 0) return 0;
    const int channels = stereo + 1;
    // Keeps values * 2, the byte size passed to Realloc, within int.
    if (count > INT_MAX / 2 / channels) return 0;
    const int values = count * channels;
    if (outCapacity < values) {
        void* block = TAVMem::Realloc(outBuffer, values * 2);
        if (!block) return 0;
        outBuffer = static_cast<int16_t*>(block);
        outCapacity = values;
    }

    // The position in 8.8 frames, wrapped into the data after every step (a step may be
    // negative or longer than the whole waveform).
    const int64_t end = int64_t(sampleNum) * 256;
    // With sampleNum 4 (end 1024) and step -256, acc starts at 128 and the first step gives -128,
    // wrapped to 896: frame 3.
    int64_t acc = (int64_t(phase) * 256 + 128) % end;
    int16_t* out = outBuffer;
    for (int i = 0; i < count; ++i) {
        acc += step;
        if (acc >= end || acc < 0) {
            acc %= end;
            if (acc < 0) acc += end;
        }
        const int16_t* frame = data + (acc >> 8) * channels;
        for (int c = 0; c < channels; ++c) *out++ = frame[c];
    }
    *samples = outBuffer;
    return count;
}

int TAVRowAudioItemEx::AssignFrom(TAVAudioItem* source, TAVAUDIOFORMAT* format)
{
    if (!source || source == this) return -1;
    TAVAUDIOFORMAT own{};
    bool described = source->GetFormat(&own) == 0;
    TAVAUDIOFORMAT layout = format ? *format : own;
    // The copied samples are in the source's layout, whatever `format` says.
    if (described) layout.stereo = own.stereo;

    int n = source->GetSampleNum();
    void* p = nullptr;
    int got = n > 0 ? source->GetSample(0, n, &p) : 0;
    if (got < 0 || (got > 0 && !p)) got = 0;
    if (got > n) got = n;
    if (SetItemData(&layout, got, p) != 0) return -1;
    playRate = layout.sampleRate;
    return 0;
}
