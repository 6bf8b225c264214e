// The format-independent module record: whatever file a song came from (MOD, S3M, XM or
// a packed record), the loaders fill these records and the player reads only them.
//
// Field order and widths are also the layout of the packed module record, so they are
// kept exactly as written here; pointers are native and never written to a file.
#pragma once

#include <cstdint>

// Sample flag bits (TAVMODSAMPLE::flags).
enum : uint16_t {
    TAVSMP_16BIT = 0x01,      // data stored as 16-bit values
    TAVSMP_SIGNED = 0x02,     // values are signed
    TAVSMP_DELTA = 0x04,      // each value is the difference to the previous one
    TAVSMP_BIGENDIAN = 0x08,  // 16-bit values stored high byte first
    TAVSMP_LOOP = 0x10,       // loops between loopstart and loopend
    TAVSMP_PINGPONG = 0x20,   // the loop runs forwards and backwards in turn
    TAVSMP_OWNPAN = 0x40,     // the sample's panning replaces the channel's
};

// Module record flag bits (TAVMODRECORD::flags).
enum : uint8_t {
    TAVMOD_XMPERIODS = 0x01,  // periods from note and baseRate by the XM table rules
    TAVMOD_LINEARFREQ = 0x02, // with TAVMOD_XMPERIODS: linear frequency table
};

// Opcodes of the packed track code. Every opcode takes exactly one argument byte.
enum : uint8_t {
    TAVTRK_NOTE = 1,  // note number (0 = C-0, 12 per octave); TAVTRK_KEYOFF is key-off
    TAVTRK_INSTRUMENT = 2,  // instrument index from 0
    TAVTRK_MODEFFECT0 = 3,  // ProTracker effect 0x0 .. 0xF: opcode 3 + effect
    TAVTRK_MODEFFECT1,
    TAVTRK_MODEFFECT2,
    TAVTRK_MODEFFECT3,
    TAVTRK_MODEFFECT4,
    TAVTRK_MODEFFECT5,
    TAVTRK_MODEFFECT6,
    TAVTRK_MODEFFECT7,
    TAVTRK_MODEFFECT8,
    TAVTRK_MODEFFECT9,
    TAVTRK_MODEFFECTA,
    TAVTRK_MODEFFECTB,
    TAVTRK_MODEFFECTC,
    TAVTRK_MODEFFECTD,
    TAVTRK_MODEFFECTE,
    TAVTRK_MODEFFECTF,       // 18
    TAVTRK_S3MSPEED = 19,    // S3M A: set speed
    TAVTRK_S3MVOLSLIDE,      // S3M D: volume slide
    TAVTRK_S3MSLIDEDOWN,     // S3M E: pitch slide down
    TAVTRK_S3MSLIDEUP,       // S3M F: pitch slide up
    TAVTRK_S3MTREMOR,        // S3M I: tremor
    TAVTRK_S3MRETRIG,        // S3M Q: retrigger with volume change
    TAVTRK_S3MTEMPO,         // S3M T: set tempo
    TAVTRK_XMVOLSLIDE,       // XM A: volume slide
    TAVTRK_XMGLOBALVOL,      // XM G: set global volume
    TAVTRK_XMGLOBALSLIDE,    // XM H: global volume slide
    TAVTRK_XMPANSLIDE = 29,  // XM P: panning slide
};

// The note argument of TAVTRK_NOTE that releases the key.
constexpr uint8_t TAVTRK_KEYOFF = 96;

// Limits of the record.
constexpr int TAVMOD_MAXCHANNELS = 32;
constexpr int TAVMOD_MAXPOSITIONS = 256;
constexpr int TAVMOD_ENVPOINTS = 12;
constexpr int TAVMOD_NOTES = 96;
// Slots of the mixer's sample store: a module holds at most this many samples with data.
constexpr int TAVMOD_MAXSAMPLES = 128;

struct TAVMODENVPOINT {
    uint16_t pos;  // tick position
    int16_t val;   // 0..256
};

struct TAVMODSAMPLE {
    uint16_t baseRate;  // rate of middle C in Hz; with XM periods finetune + 128
    int8_t transpose;   // semitones added to the note
    uint8_t volume;     // 0..64
    uint8_t panning;    // 0..255; 128 after allocation
    uint32_t length;    // frames
    uint32_t loopstart;  // frames
    uint32_t loopend;    // frames
    uint16_t flags;      // TAVSMP_ bits
    uint32_t dataOffset;  // file offset of the data; 0: at the stream's current position
    int16_t handle;       // slot in the mixer's sample store; -1 when none
};

struct TAVMODINSTRUMENT {
    int32_t sampleCount;
    uint8_t noteSampleMap[TAVMOD_NOTES];  // sample index for each note
    uint8_t volEnvFlags;                  // bit 0 on, bit 1 sustain, bit 2 loop
    uint8_t volEnvPointCount;             // points used (at most 12)
    uint8_t volEnvSustain;
    uint8_t volEnvLoopStart;
    TAVMODENVPOINT volEnvelope[TAVMOD_ENVPOINTS];  // values 0..256, 256 = full volume
    uint8_t volEnvLoopEnd;
    uint8_t panEnvFlags;
    uint8_t panEnvPointCount;
    uint8_t panEnvSustain;
    uint8_t panEnvLoopStart;
    uint8_t panEnvLoopEnd;
    uint8_t autoVibWave;
    uint8_t autoVibSweep;
    TAVMODENVPOINT panEnvelope[TAVMOD_ENVPOINTS];  // values 0..256, 128 = centre
    uint8_t autoVibDepth;
    uint8_t autoVibRate;
    uint16_t fadeOutSpeed;  // subtracted from the fade volume per tick after key-off
    TAVMODSAMPLE* samples;  // sampleCount records, owned (TAVMem)
};

struct TAVMODRECORD {
    uint8_t channelCount;  // 1..32
    uint8_t initialSpeed;  // ticks per row at start
    uint8_t initialTempo;  // BPM at start
    uint8_t flags;         // TAVMOD_ bits
    uint16_t orderCount;   // entries used in positions
    uint16_t restartPos;
    uint16_t patternCount;
    uint16_t trackCount;  // normally channelCount * patternCount
    uint16_t instrumentCount;
    // Order list of pattern numbers. Files may name patterns they do not hold (at or
    // above patternCount); those play as empty 64-row patterns.
    uint8_t positions[TAVMOD_MAXPOSITIONS];
    uint8_t panning[TAVMOD_MAXCHANNELS];     // initial panning, 0 left .. 255 right
    TAVMODINSTRUMENT* instruments;  // instrumentCount records, owned
    uint16_t* patterns;      // track of pattern p, channel c at p * channelCount + c
    uint16_t* patternRows;   // rows of each pattern
    uint8_t** tracks;        // trackCount packed tracks, owned
    uint32_t* trackLength;   // byte length of each track
};
