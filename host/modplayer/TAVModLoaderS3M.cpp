/*
 * Reads a ScreamTracker 3 module. The 96-byte header gives counts, speed, tempo and 32 channel
 * settings, which are folded onto at most 16 module channels. Next come the order list, with
 * markers dropped, and the parapointers; each is a file offset divided by 16, instruments first,
 * then patterns. The loader seeks to each instrument header, then unpacks each pattern into a
 * 64-row by 16-channel buffer of 5-byte cells pre-filled with 255. WriteCell and WriteCommand turn
 * each cell into track commands, either ProTracker effects or the track's own S3M opcodes. A
 * module must be set and Init run before Load.
 */
#include "TAVModLoaderS3M.h"

#include <cstring>
#include <new>
#include <span>

#include "ModLoaderText.h"
#include "TAVMem.h"
#include "TAVModModule.h"
#include "TAVModTrack.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {
constexpr int ID_AT = 44;
constexpr int FILE_CHANNELS = 32;
// moduleChannelOf value for a file channel whose setting is 16 or above; its cells are read but
// dropped.
constexpr int UNUSED = -1;
// Because the buffer starts as all 255, WriteCell skips any field a packed entry did not give:
// instrument 255, note 255 and volume 255 write nothing, and command 255 reaches the default case.
constexpr uint8_t EMPTY = 255;  // a field the packed cell did not give
constexpr int MAX_VOLUME = 64;

// S3M command letters, numbered from A = 1.
enum {
    // Letters keep their alphabet numbers: A = 1, L = 12, O = 15, Q = 17, T = 20, X = 24.
    CMD_A = 1, CMD_B, CMD_C, CMD_D, CMD_E, CMD_F, CMD_G, CMD_H, CMD_I, CMD_J, CMD_K, CMD_L,
    CMD_O = 15, CMD_Q = 17, CMD_R, CMD_S, CMD_T, CMD_X = 24,
};

// The ProTracker extended effect (high nibble) of each S3M S sub-command; -1: none.
constexpr int S_TO_EXTENDED[16] = {0x0, 0x3, 0x5, 0x4, 0x7, -1, -1, -1,
                                   0x8, -1,  -1,  0x6, 0xC, 0xD, 0xE, -1};

// Writes an opcode byte and its argument byte into the track, in that order.
void Pair(TAVModTrack* t, uint8_t opcode, uint8_t arg)
{
    t->Write(opcode);
    t->Write(arg);
}

void WriteCommand(TAVModTrack* t, uint8_t cmd, uint8_t info)
{
    switch (cmd) {
    case CMD_A: Pair(t, TAVTRK_S3MSPEED, info); break;
    case CMD_B: t->ModEffect(0xB, info); break;
    case CMD_C: t->ModEffect(0xD, info); break;
    case CMD_D: Pair(t, TAVTRK_S3MVOLSLIDE, info); break;
    case CMD_E: Pair(t, TAVTRK_S3MSLIDEDOWN, info); break;
    case CMD_F: Pair(t, TAVTRK_S3MSLIDEUP, info); break;
    case CMD_G: t->ModEffect(0x3, info); break;
    case CMD_H: t->ModEffect(0x4, info); break;
    case CMD_I: Pair(t, TAVTRK_S3MTREMOR, info); break;
    case CMD_J: t->ModEffect(0x0, info); break;
    // K and L each put two effects on one row: effect 4 or 3 with parameter 0, then the S3M volume
    // slide with the info byte.
    case CMD_K:
        t->ModEffect(0x4, 0);
        Pair(t, TAVTRK_S3MVOLSLIDE, info);
        break;
    case CMD_L:
        t->ModEffect(0x3, 0);
        Pair(t, TAVTRK_S3MVOLSLIDE, info);
        break;
    case CMD_O: t->ModEffect(0x9, info); break;
    case CMD_Q: Pair(t, TAVTRK_S3MRETRIG, info); break;
    case CMD_R: t->ModEffect(0x7, info); break;
    case CMD_S: {
        // The high nibble picks the mapping and the low nibble is kept. Info 0xB3 maps 0xB to 0x6
        // and writes ModEffect(0xE, 0x63); sub-commands mapped to -1 write nothing.
        int sub = S_TO_EXTENDED[info >> 4];
        if (sub >= 0) t->ModEffect(0xE, uint8_t(sub << 4 | (info & 15)));
        break;
    }
    case CMD_T:
        // Tempos up to 32 are not valid S3M tempos.
        if (info > 32) Pair(t, TAVTRK_S3MTEMPO, info);
        break;
    case CMD_X: t->ModEffect(0x8, info); break;
    default: break;
    }
}

// One unpacked cell: note, instrument, volume, command, info.
void WriteCell(TAVModTrack* t, const uint8_t* cell)
{
    // The note byte holds the octave in its high nibble and the semitone in its low one: 0x45
    // becomes 4 * 12 + 5 = 53. Note 254 becomes volume 0, and 255 writes no note. Instruments 1 to
    // 254 are stored 0-based.
    uint8_t note = cell[0], ins = cell[1], vol = cell[2];
    if (ins >= 1 && ins <= 254) t->Instrument(uint8_t(ins - 1));
    if (note < 254)
        t->Note(uint8_t((note >> 4) * 12 + (note & 15)));
    else if (note == 254)
        t->ModEffect(0xC, 0);  // note cut: volume 0
    if (vol < 255) t->ModEffect(0xC, vol);
    WriteCommand(t, cell[3], cell[4]);
    t->EndRow();
}
}  // namespace

TAVModLoaderS3M* TAVModLoaderS3M::Create()
{
    return new (std::nothrow) TAVModLoaderS3M();
}

TAVModLoaderS3M::TAVModLoaderS3M() = default;

TAVModLoaderS3M::~TAVModLoaderS3M()
{
    Cleanup();
}

void TAVModLoaderS3M::GetName(TAVString& name)
{
    name = u"TAV S3M File TypeLoader";
}

int TAVModLoaderS3M::Test(TAVStream* s)
{
    TAVStreamReader in(s);
    uint8_t id[4];
    // A stream too short to reach offset 48 is refused.
    if (!in.Seek(ID_AT) || !in.Bytes(id, 4)) return 0;
    return std::memcmp(id, "SCRM", 4) == 0;
}

int TAVModLoaderS3M::Init()
{
    Cleanup();
    patternBuf = static_cast<uint8_t*>(TAVMem::Alloc(PATTERN_BYTES));
    header = static_cast<uint8_t*>(TAVMem::Alloc(HEADER_BYTES));
    // If only one allocation succeeds it stays held until Cleanup.
    return patternBuf && header ? 0 : -1;
}

int TAVModLoaderS3M::Cleanup()
{
    // paraPointers is freed here as well, so a Load that fails partway leaves nothing behind once
    // Cleanup runs.
    TAVMem::Free(patternBuf);
    TAVMem::Free(header);
    TAVMem::Free(paraPointers);
    patternBuf = header = nullptr;
    paraPointers = nullptr;
    return 0;
}

int TAVModLoaderS3M::Load(TAVStream* s)
{
    if (!patternBuf || !header || !module || !module->track) return -1;
    TAVStreamReader file(s);
    // The file reader stays at offset 96, where the order list begins.
    if (!file.Bytes(header, HEADER_BYTES)) return -1;
    TAVStreamReader in(std::span<const uint8_t>(header, HEADER_BYTES));

    TAVMODRECORD& r = module->record;
    module->songName = ModFieldText(header, 28);
    module->typeName = u"S3M";
    in.Skip(28 + 1 + 1 + 2);
    const uint16_t orders = in.U16();
    const uint16_t instruments = in.U16();
    const uint16_t patterns = in.U16();
    in.Skip(2 + 2);  // flags, tracker version
    // The sample format field equal to 1 marks every sample as signed.
    const bool signedSamples = in.U16() == 1;
    in.Skip(4 + 1);  // "SCRM", global volume
    r.initialSpeed = in.U8();
    r.initialTempo = in.U8();
    in.Skip(1 + 1);  // master volume, click removal
    // A value of 252 means a 32-byte pan table follows the parapointers.
    const uint8_t defaultPan = in.U8();
    in.Skip(8 + 2);
    uint8_t settings[FILE_CHANNELS];
    in.Bytes(settings, FILE_CHANNELS);
    if (!in.Ok()) return -1;

    // Used settings, in order of their value, become consecutive module channels; every
    // file channel with that setting plays on it.
    int moduleChannelOf[FILE_CHANNELS];
    int channels = 0;
    // For example, take settings 0, 9, 1 and 255 for file channels 0 to 3. Settings 0, 1 and 9
    // become module channels 0, 1 and 2, panned 48, 48 and 192; file channel 1 plays on channel 2,
    // and channel 3 is UNUSED.
    for (int setting = 0; setting < CHANNELS; ++setting) {
        bool used = false;
        for (int c = 0; c < FILE_CHANNELS; ++c) used |= settings[c] == setting;
        if (!used) continue;
        r.panning[channels] = setting < 8 ? 48 : 192;
        for (int c = 0; c < FILE_CHANNELS; ++c)
            if (settings[c] == setting) moduleChannelOf[c] = channels;
        ++channels;
    }
    // Settings below 16 were all mapped above, so each file channel now has an entry.
    for (int c = 0; c < FILE_CHANNELS; ++c)
        if (settings[c] >= CHANNELS) moduleChannelOf[c] = UNUSED;
    // trackCount is 16 bits: 16 channels times 4096 patterns is 65536 and is refused.
    if (channels == 0 || int64_t(channels) * patterns > UINT16_MAX) return -1;
    r.channelCount = uint8_t(channels);
    r.patternCount = patterns;
    r.instrumentCount = instruments;
    r.trackCount = uint16_t(channels * patterns);

    // Order markers 254 and 255 are left out, not taken as the end.
    if (!file.Holds(orders)) return -1;
    int kept = 0;
    for (int i = 0; i < orders; ++i) {
        uint8_t p = file.U8();
        if (p >= 254) continue;
        // More than TAVMOD_MAXPOSITIONS real orders fails the load rather than being cut short.
        if (kept == TAVMOD_MAXPOSITIONS) return -1;
        r.positions[kept++] = p;
    }
    r.orderCount = uint16_t(kept);

    const int pointers = instruments + patterns;
    if (!file.Holds(int64_t(pointers) * 2)) return -1;
    paraPointers = static_cast<uint16_t*>(TAVMem::Alloc(pointers * 2 + 2));
    if (!paraPointers) return -1;
    // Instruments come first, then patterns; the value times 16 is the file offset.
    for (int i = 0; i < pointers; ++i) paraPointers[i] = file.U16();

    if (defaultPan == 252) {
        uint8_t pans[FILE_CHANNELS];
        if (!file.Bytes(pans, FILE_CHANNELS)) return -1;
        // Bit 0x20 marks an entry as valid. Only the low nibble survives the 8-bit store: 0x2C *
        // 16 = 704, which stores as 192. When file channels share a module channel, the last valid
        // one wins.
        for (int c = 0; c < FILE_CHANNELS; ++c)
            if (moduleChannelOf[c] != UNUSED && (pans[c] & 0x20))
                r.panning[moduleChannelOf[c]] = uint8_t(pans[c] * 16);
    }
    if (!file.Ok()) return -1;

    if (module->AllocInstruments() != 0) return -1;
    for (int i = 0; i < instruments; ++i) {
        TAVMODINSTRUMENT& ins = r.instruments[i];
        if (module->AllocSamples(&ins, 1) != 0) return -1;
        TAVMODSAMPLE& smp = ins.samples[0];
        if (!file.Seek(int64_t(paraPointers[i]) * 16)) return -1;
        file.Skip(1 + 12);  // type, file name
        // The sample data's paragraph number is one high byte above a 16-bit word. High 0x01 and
        // word 0x0020 give 0x10020, so the data is at offset 0x100200.
        uint32_t segment = uint32_t(file.U8()) << 16;
        segment |= file.U16();
        smp.length = file.U32();
        smp.loopstart = file.U32();
        smp.loopend = file.U32();
        uint8_t volume = file.U8();
        smp.volume = volume > MAX_VOLUME ? MAX_VOLUME : volume;
        file.Skip(1 + 1);  // reserved, pack
        uint8_t flags = file.U8();
        // Only the low 16 bits of the 32-bit rate are kept: 8363 stays 8363, 70000 becomes 4464.
        smp.baseRate = uint16_t(file.U32());
        file.Skip(12 + 28);
        uint8_t id[4];
        file.Bytes(id, 4);
        if (!file.Ok()) return -1;
        smp.dataOffset = segment * 16;
        smp.flags = 0;
        // Flag bit 1 means looped and bit 4 means 16-bit samples.
        if (flags & 1) smp.flags |= TAVSMP_LOOP;
        if (flags & 4) smp.flags |= TAVSMP_16BIT;
        if (signedSamples) smp.flags |= TAVSMP_SIGNED;
        // Anything but a sampled instrument (an AdLib one, say) has no data to load.
        if (std::memcmp(id, "SCRS", 4) != 0) smp.length = 0;
    }

    if (module->AllocPatterns() != 0 || module->AllocTracks() != 0) return -1;
    TAVModTrack* t = module->track;
    for (int p = 0; p < patterns; ++p) {
        // Clearing to 255 for each pattern keeps cells from the previous pattern from carrying
        // over.
        std::memset(patternBuf, EMPTY, PATTERN_BYTES);
        uint16_t at = paraPointers[instruments + p];
        // A pattern without a parapointer is stored as empty, not read from offset 0.
        if (at != 0) {
            // Skips the two bytes at the pattern's start; packed rows follow.
            if (!file.Seek(int64_t(at) * 16 + 2)) return -1;
            for (int row = 0; row < ROWS; ++row) {
                for (;;) {
                    // A row is a list of entries ended by a 0 byte. The flag's low 5 bits name the
                    // file channel; 0x20 adds note and instrument, 0x40 volume, 0x80 command and
                    // info.
                    uint8_t flag = file.U8();
                    // A read past the file's end fails the load here instead of reading on.
                    if (!file.Ok()) return -1;
                    if (flag == 0) break;
                    uint8_t cell[5] = {EMPTY, EMPTY, EMPTY, EMPTY, EMPTY};
                    if (flag & 0x20) {
                        cell[0] = file.U8();
                        cell[1] = file.U8();
                    }
                    if (flag & 0x40) cell[2] = file.U8();
                    if (flag & 0x80) {
                        cell[3] = file.U8();
                        cell[4] = file.U8();
                    }
                    int ch = moduleChannelOf[flag & 31];
                    // Entries for unused channels are still read in full above, so the reader
                    // stays in step.
                    if (ch == UNUSED) continue;
                    // Only the given fields are written, so two file channels sharing a module
                    // channel merge within a row, the later entry's fields winning. Row 2, channel
                    // 3 sits at (32 + 3) * 5 = 175.
                    uint8_t* dst = patternBuf + (row * CHANNELS + ch) * 5;
                    if (flag & 0x20) {
                        dst[0] = cell[0];
                        dst[1] = cell[1];
                    }
                    if (flag & 0x40) dst[2] = cell[2];
                    if (flag & 0x80) {
                        dst[3] = cell[3];
                        dst[4] = cell[4];
                    }
                }
            }
        }
        // Only the used module channels become tracks, numbered p * channels + c.
        for (int c = 0; c < channels; ++c) {
            t->Reset();
            for (int row = 0; row < ROWS; ++row) WriteCell(t, patternBuf + (row * CHANNELS + c) * 5);
            if (module->StoreTrack(p * channels + c) != 0) return -1;
        }
    }
    return 0;
}
