// The volume and panning envelopes of an instrument as a channel walks them, one step
// per engine tick: points of (tick position, value), an optional sustain point that holds
// while the key is down and an optional loop.
#pragma once

#include <cstdint>

#include "TAVModTypes.h"

struct TAVMODENVSTATE {
    uint8_t flags;  // bit 0 on, bit 1 sustain, bit 2 loop
    uint8_t pointCount;
    uint8_t sustain;
    uint8_t loopBegin;
    uint8_t loopEnd;
    uint8_t a;   // current points
    uint8_t b;
    uint16_t p;  // tick position
    const TAVMODENVPOINT* points;  // the instrument's points
};

namespace tavmodenv {

// An envelope at its start (a = 0, b = 1, p = 0) from an instrument's description.
TAVMODENVSTATE Start(uint8_t flags, uint8_t pointCount, uint8_t sustain, uint8_t loopBegin,
                     uint8_t loopEnd, const TAVMODENVPOINT* points);

// The envelope's value at its position, then one tick on; `fallback` when the envelope
// is off. While `keyHeld`, a sustained envelope rests on its sustain point.
int Step(TAVMODENVSTATE& e, bool keyHeld, int fallback);

}  // namespace tavmodenv
