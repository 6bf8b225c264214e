// TAVSimpleChannel: the mixer channel of the audio device. It plays an item at the
// device rate (no resampling) with one volume for both sides, loops with an optional
// pass count, and calls the item's end-of-play callback from inside Mix.
#pragma once

#include "TAVAudioChannel.h"
#include "TAVExport.h"

class TAV_API TAVSimpleChannel final : public TAVAudioChannel {
public:
    // A channel with unity volume and everything else 0; null when memory runs out.
    static TAVSimpleChannel* Create();

    // Stop, then clear every field.
    void Free() override;
    void Releasei() override;
    int Reset(TAVAUDIOFORMAT* format) override;
    int IsIdel() override;
    int GetPriority() override;
    // Takes effect only while playing (neither idle nor locked); clamped to 100..200.
    void SetPriority(int value) override;
    int IsLocked() override;
    // Adds 255 to the priority of a channel that is not idle (every call adds again).
    void LockChannel() override;
    // Takes 255 off the priority of a locked channel.
    void UnlockChannel() override;
    // Adds the next `frames` frames; at the item's end it loops, counts passes or stops
    // and notifies, filling the rest of the buffer from a restarted item. A paused
    // channel adds nothing and holds its place. Always returns -1.
    int Mix(void* mixBuffer, int frames) override;
    // Starts `item` from its beginning (a null `info` plays once at priority 100 and
    // unity volume). -1 for a null item.
    int PlayItem(TAVAudioItem* item, TAVAUDIOPLAYINFO* info) override;
    // Releases the item; the channel becomes idle.
    int Stop() override;
    // Pause silences the channel until Resume; both -1 on an idle channel.
    int Pause() override;
    int Resume() override;
    // Moves the play position on by `frames`; -1 on an idle channel.
    int SkipSample(int frames) override;
    // One volume for both sides (`side` is ignored), clamped to 1..1024.
    int SetVol(int side, int volume) override;
    int GetVol(int side) override;
    // The channel plays at the device rate: SetRate fails, GetRate is unity (256).
    int SetRate(int rate) override;
    int GetRate() override;
    // Frames mixed since the current pass began.
    int GetSamplePlayed() override;
    void Reserved() override;
    void EnterLock() override;
    void LeaveLock() override;

    int32_t outStereo = 0;   // layout of the mixing buffer
    int32_t itemStereo = 0;  // layout of the item
    int32_t playFlags = 0;
    int32_t paused = 0;
    int32_t totalMixed = 0;  // frames requested by all Mix calls
    int32_t priority = 0;
    TAVAudioItem* item = nullptr;  // one reference held
    int32_t startMark = 0;  // totalMixed when the current pass started
    int32_t position = 0;   // next frame of the item to request
    TAVAUDIOCALLBACK callback = nullptr;
    int32_t userData = 0;
    int32_t loopCount = 0;
    int32_t volume = VOLUME_UNITY;

private:
    TAVSimpleChannel() = default;
    ~TAVSimpleChannel() = default;

    void MixItem(int32_t* out, int frames);
    // At the item's end: restarts it, or stops and notifies.
    void EndOfPass();
    void StopAndNotify();
};
