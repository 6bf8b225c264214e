#include "TAVModLoaderXM.h"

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
constexpr char ID[] = "Extended Module: ";
constexpr int ID_BYTES = 17;
constexpr int HEADER_SIZE_AT = 60;  // the header size counts from here
constexpr int MIN_PATTERN_HEADER = 9;
constexpr int INSTRUMENT_HEADER = 263;   // the instrument header as FastTracker 2 writes it
constexpr int INSTRUMENT_COUNT_END = 29;  // size, name, type and sample count
constexpr int SAMPLE_HEADER = 40;
constexpr int MAX_VOLUME = 64;
constexpr int MAX_ENVELOPE_Y = 64;
constexpr int DEFAULT_TEMPO = 125;

// Effects numbered past F by the letters G = 0x10 .. Z.
enum {
    FX_VOLSLIDE = 0xA,
    FX_G = 0x10, FX_H, FX_K = 0x14, FX_L, FX_P = 0x19, FX_R = 0x1B, FX_T = 0x1D, FX_X = 0x21,
};

void Pair(TAVModTrack* t, uint8_t opcode, uint8_t arg)
{
    t->Write(opcode);
    t->Write(arg);
}

void WriteVolumeColumn(TAVModTrack* t, uint8_t v)
{
    uint8_t x = v & 15;
    if (v >= 0x10 && v <= 0x50) {
        t->ModEffect(0xC, uint8_t(v - 0x10));
        return;
    }
    switch (v >> 4) {
    case 0x6: if (x) Pair(t, TAVTRK_XMVOLSLIDE, x); break;
    case 0x7: if (x) Pair(t, TAVTRK_XMVOLSLIDE, uint8_t(x << 4)); break;
    case 0x8: t->ModEffect(0xE, uint8_t(0xB0 + x)); break;
    case 0x9: t->ModEffect(0xE, uint8_t(0xA0 + x)); break;
    case 0xA: t->ModEffect(0x4, uint8_t(x << 4)); break;
    case 0xB: t->ModEffect(0x4, x); break;
    case 0xC: t->ModEffect(0x8, uint8_t(x << 4)); break;
    case 0xD: if (x) Pair(t, TAVTRK_XMPANSLIDE, x); break;
    case 0xE: if (x) Pair(t, TAVTRK_XMPANSLIDE, uint8_t(x << 4)); break;
    case 0xF: t->ModEffect(0x3, uint8_t(x << 4)); break;
    default: break;
    }
}

void WriteEffect(TAVModTrack* t, uint8_t fx, uint8_t param)
{
    switch (fx) {
    case FX_VOLSLIDE: Pair(t, TAVTRK_XMVOLSLIDE, param); break;
    case FX_G: Pair(t, TAVTRK_XMGLOBALVOL, param < 64 ? param : 64); break;
    case FX_H: Pair(t, TAVTRK_XMGLOBALSLIDE, param); break;
    case FX_K: t->Note(TAVTRK_KEYOFF); break;
    case FX_L:
    case FX_X: break;
    case FX_P: Pair(t, TAVTRK_XMPANSLIDE, param); break;
    case FX_R: Pair(t, TAVTRK_S3MRETRIG, param); break;
    case FX_T: Pair(t, TAVTRK_S3MTREMOR, param); break;
    default:
        if (fx < 16) t->ModEffect(fx, param);
        break;
    }
}

// One unpacked cell: note, instrument, volume column, effect, parameter.
void WriteCell(TAVModTrack* t, const uint8_t* cell)
{
    if (cell[0]) t->Note(uint8_t(cell[0] - 1));  // key-off 97 becomes 96
    if (cell[1]) t->Instrument(uint8_t(cell[1] - 1));
    WriteVolumeColumn(t, cell[2]);
    WriteEffect(t, cell[3], cell[4]);
    t->EndRow();
}

// Unpacks rows x channels cells; false when the packed data runs out first.
bool Unpack(TAVStreamReader& in, uint8_t* cells, int count)
{
    for (int i = 0; i < count; ++i) {
        uint8_t* c = cells + i * 5;
        uint8_t first = in.U8();
        if (first & 0x80) {
            for (int f = 0; f < 5; ++f) c[f] = (first & (1 << f)) ? in.U8() : 0;
        } else {
            c[0] = first;
            for (int f = 1; f < 5; ++f) c[f] = in.U8();
        }
    }
    return in.Ok();
}

void ReadEnvelope(TAVStreamReader& in, TAVMODENVPOINT* points)
{
    for (int i = 0; i < TAVMOD_ENVPOINTS; ++i) {
        points[i].pos = in.U16();
        uint16_t y = in.U16();
        // Envelope values run 0..64; the record keeps them times 4 (256 = full).
        points[i].val = int16_t((y < MAX_ENVELOPE_Y ? y : MAX_ENVELOPE_Y) * 4);
    }
}

// Point counts and point indices stay within the 12 points an envelope holds.
uint8_t PointCount(uint8_t n)
{
    return n < TAVMOD_ENVPOINTS ? n : TAVMOD_ENVPOINTS;
}
uint8_t PointIndex(uint8_t i)
{
    return i < TAVMOD_ENVPOINTS ? i : TAVMOD_ENVPOINTS - 1;
}
}  // namespace

TAVModLoaderXM* TAVModLoaderXM::Create()
{
    return new (std::nothrow) TAVModLoaderXM();
}

TAVModLoaderXM::TAVModLoaderXM() = default;

TAVModLoaderXM::~TAVModLoaderXM()
{
    Cleanup();
}

void TAVModLoaderXM::GetName(TAVString& name)
{
    name = u"TAV XM File TypeLoader";
}

int TAVModLoaderXM::Test(TAVStream* s)
{
    TAVStreamReader in(s);
    uint8_t id[ID_BYTES];
    if (!in.Bytes(id, ID_BYTES)) return 0;
    return std::memcmp(id, ID, ID_BYTES) == 0;
}

int TAVModLoaderXM::Init()
{
    Cleanup();
    header = static_cast<uint8_t*>(TAVMem::Alloc(HEADER_BYTES));
    return header ? 0 : -1;
}

int TAVModLoaderXM::Cleanup()
{
    TAVMem::Free(header);
    TAVMem::Free(patternBuf);
    header = patternBuf = nullptr;
    return 0;
}

int TAVModLoaderXM::Load(TAVStream* s)
{
    if (!header || !module || !module->track) return -1;
    TAVStreamReader file(s);
    if (!file.Bytes(header, HEADER_BYTES)) return -1;
    TAVStreamReader in(std::span<const uint8_t>(header, HEADER_BYTES));

    TAVMODRECORD& r = module->record;
    module->songName = ModFieldText(header + ID_BYTES, 20);
    module->typeName = u"XM";
    in.Skip(ID_BYTES + 21 + 20 + 2);
    const uint32_t headerSize = in.U32();
    const uint16_t songLength = in.U16();
    const uint16_t restart = in.U16();
    const uint16_t channels = in.U16();
    const uint16_t patterns = in.U16();
    const uint16_t instruments = in.U16();
    const uint16_t flags = in.U16();
    const uint16_t speed = in.U16();
    const uint16_t bpm = in.U16();
    in.Bytes(r.positions, TAVMOD_MAXPOSITIONS);
    if (!in.Ok() || channels < 1 || channels > TAVMOD_MAXCHANNELS ||
        songLength > TAVMOD_MAXPOSITIONS || int64_t(channels) * patterns > UINT16_MAX)
        return -1;

    r.initialSpeed = uint8_t(speed < 255 ? speed : 255);
    // A tempo of 0 would give ticks of endless length: such files play at the default.
    r.initialTempo = uint8_t(bpm == 0 ? DEFAULT_TEMPO : (bpm < 255 ? bpm : 255));
    r.channelCount = uint8_t(channels);
    r.patternCount = patterns;
    r.trackCount = uint16_t(channels * patterns);
    r.orderCount = songLength;
    // A restart position outside the song would leave the order list when the song wraps.
    r.restartPos = restart < songLength ? restart : 0;
    r.instrumentCount = instruments;
    r.flags = TAVMOD_XMPERIODS | ((flags & 1) ? TAVMOD_LINEARFREQ : 0);

    // The patterns start where the header says it ends.
    if (!file.Seek(int64_t(HEADER_SIZE_AT) + headerSize)) return -1;
    if (LoadPatterns(file) != 0 || LoadInstruments(file) != 0) return -1;
    return 1;
}

int TAVModLoaderXM::LoadPatterns(TAVStreamReader& file)
{
    TAVMODRECORD& r = module->record;
    const int channels = r.channelCount;
    if (!file.Holds(int64_t(r.patternCount) * MIN_PATTERN_HEADER)) return -1;
    if (module->AllocPatterns() != 0 || module->AllocTracks() != 0) return -1;
    TAVModTrack* t = module->track;
    for (int p = 0; p < r.patternCount; ++p) {
        const int64_t start = file.Tell();
        uint32_t headerLength = file.U32();
        file.Skip(1);  // packing type
        const uint16_t rows = file.U16();
        const uint16_t packedSize = file.U16();
        if (!file.Ok() || rows > MAX_ROWS) return -1;
        if (headerLength > MIN_PATTERN_HEADER && !file.Seek(start + headerLength)) return -1;
        r.patternRows[p] = rows;

        const int cells = rows * channels;
        TAVMem::Free(patternBuf);
        patternBuf = static_cast<uint8_t*>(TAVMem::Alloc(cells * 5 + packedSize + 1));
        if (!patternBuf) return -1;
        uint8_t* unpacked = patternBuf;
        uint8_t* packed = patternBuf + cells * 5;
        std::memset(unpacked, 0, size_t(cells) * 5);
        if (rows && packedSize) {
            if (!file.Bytes(packed, packedSize)) return -1;
            TAVStreamReader data(std::span<const uint8_t>(packed, packedSize));
            if (!Unpack(data, unpacked, cells)) return -1;
        } else if (!file.Skip(packedSize)) {
            return -1;
        }
        for (int c = 0; c < channels; ++c) {
            t->Reset();
            for (int row = 0; row < rows; ++row) WriteCell(t, unpacked + (row * channels + c) * 5);
            if (module->StoreTrack(p * channels + c) != 0) return -1;
        }
    }
    return 0;
}

int TAVModLoaderXM::LoadInstruments(TAVStreamReader& file)
{
    TAVMODRECORD& r = module->record;
    if (!file.Holds(int64_t(r.instrumentCount) * INSTRUMENT_COUNT_END)) return -1;
    if (module->AllocInstruments() != 0) return -1;
    for (int i = 0; i < r.instrumentCount; ++i) {
        TAVMODINSTRUMENT& ins = r.instruments[i];
        // The header is as long as its size field says: fields past it read as 0 (an
        // empty instrument often ends after its sample count), and the sample headers
        // follow at its end.
        const int64_t start = file.Tell();
        const uint32_t size = file.U32();
        uint8_t h[INSTRUMENT_HEADER] = {};
        size_t want = size < INSTRUMENT_HEADER ? (size > 4 ? size - 4 : 0) : INSTRUMENT_HEADER - 4;
        size_t got = file.BytesUpTo(h + 4, want);
        if (!file.Ok() || got + 4 < INSTRUMENT_COUNT_END) return -1;

        TAVStreamReader in(std::span<const uint8_t>(h, INSTRUMENT_HEADER));
        in.Skip(4 + 22 + 1);
        const uint16_t count = in.U16();
        in.Skip(4);  // sample header size: the headers are 40 bytes each
        in.Bytes(ins.noteSampleMap, TAVMOD_NOTES);
        ReadEnvelope(in, ins.volEnvelope);
        ReadEnvelope(in, ins.panEnvelope);
        ins.volEnvPointCount = PointCount(in.U8());
        ins.panEnvPointCount = PointCount(in.U8());
        ins.volEnvSustain = PointIndex(in.U8());
        ins.volEnvLoopStart = PointIndex(in.U8());
        ins.volEnvLoopEnd = PointIndex(in.U8());
        ins.panEnvSustain = PointIndex(in.U8());
        ins.panEnvLoopStart = PointIndex(in.U8());
        ins.panEnvLoopEnd = PointIndex(in.U8());
        ins.volEnvFlags = in.U8();
        ins.panEnvFlags = in.U8();
        ins.autoVibWave = in.U8();
        ins.autoVibSweep = in.U8();
        ins.autoVibDepth = in.U8();
        ins.autoVibRate = in.U8();
        ins.fadeOutSpeed = in.U16();

        // Past the header; a header running past the file's end ends there (the next
        // read then fails if anything more was needed).
        const int64_t end = file.Tell() + file.Remaining();
        int64_t next = start + (size > 4 ? size : 4);
        if (!file.Seek(next < end ? next : end)) return -1;
        if (count == 0) {
            if (module->AllocSamples(&ins, 0) != 0) return -1;
            continue;
        }
        if (!file.Holds(int64_t(count) * SAMPLE_HEADER) || module->AllocSamples(&ins, count) != 0)
            return -1;

        // Each sample's data follows the previous one's; dataOffset holds the offset
        // within the instrument's data until the headers' end is known.
        int64_t relative = 0;
        for (int k = 0; k < count; ++k) {
            TAVMODSAMPLE& smp = ins.samples[k];
            uint32_t length = file.U32();
            uint32_t loopStart = file.U32();
            uint32_t loopLength = file.U32();
            uint8_t volume = file.U8();
            int8_t finetune = file.I8();
            uint8_t type = file.U8();
            smp.panning = file.U8();
            smp.transpose = file.I8();
            file.Skip(1 + 22);
            smp.volume = volume > MAX_VOLUME ? MAX_VOLUME : volume;
            smp.baseRate = uint16_t(finetune + 128);
            smp.length = length;
            smp.loopstart = loopStart;
            smp.loopend = loopStart + loopLength;
            smp.dataOffset = uint32_t(relative < UINT32_MAX ? relative : UINT32_MAX);
            relative += length;
            smp.flags = TAVSMP_OWNPAN | TAVSMP_SIGNED | TAVSMP_DELTA;
            if (type & 3) smp.flags |= TAVSMP_LOOP;
            if (type & 2) smp.flags |= TAVSMP_PINGPONG;
            if (type & 16) {
                smp.flags |= TAVSMP_16BIT;
                smp.length /= 2;
                smp.loopstart /= 2;
                smp.loopend /= 2;
            }
        }
        if (!file.Ok()) return -1;

        // Data starting past the file's end is marked as being at the end: none of it
        // is there, and the module loads what the file holds.
        const int64_t dataStart = file.Tell();
        for (int k = 0; k < count; ++k) {
            int64_t at = dataStart + ins.samples[k].dataOffset;
            ins.samples[k].dataOffset = uint32_t(at < end ? at : end);
        }
        const int64_t after = dataStart + relative;
        if (!file.Seek(after < end ? after : end)) return -1;
    }
    return 0;
}
