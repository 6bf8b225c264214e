#include "ModPeriods.h"

#include <algorithm>

#include "TAVModTypes.h"

namespace tavmodpitch {

int16_t Interpolate(int p, int p1, int p2, int q1, int q2)
{
    if (p1 == p2) return int16_t(q1);
    return int16_t(q1 + (p - p1) * (q2 - q1) / (p2 - p1));
}

int NotePeriod(const TAVMODTABLES& t, uint8_t moduleFlags, int note, uint16_t fine)
{
    note = std::clamp(note, 0, MAX_NOTE);
    if (!(moduleFlags & TAVMOD_XMPERIODS)) {
        if (fine == 0) return 4242;
        return int(((8363u * t.periodTable[note % 12]) >> (note / 12)) / fine);
    }
    if (moduleFlags & TAVMOD_LINEARFREQ) return uint16_t(7744 - 64 * note - fine / 2);
    int step = (fine & 255) / 16;
    int i = (note % 12) * 8 + step;
    // Note B with the highest finetunes would read one entry past the table's end; the
    // last entry stands in for it.
    int next = std::min(i + 1, 103);
    return uint16_t(Interpolate(step, 0, 15, t.logTable[i], t.logTable[next])) >> (note / 12);
}

uint32_t PeriodFrequency(const TAVMODTABLES& t, uint8_t moduleFlags, int period)
{
    if ((moduleFlags & TAVMOD_XMPERIODS) && (moduleFlags & TAVMOD_LINEARFREQ)) {
        // Linear periods run up to 7680 (the lowest note); higher ones, which slides and
        // vibrato can reach, play as 7680 instead of reading before the table.
        int p = 7680 - std::min(period, 7680);
        int octave = p / 768;
        uint32_t f = uint32_t(t.linearTable[p % 768]) * 4;
        return octave <= 7 ? f >> (7 - octave) : f << (octave - 7);
    }
    return 14318184u / uint32_t(std::max(period, 1));
}

}  // namespace tavmodpitch
