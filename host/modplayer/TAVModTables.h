// TAVMODTABLES: the pitch tables of the music player, as a game module hands them to
// TAVModAudioItem::Create when it runs without the device's table file. The player reads
// them from the table file "\Windows\ModPlay.tab" (raw, little-endian, in field order,
// TAVMOD_TABLEBYTES bytes).
#pragma once

#include <cstdint>

struct TAVMODTABLES {
    // Amiga period of each semitone of the lowest octave, times 16.
    uint16_t periodTable[12];
    // Half a sine period in 32 steps, 255 at index 16: vibrato and tremolo.
    uint8_t sineTable[32];
    // One octave of frequencies for linear XM periods: 16726 * 2^(i / 768).
    uint16_t linearTable[768];
    // Non-linear XM periods, 8 finetune steps per semitone over 13 semitones from one
    // semitone below C: 29024 * 2^(-k / 96).
    uint16_t logTable[104];
};

// Bytes of the table file.
constexpr int TAVMOD_TABLEBYTES = 12 * 2 + 32 + 768 * 2 + 104 * 2;
