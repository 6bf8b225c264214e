#include "ModVoiceMix.h"

#include <algorithm>

#include "ModMixKernels.h"
#include "TAVModTypes.h"

namespace tavmodmix {

namespace {

constexpr int FRAC = TAVVOICE_FRACBITS;

// The loop of a voice in fixed point: its first position and its last.
struct LoopBounds {
    int64_t rep1;
    int64_t end1;
};

bool Backwards(const TAVMODVOICE& v)
{
    return (v.flags & TAVVOICE_BACKWARDS) != 0;
}

void SetDirection(TAVMODVOICE& v, bool backwards)
{
    int64_t speed = v.step < 0 ? -v.step : v.step;
    v.step = backwards ? -speed : speed;
    v.flags = backwards ? uint16_t(v.flags | TAVVOICE_BACKWARDS)
                        : uint16_t(v.flags & ~TAVVOICE_BACKWARDS);
}

bool OutsideLoop(const TAVMODVOICE& v, LoopBounds b)
{
    return Backwards(v) ? v.pos < b.rep1 : v.pos > b.end1;
}

// A loop shorter than one step leaves the position outside the loop after the single
// wrap or reflection; rather than letting the voice die there, the position is folded
// back into the loop as many times as it takes. A loop without span cannot hold a
// position and is left alone (the voice then ends).
void FoldIntoLoop(TAVMODVOICE& v, LoopBounds b, bool pingpong)
{
    int64_t span = b.end1 - b.rep1;
    if (span <= 0 || !OutsideLoop(v, b)) return;
    if (!pingpong) {
        if (Backwards(v))
            v.pos += span * ((b.rep1 - v.pos + span - 1) / span);
        else
            v.pos -= span * ((v.pos - b.end1 + span - 1) / span);
        return;
    }
    // Unfold the ping-pong motion onto one line of period 2 * span: offsets up to span
    // run forwards from rep1, the rest run backwards from end1.
    int64_t period = 2 * span;
    int64_t x = Backwards(v) ? period + (b.rep1 - v.pos) : v.pos - b.rep1;
    x %= period;
    if (x <= span) {
        v.pos = b.rep1 + x;
        SetDirection(v, false);
    } else {
        v.pos = b.rep1 + period - x;
        SetDirection(v, true);
    }
}

// Loop and end handling at the voice's position. False when the voice ends here.
bool WrapOrEnd(TAVMODVOICE& v, int64_t size1, LoopBounds b)
{
    bool backwards = Backwards(v);
    if (!(v.flags & TAVSMP_LOOP)) return backwards ? v.pos >= 0 : v.pos <= size1;
    bool pingpong = (v.flags & TAVSMP_PINGPONG) != 0;
    if (!OutsideLoop(v, b)) return true;
    if (backwards) {
        if (pingpong) {
            v.pos = 2 * b.rep1 - v.pos;
            SetDirection(v, false);
        } else {
            v.pos = v.pos - b.rep1 + b.end1;
        }
    } else {
        if (pingpong) {
            v.pos = 2 * b.end1 - v.pos;
            SetDirection(v, true);
        } else {
            v.pos = v.pos - b.end1 + b.rep1;
        }
    }
    FoldIntoLoop(v, b, pingpong);
    return true;
}

// Steps of the voice from its position until it passes `boundary`, at most `limit`.
int StepsToBoundary(const TAVMODVOICE& v, int64_t boundary, int limit)
{
    if (v.step == 0) return limit;
    int64_t distance = v.step > 0 ? boundary - v.pos : v.pos - boundary;
    if (distance < 0) return 0;
    int64_t speed = v.step > 0 ? v.step : -v.step;
    // Most runs end well before the boundary: no division needed to know that.
    if (speed * (limit - 1) <= distance) return limit;
    return int(std::min<int64_t>(distance / speed + 1, limit));
}

void EndVoice(TAVMODVOICE& v)
{
    v.pos = 0;
    v.active = 0;
}

}  // namespace

void MixVoice(TAVMODVOICE& v, const int8_t* data, uint32_t dataFrames, int32_t* out, int frames,
              bool stereo)
{
    // The store slot bounds every read, whatever sizes the module record claims.
    uint32_t size = std::min(v.size, dataFrames);
    uint32_t loopEnd = std::min(v.loopEnd, size);
    int64_t size1 = (int64_t(size) << FRAC) - 1;
    LoopBounds b{int64_t(v.loopStart) << FRAC, (int64_t(loopEnd) << FRAC) - 1};
    bool loop = (v.flags & TAVSMP_LOOP) != 0;
    AddVoiceFunction add = SelectAddVoice(stereo);
    int perFrame = stereo ? 2 : 1;

    while (frames > 0) {
        if (!WrapOrEnd(v, size1, b) || !data) {
            EndVoice(v);
            return;
        }
        int64_t boundary = Backwards(v) ? (loop ? b.rep1 : 0) : (loop ? b.end1 : size1);
        int done = StepsToBoundary(v, boundary, frames);
        if (done == 0) {
            EndVoice(v);
            return;
        }
        if (v.vol != 0) add(out, data, v.pos, v.step, done, v.leftFactor, v.rightFactor);
        v.pos += v.step * done;
        out += done * perFrame;
        frames -= done;
    }
}

}  // namespace tavmodmix
