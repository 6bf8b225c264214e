/*
 * Mixes one referenced item into the device's 32-bit mix buffer. PlayItem takes a reference and
 * sets up the pass. Each Mix call counts its frames in totalMixed and, unless the channel is
 * paused or idle, MixItem pulls frames from the item at position and adds them through a kernel
 * chosen by the two layouts and the volume. On a short read, EndOfPass restarts the item, or stops
 * it and fires the callback. The priority also carries the state: below PRIORITY_MIN is idle,
 * above PRIORITY_MAX is locked.
 */
#include "TAVSimpleChannel.h"

#include <algorithm>
#include <new>

#include "AudioMixKernels.h"
#include "TAVAudioItem.h"

namespace {

// Counters that run for the whole life of a channel wrap as the 32-bit words they are.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

int32_t WrapSub(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}

}  // namespace

TAVSimpleChannel* TAVSimpleChannel::Create()
{
    return new (std::nothrow) TAVSimpleChannel();
}

void TAVSimpleChannel::Free()
{
    Stop();
    outStereo = itemStereo = playFlags = paused = totalMixed = priority = 0;
    startMark = position = userData = loopCount = volume = 0;
    callback = nullptr;
}

void TAVSimpleChannel::Releasei()
{
    delete this;
}

int TAVSimpleChannel::Reset(TAVAUDIOFORMAT* format)
{
    if (!format) return -1;
    outStereo = format->stereo != 0 ? 1 : 0;
    return 0;
}

int TAVSimpleChannel::IsIdel()
{
    return priority < PRIORITY_MIN;
}

int TAVSimpleChannel::GetPriority()
{
    return priority;
}

void TAVSimpleChannel::SetPriority(int value)
{
    EnterLock();
    // A locked channel keeps its priority, so UnlockChannel's subtraction still lands back in
    // range.
    if (!IsIdel() && !IsLocked()) priority = std::clamp(value, PRIORITY_MIN, PRIORITY_MAX);
    LeaveLock();
}

int TAVSimpleChannel::IsLocked()
{
    return priority > PRIORITY_MAX;
}

void TAVSimpleChannel::LockChannel()
{
    EnterLock();
    // Two LockChannel calls add LOCK_PRIORITY twice; one UnlockChannel then leaves the channel
    // still locked.
    if (!IsIdel()) priority = WrapAdd(priority, LOCK_PRIORITY);
    LeaveLock();
}

void TAVSimpleChannel::UnlockChannel()
{
    EnterLock();
    if (IsLocked()) priority -= LOCK_PRIORITY;
    LeaveLock();
}

int TAVSimpleChannel::Mix(void* mixBuffer, int frames)
{
    EnterLock();
    // Counted even while idle or paused; a paused channel moves startMark by the same amount, so
    // GetSamplePlayed does not grow.
    totalMixed = WrapAdd(totalMixed, frames);
    if (frames > 0 && mixBuffer && !IsIdel() && item) {
        if (paused)
            startMark = WrapAdd(startMark, frames);  // the pass does not move on
        else
            MixItem(static_cast<int32_t*>(mixBuffer), frames);
    }
    LeaveLock();
    return -1;
}

void TAVSimpleChannel::MixItem(int32_t* out, int frames)
{
    bool passStarted = false;  // a pass began inside this call
    while (item) {
        void* p = nullptr;
        // Clamped so that a count outside 0..frames cannot write past the requested span of out.
        int got = std::clamp(item->GetSample(position, frames, &p), 0, frames);
        if (got > 0 && p) {
            tavmix::SelectMix(itemStereo, outStereo, volume)(out, static_cast<const int16_t*>(p),
                                                            got, volume);
            out += got * (outStereo + 1);
        }
        position = WrapAdd(position, frames);
        if (got >= frames) return;
        // A pass begun in this call that yields nothing (an empty item, a stopped
        // waveform) would begin again forever: the call's mixing ends here instead.
        if (got == 0 && passStarted) return;
        // For example 100 frames asked and 30 got: the other 70 are requested again from the
        // restarted item.
        frames -= got;
        EndOfPass();
        passStarted = true;
    }
}

void TAVSimpleChannel::EndOfPass()
{
    bool restart;
    if (!(playFlags & TAVPLAY_LOOP)) {
        restart = false;
    } else {
        // With TAVPLAY_LOOPCOUNT and loopCount 3, the ends of passes leave 2, 1, then 0: three
        // passes play before the stop.
        loopCount = WrapSub(loopCount, 1);
        restart = !(playFlags & TAVPLAY_LOOPCOUNT) || loopCount > 0;
    }
    if (restart) {
        // totalMixed already includes the whole current Mix call, so GetSamplePlayed reads 0 until
        // the next call.
        startMark = totalMixed;
        position = 0;
    } else {
        StopAndNotify();
    }
}

void TAVSimpleChannel::StopAndNotify()
{
    Stop();
    // The callback may start another sound on this channel; Mix then goes on with it.
    if ((playFlags & TAVPLAY_NOTIFY) && callback) callback(TAVAUDIO_NOTIFY_END, userData, 0);
}

int TAVSimpleChannel::PlayItem(TAVAudioItem* newItem, TAVAUDIOPLAYINFO* info)
{
    if (!newItem) return -1;
    TAVAUDIOPLAYINFO defaults = {0, PRIORITY_MIN, 0, nullptr, 0, 0, VOLUME_UNITY, VOLUME_UNITY, 0};
    if (!info) info = &defaults;

    EnterLock();
    // The reference is taken before Stop releases the old item, which may be this one.
    ++newItem->refCount;
    Stop();
    item = newItem;
    paused = 0;
    TAVAUDIOFORMAT format{};  // an empty item fails GetFormat and plays as mono
    item->GetFormat(&format);
    // Clamping to the playing range also drops any lock left from the previous sound.
    priority = std::clamp(info->priority, PRIORITY_MIN, PRIORITY_MAX);
    startMark = totalMixed;
    position = 0;
    playFlags = info->flags;
    callback = info->callback;
    userData = info->userData;
    loopCount = info->loopCount;
    itemStereo = format.stereo != 0 ? 1 : 0;
    // Only the left volume is used; one volume serves both sides.
    volume = info->volLeft;
    LeaveLock();
    return 0;
}

int TAVSimpleChannel::Stop()
{
    EnterLock();
    TAVAudioItem* old = item;
    item = nullptr;
    // Priority 0, below PRIORITY_MIN, makes the channel idle.
    priority = 0;
    // The field is cleared before Release, so the channel never refers to a released item.
    if (old) old->Release();
    LeaveLock();
    return 0;
}

int TAVSimpleChannel::Pause()
{
    EnterLock();
    int result = IsIdel() ? -1 : 0;
    if (result == 0) paused = 1;
    LeaveLock();
    return result;
}

int TAVSimpleChannel::Resume()
{
    EnterLock();
    int result = IsIdel() ? -1 : 0;
    if (result == 0) paused = 0;
    LeaveLock();
    return result;
}

int TAVSimpleChannel::SkipSample(int frames)
{
    EnterLock();
    int result = IsIdel() ? -1 : 0;
    if (result == 0) position = WrapAdd(position, frames);
    LeaveLock();
    return result;
}

int TAVSimpleChannel::SetVol(int, int value)
{
    volume = std::clamp(value, 1, VOLUME_MAX);
    return 0;
}

int TAVSimpleChannel::GetVol(int)
{
    return volume;
}

int TAVSimpleChannel::SetRate(int)
{
    return -1;
}

int TAVSimpleChannel::GetRate()
{
    return 256;
}

int TAVSimpleChannel::GetSamplePlayed()
{
    EnterLock();
    // The wrapping difference stays correct when totalMixed has wrapped past startMark.
    int played = WrapSub(totalMixed, startMark);
    LeaveLock();
    return played;
}

void TAVSimpleChannel::Reserved() {}

// EnterLock and LeaveLock do nothing, so the bracketed sections get no mutual exclusion from them.
void TAVSimpleChannel::EnterLock() {}

void TAVSimpleChannel::LeaveLock() {}
