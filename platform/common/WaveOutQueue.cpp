/*
 * Implements WaveOut's buffer calls on top of four backend hooks. Write applies the volume,
 * submits the bytes and records the cumulative byte offset at which the buffer ends. Poll marks
 * buffers done in write order once the backend's consumed count reaches that offset. Close deletes
 * the object once nothing is queued, so outputs are created with new.
 */
#include "WaveOutQueue.h"

#include <cstring>

namespace tavplat {

int WaveOutQueue::Prepare(WaveHeader* h)
{
    if (!h) return WAVE_INVALID;
    if (h->flags & WAVE_INQUEUE) return WAVE_STILLPLAYING;
    // Preparing again also clears an earlier done flag.
    h->flags = (h->flags | WAVE_PREPARED) & ~WAVE_DONE;
    return WAVE_OK;
}

int WaveOutQueue::Unprepare(WaveHeader* h)
{
    if (!h) return WAVE_INVALID;
    if (h->flags & WAVE_INQUEUE) return WAVE_STILLPLAYING;
    h->flags &= ~WAVE_PREPARED;
    return WAVE_OK;
}

int WaveOutQueue::Write(WaveHeader* h)
{
    if (!h) return WAVE_INVALID;
    if (!(h->flags & WAVE_PREPARED)) return WAVE_UNPREPARED;
    if (h->flags & WAVE_INQUEUE) return WAVE_STILLPLAYING;
    if (!h->data || h->bufferLength == 0 || h->bufferLength % format_.blockAlign != 0)
        return WAVE_INVALID;

    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(h->data), h->bufferLength);
    uint32_t volume = CurrentWaveVolume();
    // At full volume on both channels, the caller's bytes are submitted as they are, with no copy.
    if (volume != 0xFFFFFFFFu) {
        // bufferLength is a multiple of blockAlign, and every format the backends accept has a
        // blockAlign of 2 or 4, so the bytes fill whole 16-bit samples.
        scaled_.resize(h->bufferLength / 2);
        std::memcpy(scaled_.data(), h->data, h->bufferLength);
        ApplyWaveVolume(scaled_, format_.channels, volume);
        bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(scaled_.data()),
                                         h->bufferLength);
    }
    if (!Submit(bytes)) return WAVE_ERROR;

    submitted_ += h->bufferLength;
    h->flags = (h->flags | WAVE_INQUEUE) & ~WAVE_DONE;
    // Example: buffers of 400 and 800 bytes end at offsets 400 and 1200, so the second is done
    // only when 1200 bytes have been consumed.
    queue_.push_back({h, submitted_});
    return WAVE_OK;
}

int WaveOutQueue::Pause()
{
    SetPaused(true);
    return WAVE_OK;
}

int WaveOutQueue::Restart()
{
    SetPaused(false);
    return WAVE_OK;
}

int WaveOutQueue::Reset()
{
    Discard();
    // Once Discard has dropped the unplayed bytes, every queued buffer is marked done at once.
    for (const Queued& q : queue_) q.header->flags = (q.header->flags | WAVE_DONE) & ~WAVE_INQUEUE;
    queue_.clear();
    return WAVE_OK;
}

void WaveOutQueue::Poll()
{
    uint64_t consumed = ConsumedBytes();
    // Offsets grow in write order, so once the front buffer is not done, none behind it is.
    while (!queue_.empty() && queue_.front().endOffset <= consumed) {
        WaveHeader* h = queue_.front().header;
        h->flags = (h->flags | WAVE_DONE) & ~WAVE_INQUEUE;
        queue_.pop_front();
    }
}

int WaveOutQueue::Close()
{
    Poll();
    if (!queue_.empty()) return WAVE_STILLPLAYING;
    // Nothing may touch a member after this delete.
    delete this;
    return WAVE_OK;
}

void ApplyWaveVolume(std::span<int16_t> samples, int channels, uint32_t volume)
{
    const int32_t gain[2] = {int32_t(volume & 0xFFFF), int32_t(volume >> 16)};
    for (size_t i = 0; i < samples.size(); ++i) {
        int32_t g = channels == 2 ? gain[i & 1] : gain[0];
        // Gains are at most 0xFFFF, so the result stays in range. Example: sample 1000 at gain
        // 0x8000 gives 32,768,000 / 65535 = 500.
        samples[i] = int16_t(samples[i] * g / 0xFFFF);
    }
}

}  // namespace tavplat
