/*
 * Reads a 31-sample MOD. The fixed 1084-byte header gives the sample headers, the 128-entry order
 * table and the channel signature. Each 64-row pattern is then read whole and split into one track
 * per channel. WriteCell turns each 4-byte cell into track commands: an instrument, a note found
 * in the Amiga period table, and the ProTracker effect as it stands. The caller sets module and
 * runs Init before Load. The file reader ends past the last pattern.
 */
#include "TAVModLoaderMOD.h"

#include <cstring>
#include <new>
#include <span>

#include "TAVMem.h"
#include "TAVModModule.h"
#include "TAVModTrack.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {
// The signature follows the 20-byte name, 31 headers of 30 bytes, the length byte, one more byte
// and 128 orders: 20 + 930 + 2 + 128 = 1080.
constexpr int SIGNATURE_AT = 1080;
constexpr int SAMPLES = 31;
constexpr int ROWS = 64;
constexpr int ORDERS = 128;
constexpr int MAX_VOLUME = 64;

struct Signature {
    char id[5];
    int channels;
};
// Each id is four letters plus the array's terminating zero; ChannelsOf compares only the first
// four bytes.
constexpr Signature SIGNATURES[] = {
    {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"6CHN", 6},
    {"8CHN", 8}, {"CD81", 8}, {"OKTA", 8}, {"16CN", 16}, {"32CN", 32},
};

// Amiga periods of five octaves, highest period (lowest note) first. A cell's period
// becomes the note of the first entry at or below it; entry 0 is note 24.
constexpr uint16_t PERIODS[60] = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906,
    856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480, 453,
    428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240, 226,
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120, 113,
    107,  101,  95,   90,   85,   80,   75,   71,   67,   63,   60,  56,
};
constexpr int FIRST_NOTE = 24;

void WriteCell(TAVModTrack* t, const uint8_t* cell)
{
    // The period is 12 bits: the low nibble of byte 0, then byte 1. The instrument takes bit 0x10
    // of byte 0 as its top bit and the high nibble of byte 2 below it. Bytes 0x13, 0x58, 0x2C give
    // period 0x358 = 856 and instrument 18, which is stored as 17.
    int period = (cell[0] & 0x0F) << 8 | cell[1];
    int instrument = (cell[0] & 0x10) | cell[2] >> 4;
    if (instrument) t->Instrument(uint8_t(instrument - 1));
    if (period) {
        // The scan stops at the first period not above the cell's. 856 stops at index 12, giving
        // note 36; 850 stops at 808, index 13, giving note 37. Periods below 56 match no entry and
        // write no note.
        int i = 0;
        while (i < 60 && PERIODS[i] > period) ++i;
        if (i < 60) t->Note(uint8_t(i + FIRST_NOTE));
    }
    // Called for every cell, even one whose effect nibble and parameter are both 0.
    t->ModEffect(cell[2] & 0x0F, cell[3]);
    // One EndRow per cell, so each track gets exactly 64 rows.
    t->EndRow();
}
}  // namespace

TAVModLoaderMOD* TAVModLoaderMOD::Create()
{
    return new (std::nothrow) TAVModLoaderMOD();
}

TAVModLoaderMOD::TAVModLoaderMOD()
{
    displayName = u"MODLOADER";
}

TAVModLoaderMOD::~TAVModLoaderMOD()
{
    Cleanup();
}

void TAVModLoaderMOD::GetName(TAVString& name)
{
    name = u"TAV MOD File TypeLoader";
}

int TAVModLoaderMOD::ChannelsOf(const uint8_t signature[4])
{
    for (const Signature& s : SIGNATURES)
        if (std::memcmp(signature, s.id, 4) == 0) return s.channels;
    return 0;
}

int TAVModLoaderMOD::Test(TAVStream* s)
{
    TAVStreamReader in(s);
    uint8_t id[4];
    // A stream too short to reach or hold the four bytes is refused.
    if (!in.Seek(SIGNATURE_AT) || !in.Bytes(id, 4)) return 0;
    return ChannelsOf(id) != 0;
}

int TAVModLoaderMOD::Init()
{
    // Frees the buffers of any earlier Init first, so calling Init again does not leak them.
    Cleanup();
    header = static_cast<uint8_t*>(TAVMem::Alloc(HEADER_BYTES));
    return header ? 0 : -1;
}

int TAVModLoaderMOD::Cleanup()
{
    TAVMem::Free(header);
    TAVMem::Free(patternBuf);
    // Nulling the pointers keeps the destructor's Cleanup, or a later Init, from freeing the same
    // blocks twice.
    header = patternBuf = nullptr;
    return 0;
}

int TAVModLoaderMOD::Load(TAVStream* s)
{
    if (!header || !module || !module->track) return -1;
    TAVStreamReader file(s);
    // Fields are parsed from this copy, while the file reader now stands at the first pattern.
    if (!file.Bytes(header, HEADER_BYTES)) return -1;
    TAVStreamReader in(std::span<const uint8_t>(header, HEADER_BYTES));

    TAVMODRECORD& r = module->record;
    in.Skip(20);
    module->songName = u"Name?";
    module->typeName = u"MOD";
    // Each 30-byte sample header is a 22-byte name, which is skipped, followed by big-endian words
    // and two bytes.
    struct Header {
        uint16_t words, loopStart, loopWords;
        uint8_t finetune, volume;
    } headers[SAMPLES];
    for (Header& h : headers) {
        in.Skip(22);
        h.words = in.U16BE();
        h.finetune = in.U8();
        h.volume = in.U8();
        h.loopStart = in.U16BE();
        h.loopWords = in.U16BE();
    }
    int songLength = in.U8();
    in.Skip(1);
    in.Bytes(r.positions, ORDERS);
    uint8_t id[4];
    in.Bytes(id, 4);
    int channels = ChannelsOf(id);
    // One Ok check covers every header read above. A song longer than the 128 orders is refused.
    if (!in.Ok() || channels == 0 || songLength > ORDERS) return -1;

    // MOD stores no speed or tempo, so each song starts at speed 6 and tempo 125.
    r.initialSpeed = 6;
    r.initialTempo = 125;
    r.channelCount = uint8_t(channels);
    r.orderCount = uint16_t(songLength);
    // Patterns the order table names beyond the song length are stored too.
    int patterns = 0;
    for (int i = 0; i < ORDERS; ++i)
        if (r.positions[i] >= patterns) patterns = r.positions[i] + 1;
    r.patternCount = uint16_t(patterns);
    r.trackCount = uint16_t(channels * patterns);
    r.instrumentCount = SAMPLES;

    if (module->AllocInstruments() != 0) return -1;
    for (int i = 0; i < SAMPLES; ++i) {
        TAVMODINSTRUMENT& ins = r.instruments[i];
        if (module->AllocSamples(&ins, 1) != 0) return -1;
        const Header& h = headers[i];
        TAVMODSAMPLE& smp = ins.samples[0];
        // The finetune's low nibble picks one of 16 entries of the module's table.
        smp.baseRate = module->fineTune[h.finetune & 15];
        smp.volume = h.volume > MAX_VOLUME ? MAX_VOLUME : h.volume;
        // MOD counts lengths in 16-bit words. Length 0x1000 gives 8192 bytes. A loop starting at
        // word 50 with 100 words spans bytes 100 to 300, cut back to the sample's length if it
        // runs past it.
        smp.length = uint32_t(h.words) * 2;
        smp.loopstart = uint32_t(h.loopStart) * 2;
        smp.loopend = smp.loopstart + uint32_t(h.loopWords) * 2;
        if (smp.loopend > smp.length) smp.loopend = smp.length;
        smp.dataOffset = 0;  // the data follows the patterns, sample after sample
        smp.flags = TAVSMP_SIGNED;
        // A loop length of 0 or 1 word leaves the sample unlooped.
        if (h.loopWords > 1) smp.flags |= TAVSMP_LOOP;
    }

    const int cellBytes = 4 * channels;
    const int patternBytes = ROWS * cellBytes;
    // All pattern bytes must be present before anything is allocated. With 8 channels a pattern is
    // 64 × 32 = 2048 bytes.
    if (!file.Holds(int64_t(patterns) * patternBytes)) return -1;
    if (module->AllocPatterns() != 0 || module->AllocTracks() != 0) return -1;
    patternBuf = static_cast<uint8_t*>(TAVMem::Alloc(patternBytes));
    if (!patternBuf) return -1;
    TAVModTrack* t = module->track;
    for (int p = 0; p < patterns; ++p) {
        if (!file.Bytes(patternBuf, size_t(patternBytes))) return -1;
        for (int c = 0; c < channels; ++c) {
            t->Reset();
            for (int row = 0; row < ROWS; ++row)
                WriteCell(t, patternBuf + row * cellBytes + c * 4);
            // Track numbers run pattern-major: pattern p, channel c is track p * channels + c.
            if (module->StoreTrack(p * channels + c) != 0) return -1;
        }
    }
    return 0;
}
