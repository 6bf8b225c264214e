// The headless output: buffers play on the platform clock. In a headless run the clock
// is virtual, so a buffer of 1000 frames at 8000 Hz is done once the run has slept
// 125 ms, however fast the run goes. Starved time (nothing queued) is not made up for.
#include "WaveOutBackends.h"
#include "WaveOutQueue.h"
#include "WavCapture.h"
#include "platform/Clock.h"

namespace tavplat {

namespace {

class HeadlessWaveOut final : public WaveOutQueue {
public:
    explicit HeadlessWaveOut(const WaveFormat& f)
        : WaveOutQueue(f), captures_(SharedCapture().Begin(f)), lastTick_(GetTickCount())
    {
    }

protected:
    bool Submit(std::span<const uint8_t> bytes) override
    {
        Advance();  // a starved output starts playing the new buffer now
        if (captures_) SharedCapture().Append(bytes);
        return true;
    }
    uint64_t ConsumedBytes() override
    {
        Advance();
        return consumed_;
    }
    void SetPaused(bool paused) override
    {
        Advance();
        paused_ = paused;
    }
    void Discard() override
    {
        Advance();
        consumed_ = SubmittedBytes();
        carry_ = 0;
    }

private:
    // Plays the time since the last call: whole frames at the format's rate, the
    // fraction of a frame carried to the next call.
    void Advance()
    {
        uint32_t now = GetTickCount();
        uint64_t elapsed = uint32_t(now - lastTick_);
        lastTick_ = now;
        if (paused_ || consumed_ >= SubmittedBytes()) {
            carry_ = 0;
            return;
        }
        uint64_t total = elapsed * Format().samplesPerSec + carry_;
        consumed_ += (total / 1000) * Format().blockAlign;
        carry_ = total % 1000;
        if (consumed_ >= SubmittedBytes()) {
            consumed_ = SubmittedBytes();
            carry_ = 0;
        }
    }

    bool captures_;
    uint32_t lastTick_;
    bool paused_ = false;
    uint64_t consumed_ = 0;
    uint64_t carry_ = 0;  // frame-milliseconds not yet a whole frame
};

}  // namespace

namespace headless_audio {

bool Query(const WaveFormat&)
{
    return true;  // every format that passed the common check plays on the clock
}

WaveOut* Open(const WaveFormat& f)
{
    return new HeadlessWaveOut(f);
}

}  // namespace headless_audio

}  // namespace tavplat
