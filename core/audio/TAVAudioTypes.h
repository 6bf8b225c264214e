// The two records every audio class shares: the sample format of an item or of the
// audio device, and the play-info record that starts an item on a channel.
#pragma once

#include "TAVTypes.h"

struct TAVAUDIOFORMAT {
    int32_t format;      // sample encoding: always 0, signed 16-bit little-endian PCM
    int32_t stereo;      // 0 mono, 1 stereo (interleaved channels minus one)
    int32_t sampleRate;  // samples per second per channel
    int32_t sampleNum;   // item: length in frames; device: frames per output buffer
    int32_t channelNum;  // item: 1; device: number of mixer channels
};

// End-of-play notification: called as callback(TAVAUDIO_NOTIFY_END, userData, 0).
typedef void (*TAVAUDIOCALLBACK)(int32_t message, int32_t userData, int32_t reserved);
constexpr int32_t TAVAUDIO_NOTIFY_END = 1;

// Flag bits of TAVAUDIOPLAYINFO::flags (0x10 has no meaning).
enum : int32_t {
    TAVPLAY_LOOP = 0x01,       // restart the item at its end
    TAVPLAY_LOOPCOUNT = 0x02,  // with TAVPLAY_LOOP: restart only while passes remain
    TAVPLAY_NOTIFY = 0x04,     // call the callback when play ends
    TAVPLAY_CHANNEL = 0x08,    // play on the channel given in `channel`
    TAVPLAY_VOLUME = 0x20,     // take volLeft/volRight from the record
};

struct TAVAUDIOPLAYINFO {
    int32_t flags;
    int32_t priority;  // clamped by the channel to 100..200
    int32_t channel;   // in: channel for TAVPLAY_CHANNEL; out: the channel chosen
    TAVAUDIOCALLBACK callback;
    int32_t userData;   // second argument of callback
    int32_t rate;       // playback rate in Hz (informative: channels play at device rate)
    int32_t volLeft;    // 256 = unity
    int32_t volRight;   // 256 = unity; the simple channel uses volLeft only
    int32_t loopCount;  // extra passes with TAVPLAY_LOOPCOUNT
};
