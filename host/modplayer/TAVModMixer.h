// TAVModMixer: turns a tracker module into 16-bit PCM. It owns the whole player: the
// module record with its three loaders and the track object, the playback engine, a store
// of up to 128 prepared samples and 32 voices. Asked for frames, it runs the engine tick
// by tick (each tick as long as the current tempo says) and mixes the voices in 21.11
// fixed point, without interpolation, into a 32-bit buffer that is shifted down to 16 bits.
#pragma once

#include <cstdint>

#include "TAVModTables.h"
#include "ModVoice.h"
#include "TAVModSampleSink.h"
#include "TAVString.h"

class TAVModModule;
class TAVModPlayer;
class TAVModTrack;
class TAVStream;

// Output frames of one engine tick at `rate` Hz and tempo `bpm`: (rate * 125) / (bpm * 50).
// A tempo of 0 from a damaged file counts as 1, and a tick is never shorter than a frame,
// so every tick moves the output on.
uint32_t TAVModTickFrames(uint32_t rate, uint32_t bpm);

class TAVModMixer {
public:
    static constexpr int MAX_VOICES = 32;
    static constexpr int MAX_SLOTS = 128;
    static constexpr int MIX_BUFFER_VALUES = 3600;
    // Each prepared sample is followed by this many guard values.
    static constexpr int GUARD_VALUES = 16;
    // Bits of `mode`.
    static constexpr int MODE_STEREO = 1;
    static constexpr int MODE_16BIT = 2;

    // The mixer with its module, loaders, track object and engine, 8000 Hz mono; null
    // when memory runs out. The engine reads its pitch tables from the table file, or
    // takes `tables` when given (programs that run without the device's files).
    static TAVModMixer* Create(const TAVMODTABLES* tables = nullptr);

    TAVModMixer(const TAVModMixer&) = delete;
    TAVModMixer& operator=(const TAVModMixer&) = delete;

    // Virtual operations in their fixed slot order.
    // Drops every stored sample and releases the engine, module, loaders and track object.
    virtual void Free();
    virtual void Releasei();
    virtual uint32_t GetVersion();
    // "Tavro Mod V1.0".
    virtual int GetName(TAVString& name);
    // Empties every sample slot (freeing what it held, so nothing leaks) and resets the
    // 32 voices: rate 10000, panning 255 for even voices and 0 for odd ones.
    virtual void Reset();
    virtual void Reserved5();
    // Derives the mixing volume, shift and pass length from `channels` and the output
    // layout; the first fill starts with an engine tick.
    virtual void BeginPlay();
    virtual void Reserved7();
    virtual void Reserved8();
    // Out-of-range voices are ignored; the volume is kept within 0..64.
    virtual void SetVoiceVolume(int voice, int vol);
    virtual void SetVoiceRate(int voice, uint32_t rate);
    virtual void SetVoicePanning(int voice, int pan);
    // Starts a sample on a voice at the next tick; ignored unless start < size. A looping
    // sample's loop end is limited to its size.
    virtual void StartVoice(int voice, int handle, uint32_t start, uint32_t size,
                            uint32_t loopStart, uint32_t loopEnd, int flags);
    // Reads `length` sample values from the stream (format by `flags`, TAVSMP_ bits) into
    // the first free store slot as signed 8-bit values plus guard values. The slot, or -1
    // when all slots are used or memory runs out. Data cut off by the stream's end reads
    // as what the stream holds, the rest silent.
    virtual int StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart,
                            uint32_t loopEnd, int flags);
    // Frees a slot's bytes; out-of-range or empty slots are ignored.
    virtual void DropSample(int handle);

    // Drops one reference; at zero or below frees and deletes the mixer. Returns 1.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    // Output layout: rate in Hz (kept within 1..65535) and stereo (0/1).
    void SetOutput(int rate, int stereo);
    // Voices silent and idle: rate 10000, panning 255 for even voices and 0 for odd ones.
    void ResetVoices();
    // Frees every stored sample.
    void DropAllSamples();
    // Writes `frames` frames of output (interleaved pairs when stereo), running the
    // engine as the ticks fall due. Silence while no song is loaded (no channels).
    void Fill(int16_t* out, int frames);
    // Output frames per engine tick at the current tempo.
    uint32_t TickFrames() const { return TAVModTickFrames(mixRate, bpm); }

    int32_t refCount = 1;
    int32_t mode = MODE_16BIT;
    int32_t channels = 0;
    uint16_t mixRate = 8000;
    uint16_t bpm = 125;
    TAVMODVOICE voices[MAX_VOICES];
    int32_t mixVolume = 0;
    int32_t bitShift = 0;
    int32_t chunkFrames = 3600;
    int32_t* mixBuffer = nullptr;
    int8_t* sampleData[MAX_SLOTS];
    int32_t sampleSize[MAX_SLOTS];
    // Output frames left until the next engine tick.
    uint32_t tickLeft = 0;

    // The module owns the loaders; the module and the engine share the track object.
    TAVModModule* module = nullptr;
    TAVModTrack* track = nullptr;
    TAVModPlayer* player = nullptr;

protected:
    TAVModMixer();
    virtual ~TAVModMixer();

private:
    // The module hands its samples to the store through this interface.
    class SampleSink final : public TAVModSampleSink {
    public:
        explicit SampleSink(TAVModMixer* m) : mixer_(m) {}
        int StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart, uint32_t loopEnd,
                        uint32_t flags) override
        {
            return mixer_->StoreSample(s, length, loopStart, loopEnd, int(flags));
        }
        void DropSample(int handle) override { mixer_->DropSample(handle); }

    private:
        TAVModMixer* mixer_;
    };

    SampleSink sink_{this};

    // After a tick: starts triggered voices and sets each active voice's step and factors.
    void PrepareVoices();
    // Mixes m frames (at most chunkFrames) of every active voice into `out`.
    void MixPass(int16_t* out, int m);
};
