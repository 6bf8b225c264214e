// Pitch rules of the playback engine: the period of a note for each kind of module and
// the frequency the mixer plays for a period. Periods are four times Amiga periods, so
// 1712 is middle C at 8363 Hz.
#pragma once

#include <cstdint>

#include "TAVModTables.h"

namespace tavmodpitch {

// Output periods are kept within this range before they become frequencies.
constexpr int MIN_PERIOD = 40;
constexpr int MAX_PERIOD = 8000;
// Notes (with transpose and arpeggio offsets) are kept within 0..MAX_NOTE, ten octaves,
// so that table lookups and octave shifts stay inside their ranges.
constexpr int MAX_NOTE = 119;

// q1 + (p - p1) * (q2 - q1) / (p2 - p1), q1 when p1 = p2; the result in 16 bits.
int16_t Interpolate(int p, int p1, int p2, int q1, int q2);

// Period of `note` (0 = C-0) for a module with record flags `moduleFlags`; `fine` is the
// sample's baseRate (a rate in Hz, or with XM periods finetune + 128).
int NotePeriod(const TAVMODTABLES& t, uint8_t moduleFlags, int note, uint16_t fine);

// Frequency in Hz of an output period (already within MIN_PERIOD..MAX_PERIOD).
uint32_t PeriodFrequency(const TAVMODTABLES& t, uint8_t moduleFlags, int period);

}  // namespace tavmodpitch
