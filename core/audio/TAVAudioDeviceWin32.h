// TAVAudioDeviceWin32: the audio device over the platform's wave-out output. It owns up
// to eight mixer channels and two output buffers, and has no thread and no callback:
// UpdateSamples, called from the frame loop, mixes the channels into whichever buffer
// the output has finished with and queues it again. Each buffer lasts frames/sampleRate
// seconds (125 ms with 1000 frames at 8000 Hz) and two are queued, so the loop must call
// UpdateSamples at least once per buffer period.
#pragma once

#include "TAVAudioDevice.h"
#include "TAVExport.h"
#include "platform/WaveOut.h"

class TAV_API TAVAudioDeviceWin32 final : public TAVAudioDevice {
public:
    static constexpr int MAX_CHANNELS = 8;
    // Buffers longer than this many frames are not playable (about 2 minutes at 8 kHz).
    static constexpr int MAX_FRAMES = 1 << 20;

    // A device with every field 0; null when memory runs out.
    static TAVAudioDeviceWin32* Create();

    // Stops a started device, releases the channels, frees every buffer; not opened.
    void Free() override;
    void Releasei() override;
    // Prepares buffers and min(channelNum, 8) channels for `format`. A format the output
    // cannot play leaves the device closed and still returns 0; -1 when memory runs out.
    int Reset(TAVAUDIOFORMAT* format) override;
    // {0, stereo, sample rate, frames, channelCount}; -1 unless opened.
    int GetInfo(TAVAUDIOFORMAT* format) override;
    // Opens the output, queues two mixed buffers and starts playing. -1 when not
    // opened or when the output fails (the device then counts as not opened).
    int StartDevice() override;
    // Stops and closes the output; the result of the close (0 when not started).
    int StopDevice() override;
    // -1 unless started and not paused / started and paused.
    int PauseDevice() override;
    int ResumeDevice() override;
    // Percent 0..100 to both halves of the output volume.
    int SetVol(int percent) override;
    int GetVol() override;
    // Starts `item` on the channel the record names (TAVPLAY_CHANNEL) or on the one
    // GetChannelForPlay picks; the choice is written to info->channel and, without
    // TAVPLAY_VOLUME, unity volume to info->volLeft/volRight. A null record plays once
    // at priority 100. -1 when not started, for a null item, a bad channel or when no
    // channel can be taken.
    int PlayItem(TAVAudioItem* item, TAVAUDIOPLAYINFO* info) override;
    // Null outside 0..channelCount-1.
    TAVAudioChannel* GetChannel(int index) override;
    // Refills and requeues the next buffer once the output is done with it (at most one
    // buffer per call). Returns 0.
    int UpdateSamples() override;

    int32_t opened = 0;
    int32_t started = 0;
    int32_t paused = 0;
    int32_t channelCount = 0;
    TAVAudioChannel* channels[MAX_CHANNELS] = {};  // owned
    int32_t frames = 0;       // per output buffer
    int32_t bufferBytes = 0;  // (stereo + 1) * frames * 2
    int32_t stereo = 0;
    int32_t* mixBuffer = nullptr;  // (stereo + 1) * frames values, owned
    int32_t current = 0;           // the buffer to refill next
    tavplat::WaveOut* waveOut = nullptr;         // open while started
    tavplat::WaveHeader* header[2] = {};         // owned
    int16_t* pcm[2] = {};                        // owned, bufferBytes each
    tavplat::WaveFormat* waveFormat = nullptr;   // owned

protected:
    void CreateChannels(TAVAUDIOFORMAT* format);
    void ReleaseChannels();
    // The first idle channel; else the unlocked one with the lowest priority (the first
    // of equals) when that is strictly below `priority`; else -1.
    int GetChannelForPlay(int priority);
    // Mixes every channel into mixBuffer, saturates it into pcm[current], queues that
    // buffer and moves on to the other one.
    void WriteBuf();

private:
    TAVAudioDeviceWin32() = default;
    ~TAVAudioDeviceWin32() = default;
};
