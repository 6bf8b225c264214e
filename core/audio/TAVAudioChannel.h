// TAVAudioChannel: one mixer voice of the audio device. It plays one audio item at a
// time into the device's 32-bit mixing buffer, with a volume, looping, an end-of-play
// notification and a priority that decides which sound the device may replace.
//
// Priority bands: below 100 the channel is idle, 100..200 it plays, above 200 it is
// locked (each lock adds 255) and the device never takes it for another sound.
#pragma once

#include "TAVAudioTypes.h"
#include "TAVExport.h"

class TAVAudioItem;

class TAV_API TAVAudioChannel {
public:
    static constexpr int32_t PRIORITY_MIN = 100;
    static constexpr int32_t PRIORITY_MAX = 200;
    static constexpr int32_t LOCK_PRIORITY = 255;
    static constexpr int32_t VOLUME_UNITY = 256;
    static constexpr int32_t VOLUME_MAX = 1024;

    TAVAudioChannel(const TAVAudioChannel&) = delete;
    TAVAudioChannel& operator=(const TAVAudioChannel&) = delete;

    // Virtual operations in their fixed slot order.
    virtual void Free() = 0;
    virtual void Releasei() = 0;
    // Takes the mixing buffer's layout from format->stereo.
    virtual int Reset(TAVAUDIOFORMAT* format) = 0;
    virtual int IsIdel() = 0;
    virtual int GetPriority() = 0;
    virtual void SetPriority(int priority) = 0;
    virtual int IsLocked() = 0;
    virtual void LockChannel() = 0;
    virtual void UnlockChannel() = 0;
    // Adds the next `frames` frames of the item into `mixBuffer` (int32 values).
    virtual int Mix(void* mixBuffer, int frames) = 0;
    virtual int PlayItem(TAVAudioItem* item, TAVAUDIOPLAYINFO* info) = 0;
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int SkipSample(int frames) = 0;
    virtual int SetVol(int side, int volume) = 0;
    virtual int GetVol(int side) = 0;
    virtual int SetRate(int rate) = 0;
    virtual int GetRate() = 0;
    virtual int GetSamplePlayed() = 0;
    virtual void Reserved() = 0;
    // The seam where a lock belongs if mixing ever moves to another thread: every
    // operation that changes play state runs between these two.
    virtual void EnterLock() = 0;
    virtual void LeaveLock() = 0;

    // Drops one reference; at zero or below frees and deletes the channel. Returns 1.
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
    TAVAudioChannel() = default;
    ~TAVAudioChannel() = default;
};
