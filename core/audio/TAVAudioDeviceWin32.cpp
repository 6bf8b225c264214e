/*
 * Implements the wave-out device. Reset checks the format, builds the wave format, allocates one
 * 32-bit mix buffer and two 16-bit buffers with headers, then creates the channels. StartDevice
 * opens the output and queues both buffers. After that, UpdateSamples hands the buffer the output
 * marks done to WriteBuf, which mixes every channel and saturates the result into it. The two
 * buffers alternate through `current`, and Reset always begins with Free.
 */
#include "TAVAudioDeviceWin32.h"

#include <algorithm>
#include <new>

#include "AudioMixKernels.h"
#include "TAVMem.h"
#include "TAVSimpleChannel.h"

using tavplat::WaveFormat;
using tavplat::WaveHeader;
using tavplat::WaveOut;

namespace {

// Returns null when memory runs out. The count is cut to int, which holds because Reset bounds
// frames by MAX_FRAMES, giving at most 2 * 2^20 * 4 bytes.
template <class T>
T* AllocZeroed(int64_t bytes)
{
    void* p = TAVMem::Alloc(int(bytes));
    if (p) TAVMem::Zero(p, int(bytes));
    return static_cast<T*>(p);
}

}  // namespace

TAVAudioDeviceWin32* TAVAudioDeviceWin32::Create()
{
    return new (std::nothrow) TAVAudioDeviceWin32();
}

void TAVAudioDeviceWin32::Free()
{
    // Runs first because StopDevice unprepares the headers, which must still exist at that point.
    StopDevice();
    ReleaseChannels();
    TAVMem::Free(mixBuffer);
    mixBuffer = nullptr;
    for (int i = 0; i < 2; ++i) {
        TAVMem::Free(header[i]);
        TAVMem::Free(pcm[i]);
        header[i] = nullptr;
        pcm[i] = nullptr;
    }
    TAVMem::Free(waveFormat);
    waveFormat = nullptr;
    opened = paused = frames = bufferBytes = stereo = current = 0;
}

void TAVAudioDeviceWin32::Releasei()
{
    delete this;
}

int TAVAudioDeviceWin32::Reset(TAVAUDIOFORMAT* format)
{
    // A second Reset on a running device therefore stops it and drops its channels before anything
    // is rebuilt.
    Free();
    if (!format) return -1;
    // A layout, length or rate the buffers cannot hold is a format nothing can play.
    bool usable = (format->stereo == 0 || format->stereo == 1) && format->sampleNum >= 1 &&
                  format->sampleNum <= MAX_FRAMES && format->sampleRate > 0;
    if (!usable) return 0;
    waveFormat = AllocZeroed<WaveFormat>(sizeof(WaveFormat));
    if (!waveFormat) return -1;
    const int channelsOut = format->stereo + 1;
    waveFormat->formatTag = tavplat::WAVE_FORMAT_PCM;
    waveFormat->channels = uint16_t(channelsOut);
    waveFormat->samplesPerSec = uint32_t(format->sampleRate);
    // Example: stereo 1 at 8000 Hz gives 2 channels, blockAlign 4 and 32000 bytes per second.
    waveFormat->avgBytesPerSec = uint32_t(channelsOut * 2) * uint32_t(format->sampleRate);
    waveFormat->blockAlign = uint16_t(channelsOut * 2);
    waveFormat->bitsPerSample = 16;
    waveFormat->extraSize = 0;
    if (!WaveOut::Query(*waveFormat)) {
        TAVMem::Free(waveFormat);
        waveFormat = nullptr;
        return 0;
    }

    stereo = format->stereo;
    frames = format->sampleNum;
    // With 1000 stereo frames: 4000 bytes per PCM buffer and a mix buffer of 8000 bytes (2000
    // int32 values).
    bufferBytes = channelsOut * frames * 2;
    mixBuffer = AllocZeroed<int32_t>(int64_t(channelsOut) * frames * 4);
    for (int i = 0; i < 2; ++i) {
        pcm[i] = AllocZeroed<int16_t>(bufferBytes);
        header[i] = AllocZeroed<WaveHeader>(sizeof(WaveHeader));
        if (header[i]) {
            header[i]->data = pcm[i];
            header[i]->bufferLength = uint32_t(bufferBytes);
        }
    }
    if (!mixBuffer || !pcm[0] || !pcm[1] || !header[0] || !header[1]) {
        Free();
        return -1;
    }

    // The channel array has eight slots: a format asking for more gets eight.
    channelCount = std::clamp(format->channelNum, 0, MAX_CHANNELS);
    CreateChannels(format);
    opened = 1;
    return 0;
}

void TAVAudioDeviceWin32::CreateChannels(TAVAUDIOFORMAT* format)
{
    for (int i = 0; i < channelCount; ++i) {
        channels[i] = TAVSimpleChannel::Create();
        // Each channel takes its buffer layout from the same format. A slot whose creation failed
        // stays null, and every user of the array skips null slots.
        if (channels[i]) channels[i]->Reset(format);
    }
}

void TAVAudioDeviceWin32::ReleaseChannels()
{
    for (TAVAudioChannel*& c : channels) {
        if (c) c->Release();
        c = nullptr;
    }
    channelCount = 0;
}

int TAVAudioDeviceWin32::GetInfo(TAVAUDIOFORMAT* format)
{
    if (!opened || !format) return -1;
    *format = TAVAUDIOFORMAT{0, stereo, int32_t(waveFormat->samplesPerSec), frames, channelCount};
    return 0;
}

int TAVAudioDeviceWin32::StartDevice()
{
    if (!opened) return -1;
    if (started) return 0;
    waveOut = WaveOut::Open(*waveFormat);
    // The output is paused before the buffers are queued, so both are written before Restart
    // starts playing.
    bool ok = waveOut && waveOut->Pause() == tavplat::WAVE_OK &&
              waveOut->Prepare(header[0]) == tavplat::WAVE_OK &&
              waveOut->Prepare(header[1]) == tavplat::WAVE_OK;
    if (!ok) {
        if (waveOut) waveOut->Close();
        waveOut = nullptr;
        opened = 0;
        return -1;
    }
    // The two WriteBuf calls fill pcm[0] and then pcm[1], and they bring current back to 0, the
    // buffer that finishes first.
    current = 0;
    WriteBuf();
    WriteBuf();
    waveOut->Restart();
    started = 1;
    return 0;
}

int TAVAudioDeviceWin32::StopDevice()
{
    if (!started) return 0;
    waveOut->Reset();
    waveOut->Unprepare(header[0]);
    waveOut->Unprepare(header[1]);
    int result = waveOut->Close();
    waveOut = nullptr;
    started = 0;
    paused = 0;
    return result;
}

int TAVAudioDeviceWin32::PauseDevice()
{
    if (!started || paused) return -1;
    waveOut->Pause();
    paused = 1;
    return 0;
}

int TAVAudioDeviceWin32::ResumeDevice()
{
    if (!started || !paused) return -1;
    waveOut->Restart();
    paused = 0;
    return 0;
}

int TAVAudioDeviceWin32::SetVol(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Example: 50 percent gives 32767, which is written to both 16-bit halves.
    uint32_t level = uint32_t(percent) * 65535u / 100u;
    WaveOut::SetVolume(level | level << 16);
    return 0;
}

int TAVAudioDeviceWin32::GetVol()
{
    uint32_t v = 0;
    WaveOut::GetVolume(&v);
    // Averages the two halves and scales by *100 >> 16; halves of 32768 give 50.
    return int((((v & 0xFFFF) + (v >> 16)) >> 1) * 100 >> 16);
}

int TAVAudioDeviceWin32::PlayItem(TAVAudioItem* item, TAVAUDIOPLAYINFO* info)
{
    if (!started || !item) return -1;
    // Used for a null record: play once at priority 100, at the device's own rate, with unity
    // volume on both sides.
    TAVAUDIOPLAYINFO defaults = {0,
                                 TAVAudioChannel::PRIORITY_MIN,
                                 0,
                                 nullptr,
                                 0,
                                 int32_t(waveFormat->samplesPerSec),
                                 TAVAudioChannel::VOLUME_UNITY,
                                 TAVAudioChannel::VOLUME_UNITY,
                                 0};
    if (!info) info = &defaults;

    int index;
    if (info->flags & TAVPLAY_CHANNEL) {
        if (info->channel < 0 || info->channel >= channelCount) return -1;
        index = info->channel;
    } else {
        index = GetChannelForPlay(info->priority);
        if (index < 0) return -1;
        info->channel = index;
    }
    if (!channels[index]) return -1;
    // The caller's record is changed: its volumes become unity unless TAVPLAY_VOLUME is set.
    if (!(info->flags & TAVPLAY_VOLUME))
        info->volLeft = info->volRight = TAVAudioChannel::VOLUME_UNITY;
    channels[index]->PlayItem(item, info);
    return 0;
}

int TAVAudioDeviceWin32::GetChannelForPlay(int priority)
{
    int lowest = -1;
    for (int i = 0; i < channelCount; ++i) {
        // A locked channel is never taken, whatever priority the request has.
        if (!channels[i] || channels[i]->IsLocked()) continue;
        if (channels[i]->IsIdel()) return i;
        if (lowest < 0 || channels[i]->GetPriority() < channels[lowest]->GetPriority()) lowest = i;
    }
    // Example: with priorities 150, 120 and 180 and no idle channel, a request at 130 takes index
    // 1. A request at 120 gets -1, because the match must be strictly lower.
    if (lowest < 0 || channels[lowest]->GetPriority() >= priority) return -1;
    return lowest;
}

TAVAudioChannel* TAVAudioDeviceWin32::GetChannel(int index)
{
    return index >= 0 && index < channelCount ? channels[index] : nullptr;
}

int TAVAudioDeviceWin32::UpdateSamples()
{
    if (!started) return 0;
    waveOut->Poll();
    // Buffers finish in the order they were queued, so only the one `current` names needs
    // checking.
    if (header[current]->flags & tavplat::WAVE_DONE) WriteBuf();
    return 0;
}

void TAVAudioDeviceWin32::WriteBuf()
{
    const int values = (stereo + 1) * frames;
    // Zeroed first because each channel's Mix adds into the buffer. Two channels each adding 30000
    // to one value give 60000, which saturates to 32767.
    TAVMem::Zero(mixBuffer, values * 4);
    for (int i = 0; i < channelCount; ++i)
        if (channels[i]) channels[i]->Mix(mixBuffer, frames);
    tavmix::SaturateTo16(pcm[current], mixBuffer, values);
    waveOut->Write(header[current]);
    current = 1 - current;
}
