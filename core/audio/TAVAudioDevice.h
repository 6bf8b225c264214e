// TAVAudioDevice: the sound output as applications see it. The host creates one,
// configures it with Reset and StartDevice and hands it to the application, which
// starts sounds with PlayItem and reaches the mixer channels with GetChannel. The
// host's frame loop calls UpdateSamples, which mixes and queues the next buffer
// whenever the output has finished one.
#pragma once

#include "TAVAudioTypes.h"
#include "TAVExport.h"

class TAVAudioChannel;
class TAVAudioItem;

class TAV_API TAVAudioDevice {
public:
    TAVAudioDevice(const TAVAudioDevice&) = delete;
    TAVAudioDevice& operator=(const TAVAudioDevice&) = delete;

    // Virtual operations in their fixed slot order.
    virtual void Free() = 0;
    virtual void Releasei() = 0;
    virtual int Reset(TAVAUDIOFORMAT* format) = 0;
    virtual int GetInfo(TAVAUDIOFORMAT* format) = 0;
    virtual int StartDevice() = 0;
    virtual int StopDevice() = 0;
    virtual int PauseDevice() = 0;
    virtual int ResumeDevice() = 0;
    virtual int SetVol(int percent) = 0;
    virtual int GetVol() = 0;
    virtual int PlayItem(TAVAudioItem* item, TAVAUDIOPLAYINFO* info) = 0;
    virtual TAVAudioChannel* GetChannel(int index) = 0;
    virtual int UpdateSamples() = 0;

    // Drops one reference; at zero or below frees and deletes the device. Returns 1.
    int Release()
    {
        if (--refCount <= 0) {
            Free();
            Releasei();
        }
        return 1;
    }

    int32_t refCount = 1;

protected:
    TAVAudioDevice() = default;
    ~TAVAudioDevice() = default;
};
