/*
 * Drives playback. Create wires the engine, module, track object and sample sink together. Fill
 * then alternates three steps: advancing the engine one tick, recomputing each voice's step and
 * volume factors in PrepareVoices, and mixing that tick's frames through MixPass in passes of at
 * most chunkFrames. tickLeft carries the unfinished part of a tick across Fill calls, so output
 * buffers of any size stay in step with the song. The voice setters only record values; the step
 * and factors built from them are refreshed at the next tick.
 */
#include "TAVModMixer.h"

#include <algorithm>
#include <new>

#include "ModMixKernels.h"
#include "ModVoiceMix.h"
#include "TAVMem.h"
#include "TAVModLoaders.h"
#include "TAVModModule.h"
#include "TAVModPlayer.h"
#include "TAVModTrack.h"

TAVModMixer::TAVModMixer()
{
    for (int i = 0; i < MAX_SLOTS; ++i) {
        sampleData[i] = nullptr;
        sampleSize[i] = 0;
    }
}

TAVModMixer::~TAVModMixer()
{
    Free();
}

TAVModMixer* TAVModMixer::Create(const TAVMODTABLES* tables)
{
    TAVModMixer* m = new (std::nothrow) TAVModMixer();
    if (!m) return nullptr;
    m->mixBuffer = static_cast<int32_t*>(TAVMem::Alloc(MIX_BUFFER_VALUES * sizeof(int32_t)));
    m->module = TAVModModule::Create();
    m->track = TAVModTrack::Create();
    m->player = tables ? TAVModPlayer::Create(*tables) : TAVModPlayer::Create();
    // If any part is missing or a loader could not be created, Release runs Free on the half-built
    // mixer, so the parts that were created are released before it is deleted.
    if (!m->mixBuffer || !m->module || !m->track || !m->player ||
        TAVModAddLoaders(m->module) != 0) {
        m->Release();
        return nullptr;
    }
    // The engine calls back into the mixer, and the engine and the module both hold the track
    // object; the module stores and drops samples through sink_, which forwards to StoreSample and
    // DropSample.
    m->player->SetMixer(m);
    m->player->SetTrack(m->track);
    m->module->SetMixer(&m->sink_);
    m->module->SetTrack(m->track);
    m->Reset();
    return m;
}

void TAVModMixer::Free()
{
    // The engine goes first; the module is released while the store still exists, so it can drop
    // its own samples through the sink.
    if (player) player->Release();
    player = nullptr;
    // The module drops its own samples from the store as it goes.
    if (module) module->Release();
    module = nullptr;
    // Whatever is still stored once the module is gone is freed here.
    DropAllSamples();
    if (track) track->Release();
    track = nullptr;
    TAVMem::Free(mixBuffer);
    mixBuffer = nullptr;
    // With no channels, Fill writes silence.
    channels = 0;
}

void TAVModMixer::Releasei()
{
    delete this;
}

uint32_t TAVModMixer::GetVersion()
{
    return 0x1000000;
}

int TAVModMixer::GetName(TAVString& name)
{
    name = u"Tavro Mod V1.0";
    return 0;
}

void TAVModMixer::Reset()
{
    DropAllSamples();
    ResetVoices();
}

void TAVModMixer::ResetVoices()
{
    for (int i = 0; i < MAX_VOICES; ++i) {
        voices[i] = TAVMODVOICE{};
        voices[i].handle = -1;
        voices[i].rate = 10000;
        // Voice 0 starts at 255, which PrepareVoices sends fully to the right.
        voices[i].pan = (i & 1) ? 0 : 255;
    }
}

void TAVModMixer::Reserved5() {}
void TAVModMixer::Reserved7() {}
void TAVModMixer::Reserved8() {}

void TAVModMixer::BeginPlay()
{
    bool stereo = (mode & MODE_STEREO) != 0;
    // mixVolume splits 2^24 among the channels: 4 channels give 0x400000 each. bitShift grows by
    // one per 8 channels and by one more in stereo, so 4 stereo channels give 1 and ShiftTo16
    // shifts by 15.
    mixVolume = channels > 0 ? 0x1000000 / channels : 0;
    bitShift = channels / 8 + (stereo ? 1 : 0);
    // Stereo interleaves two values per frame, so a pass then covers 1800 frames of the 3600-value
    // buffer.
    chunkFrames = stereo ? MIX_BUFFER_VALUES / 2 : MIX_BUFFER_VALUES;
    // Zero makes the first Fill start with an engine tick.
    tickLeft = 0;
}

void TAVModMixer::SetOutput(int rate, int stereo)
{
    // Keeping the rate at 1 or more keeps mixRate nonzero, which PrepareVoices divides by.
    mixRate = uint16_t(std::clamp(rate, 1, 65535));
    mode = MODE_16BIT | (stereo ? MODE_STEREO : 0);
    // The pass length and shift follow the layout; a song already playing keeps its place.
    uint32_t left = tickLeft;
    BeginPlay();
    tickLeft = left;
}

void TAVModMixer::SetVoiceVolume(int voice, int vol)
{
    if (voice >= 0 && voice < MAX_VOICES) voices[voice].vol = uint8_t(std::clamp(vol, 0, 64));
}

void TAVModMixer::SetVoiceRate(int voice, uint32_t rate)
{
    if (voice >= 0 && voice < MAX_VOICES) voices[voice].rate = rate;
}

void TAVModMixer::SetVoicePanning(int voice, int pan)
{
    if (voice >= 0 && voice < MAX_VOICES) voices[voice].pan = uint8_t(pan);
}

void TAVModMixer::StartVoice(int voice, int handle, uint32_t start, uint32_t size,
                             uint32_t loopStart, uint32_t loopEnd, int flags)
{
    // This also rejects a size of 0.
    if (voice < 0 || voice >= MAX_VOICES || start >= size) return;
    TAVMODVOICE& v = voices[voice];
    v.handle = int16_t(handle);
    v.start = start;
    v.size = size;
    v.loopStart = loopStart;
    // A non-looping sample keeps the loop end exactly as given.
    v.loopEnd = (flags & TAVSMP_LOOP) ? std::min(loopEnd, size) : loopEnd;
    v.flags = uint16_t(flags);
    // The trigger defers the start to PrepareVoices, which sets the position to `start` at the
    // next tick.
    v.trigger = 1;
}

uint32_t TAVModTickFrames(uint32_t rate, uint32_t bpm)
{
    // Example: 44100 Hz at 125 bpm gives 44100*125/(125*50) = 882 frames, that is 50 ticks a
    // second. The 64-bit product keeps large rates from overflowing.
    uint64_t frames = (uint64_t(rate) * 125) / (uint64_t(std::max<uint32_t>(bpm, 1)) * 50);
    return uint32_t(std::clamp<uint64_t>(frames, 1, UINT32_MAX));
}

void TAVModMixer::PrepareVoices()
{
    bool stereo = (mode & MODE_STEREO) != 0;
    for (int i = 0; i < channels; ++i) {
        TAVMODVOICE& v = voices[i];
        if (v.trigger) {
            // Positions are fixed point with TAVVOICE_FRACBITS fraction bits.
            v.pos = int64_t(v.start) << TAVVOICE_FRACBITS;
            v.active = 1;
            v.trigger = 0;
        }
        // A rate of 0 stops the voice, even one triggered on this tick.
        if (v.rate == 0) v.active = 0;
        if (!v.active) continue;
        // The step is rate/mixRate in fixed point, built from the whole part and the remainder so
        // the shift cannot overflow. Example: rate 8363 at 8000 Hz gives whole 1 and part 363, and
        // the fraction is (363 << FRACBITS) / 8000.
        uint64_t whole = v.rate / mixRate, part = v.rate % mixRate;
        v.step = int64_t((whole << TAVVOICE_FRACBITS) | ((part << TAVVOICE_FRACBITS) / mixRate));
        if (v.flags & TAVVOICE_BACKWARDS) v.step = -v.step;
        if (stereo) {
            // Each side scales the volume by its share of the panning, then by mixVolume/64.
            // Panning 128 at volume 64 gives 31 on the left and 32 on the right, each times
            // mixVolume/64.
            v.leftFactor = ((255 - v.pan) * v.vol / 255) * mixVolume / 64;
            v.rightFactor = (v.pan * v.vol / 255) * mixVolume / 64;
        } else {
            v.leftFactor = mixVolume * v.vol / 64;
            v.rightFactor = 0;
        }
    }
}

void TAVModMixer::MixPass(int16_t* out, int m)
{
    bool stereo = (mode & MODE_STEREO) != 0;
    int values = stereo ? 2 * m : m;
    // Zeroed on every pass so each pass starts from silence.
    TAVMem::Zero(mixBuffer, values * int(sizeof(int32_t)));
    for (int i = 0; i < channels; ++i) {
        TAVMODVOICE& v = voices[i];
        if (!v.active) continue;
        // A handle outside the store, or an empty slot, is mixed with no data and zero frames.
        bool stored = v.handle >= 0 && v.handle < MAX_SLOTS && sampleData[v.handle];
        const int8_t* data = stored ? sampleData[v.handle] : nullptr;
        uint32_t size = stored ? sampleSize[v.handle] : 0;
        // The guard values are not playable: a size of 1016 gives 1000 frames.
        uint32_t frames = size > GUARD_VALUES ? size - GUARD_VALUES : 0;
        tavmodmix::MixVoice(v, data, frames, mixBuffer, m, stereo);
    }
    tavmodmix::ShiftTo16(out, mixBuffer, values, 16 - bitShift);
}

void TAVModMixer::Fill(int16_t* out, int frames)
{
    // Values per output frame.
    int perFrame = (mode & MODE_STEREO) ? 2 : 1;
    if (frames <= 0) return;
    // Without a song, engine or mix buffer, the whole request is silence.
    if (channels <= 0 || !player || !mixBuffer) {
        TAVMem::Zero(out, frames * perFrame * int(sizeof(int16_t)));
        return;
    }
    while (frames > 0) {
        if (tickLeft == 0) {
            // The engine advances first, so a tempo it changes sets this tick's length; bpm is
            // copied for TickFrames.
            player->AdvanceTick();
            bpm = uint16_t(player->bpm);
            tickLeft = TickFrames();
            PrepareVoices();
        }
        // A tick longer than the request is split: tickLeft keeps the rest for the next call.
        int n = int(std::min<uint32_t>(tickLeft, uint32_t(frames)));
        tickLeft -= uint32_t(n);
        frames -= n;
        while (n > 0) {
            // Passes are never longer than chunkFrames, so they fit the mix buffer.
            int m = std::min(n, chunkFrames);
            MixPass(out, m);
            out += m * perFrame;
            n -= m;
        }
    }
}
