#include "ModTables.h"

#include <cmath>

TAVMODTABLES TAVModBuildTables()
{
    // The ProTracker periods of the lowest octave (907, not 906, for B).
    static constexpr uint16_t amiga[12] = {1712, 1616, 1524, 1440, 1356, 1280,
                                           1208, 1140, 1076, 1016, 960,  907};
    TAVMODTABLES t{};
    for (int i = 0; i < 12; ++i) t.periodTable[i] = uint16_t(amiga[i] * 16);
    // Rounded down, which gives the classic vibrato table (0, 24, 49, 74, ... 255).
    for (int i = 0; i < 32; ++i)
        t.sineTable[i] = uint8_t(std::floor(255.0 * std::sin(M_PI * i / 32.0) + 1e-9));
    for (int i = 0; i < 768; ++i)
        t.linearTable[i] = uint16_t(std::lround(16726.0 * std::exp2(i / 768.0)));
    for (int k = 0; k < 104; ++k)
        t.logTable[k] = uint16_t(std::lround(29024.0 * std::exp2(-k / 96.0)));
    return t;
}
