// Wave-out: the buffered PCM sound output the audio device writes to.
//
// An output is opened for one format. The caller prepares buffers, writes them (they
// play in write order) and learns that the output has finished with one from the done
// flag in its header. There is no callback and no thread on the caller's side: Poll()
// brings the done flags up to date and is called from the caller's own loop.
//
// Two backends (see platform/Backend.h): the desktop one plays through SDL2 audio, the
// headless one plays on the platform clock (virtual in headless runs); both can capture
// everything written to a WAV file. SelectWaveOutBackend picks the one later opens use;
// while it is not installed, Query is false and Open null.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Backend.h"

namespace tavplat {

// PCM format of an output (the classic 18-byte wave format record).
struct WaveFormat {
    uint16_t formatTag = 0;  // 1: integer PCM, the only tag the outputs play
    uint16_t channels = 0;   // 1 or 2
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;  // channels * samplesPerSec * bytes per sample
    uint16_t blockAlign = 0;      // bytes of one sample frame
    uint16_t bitsPerSample = 0;   // 16: signed little-endian
    uint16_t extraSize = 0;
};
constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Flag bits of WaveHeader::flags.
enum : uint32_t {
    WAVE_DONE = 0x01,      // the output has finished with the buffer (set by Poll/Reset)
    WAVE_PREPARED = 0x02,  // between Prepare and Unprepare
    WAVE_INQUEUE = 0x10,   // written and not yet done
};

// One buffer handed to an output. The caller owns the header and the samples; both must
// stay in place while the buffer is queued.
struct WaveHeader {
    void* data = nullptr;
    uint32_t bufferLength = 0;  // bytes, a whole number of sample frames
    uint32_t flags = 0;
    uint32_t loops = 0;  // kept for the caller; outputs play every buffer once
};

// Results: 0 on success, one of these otherwise.
enum WaveResult : int {
    WAVE_OK = 0,
    WAVE_ERROR = 1,         // the backend failed
    WAVE_BADFORMAT = 2,     // the format cannot be played
    WAVE_STILLPLAYING = 3,  // buffers are still queued
    WAVE_UNPREPARED = 4,    // the header was not prepared
    WAVE_INVALID = 5,       // a null header, an empty or misaligned buffer
};

class WaveOut {
public:
    virtual ~WaveOut() = default;
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // The "format query" open: whether the selected backend can play `format`. Opens
    // nothing.
    static bool Query(const WaveFormat& format);
    // Opens the selected backend's output for `format`, playing (not paused); null when
    // the format cannot be played or the backend fails.
    static WaveOut* Open(const WaveFormat& format);

    // Marks the header prepared and clears its done flag.
    virtual int Prepare(WaveHeader* h) = 0;
    // STILLPLAYING while the buffer is queued; otherwise clears the prepared flag.
    virtual int Unprepare(WaveHeader* h) = 0;
    // Queues the buffer after those already written (its samples are taken at once, so
    // the caller may refill the memory only after the done flag is set, as usual).
    virtual int Write(WaveHeader* h) = 0;
    // Holds playback where it is; queued buffers wait.
    virtual int Pause() = 0;
    // Continues after Pause (and is harmless when not paused).
    virtual int Restart() = 0;
    // Stops playback, drops everything queued and marks those buffers done.
    virtual int Reset() = 0;
    // Sets the done flag of every buffer the output has finished with.
    virtual void Poll() = 0;
    // STILLPLAYING while buffers are queued (nothing is closed); otherwise closes the
    // output and deletes this object.
    virtual int Close() = 0;

    // Output volume: low word left, high word right, 0xFFFF full. One volume for the
    // sound output as a whole (open or not), kept across opens and backends.
    static int SetVolume(uint32_t volume);
    static int GetVolume(uint32_t* volume);

protected:
    WaveOut() = default;
};

// The listener's level for the whole sound output, applied on top of the volume programs
// set with SetVolume: 0 to 100 percent of the amplitude (values outside are clamped),
// and mute. Like the volume it is kept across opens and backends, and it applies to
// what the outputs play and capture from the next buffer written.
void SetOutputLevel(int percent);
int GetOutputLevel();
void SetOutputMuted(bool muted);
bool IsOutputMuted();

using WaveOutBackend = Backend;

// Chooses the backend used by later Query/Open calls; outputs already open keep theirs.
// The headless backend is the default. With a non-empty `capturePath`, either
// backend appends every buffer written to any of its outputs (as played, volume applied)
// to that WAV file; the file's format is that of the first output opened after this call,
// and outputs of another format are not captured. Selecting again finishes the previous
// capture file.
void SelectWaveOutBackend(WaveOutBackend backend, const std::string& capturePath = {});
WaveOutBackend GetWaveOutBackend();

// With the fallback on, a selected backend that is there but cannot open a sound device
// (no sound card, no sound server) does not fail Query and Open: from then on, until the
// next SelectWaveOutBackend, outputs play silently on the platform clock as the headless
// ones do, so programs keep their timing (buffers still complete) and captures still
// work. WaveOutRunsSilent tells whether that has happened.
void SetSilentFallback(bool on);
bool WaveOutRunsSilent();

}  // namespace tavplat
