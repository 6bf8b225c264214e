// The length of one pass through a song as this player plays it, found by running the
// playback engine tick by tick without mixing.
#pragma once

#include <cstdint>

#include "TAVModTables.h"
#include "TAVModTypes.h"

struct TAVMODPASS {
    uint64_t frames;  // output frames at the measuring rate
    uint32_t rows;    // rows played, repeats by pattern loops and delays included
    bool capped;      // the pass reached the time limit before it ended
};

// One pass ends when the order list runs out, or when a position jump or pattern break
// leads back to a row already played (a pattern loop going round is not an end). Each
// tick lasts the mixer's whole number of frames at `rate` and the tempo of that tick; the
// pass stops at `maxFrames`. The engine's panning effects write to the record, as they
// do when the song plays.
TAVMODPASS TAVModMeasurePass(TAVMODRECORD* module, const TAVMODTABLES& tables, uint32_t rate,
                             uint64_t maxFrames);
