// The buffer bookkeeping every wave-out backend shares: prepared and queued flags, the
// write order, done flags from the backend's count of consumed bytes, and the output
// volume applied to the samples as they are written.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/WaveOut.h"

namespace tavplat {

class WaveOutQueue : public WaveOut {
public:
    int Prepare(WaveHeader* h) override;
    int Unprepare(WaveHeader* h) override;
    int Write(WaveHeader* h) override;
    int Pause() override;
    int Restart() override;
    int Reset() override;
    void Poll() override;
    int Close() override;

protected:
    explicit WaveOutQueue(const WaveFormat& format) : format_(format) {}

    // Hands the samples of one written buffer to the device, after those before it.
    virtual bool Submit(std::span<const uint8_t> bytes) = 0;
    // Bytes the device has played since the output opened (never more than submitted).
    virtual uint64_t ConsumedBytes() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Drops every submitted byte not yet played; ConsumedBytes then equals SubmittedBytes.
    virtual void Discard() = 0;

    const WaveFormat& Format() const { return format_; }
    uint64_t SubmittedBytes() const { return submitted_; }

private:
    struct Queued {
        WaveHeader* header;
        uint64_t endOffset;  // submitted byte count once this buffer has been played
    };

    WaveFormat format_;
    std::deque<Queued> queue_;
    uint64_t submitted_ = 0;
    std::vector<int16_t> scaled_;  // the buffer with the volume applied
};

// Applies the output volume (low word left, high word right, 0xFFFF full) to 16-bit
// samples of `channels` interleaved channels; mono follows the left half.
void ApplyWaveVolume(std::span<int16_t> samples, int channels, uint32_t volume);
// The volume applied to the samples written: the programs' volume, shared by every output
// of every backend, scaled by the listener's level (0 when muted).
uint32_t CurrentWaveVolume();

}  // namespace tavplat
