// The packed module record: the converted module and the mixer's prepared sample data in
// one file, loaded without a format loader. Layout (little-endian):
//   u32 PACKED_MAGIC1, u32 PACKED_MAGIC2;
//   the record header (channelCount .. instrumentCount, positions, panning);
//   instrumentCount instruments, each followed by its samples;
//   patterns, patternRows, trackLength, then each track's bytes;
//   up to TAVMOD_MAXSAMPLES store entries {i32 size; size bytes}, ended by a size of 0.
#include <cstring>
#include <vector>

#include "TAVMem.h"
#include "TAVModModule.h"
#include "TAVModSampleReader.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {
// Least bytes one instrument takes in the record, field by field as read below: the i32 sample
// count, the note map, four volume-envelope bytes, the volume points at 4 bytes each, the volume
// loop end, five pan bytes, two auto-vibrato bytes, the pan points, two more auto-vibrato bytes
// and the u16 fade-out speed.
constexpr int64_t INSTRUMENT_BYTES = 4 + TAVMOD_NOTES + 4 + 4 * TAVMOD_ENVPOINTS + 1 + 5 + 2 +
                                     4 * TAVMOD_ENVPOINTS + 2 + 2;
// One sample entry: baseRate 2, transpose, volume and panning 1 each, length, loopstart and
// loopend 4 each, flags 2, dataOffset 4, handle 2, so 25 bytes.
constexpr int64_t SAMPLE_BYTES = 2 + 1 + 1 + 1 + 4 + 4 + 4 + 2 + 4 + 2;

// Reads each point as u16 pos then i16 val, the order Bytes::Envelope writes them in.
void ReadEnvelope(TAVStreamReader& in, TAVMODENVPOINT* points)
{
    for (int i = 0; i < TAVMOD_ENVPOINTS; ++i) {
        points[i].pos = in.U16();
        points[i].val = in.I16();
    }
}

// Envelope counts and point indices must stay inside the 12 points the record holds.
bool EnvelopeFits(uint8_t count, uint8_t sustain, uint8_t loopStart, uint8_t loopEnd)
{
    // A count may equal the number of points, but sustain and loop indices must each be below it.
    return count <= TAVMOD_ENVPOINTS && sustain < TAVMOD_ENVPOINTS &&
           loopStart < TAVMOD_ENVPOINTS && loopEnd < TAVMOD_ENVPOINTS;
}

// A track is a walk of groups, each at least its header long, ending in a 0 byte that is
// the track's last byte.
bool TrackIsWellFormed(const uint8_t* t, uint32_t length)
{
    // An empty track has no end byte to find.
    if (length == 0) return false;
    uint32_t pos = 0;
    while (pos < length && t[pos] != 0) {
        // The low 5 bits give the group's length; a group of length 0 would never move pos, so it
        // is refused.
        uint32_t group = t[pos] & 31;
        if (group == 0) return false;
        pos += group;
    }
    // Holds only when the walk stops on a 0 exactly at the last byte. For {3,a,b,2,c,0} with
    // length 6, pos goes 0, 3, 5 and t[5] is 0, so it passes; a group running past the end, or
    // bytes after the 0, fail.
    return pos == length - 1;
}

// Collects the record's bytes so the stream is written once and its result checked.
struct Bytes {
    std::vector<uint8_t> b;
    void U8(uint8_t v) { b.push_back(v); }
    // Low byte first; U32 is two U16 halves, so every value comes out little-endian.
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void Raw(const void* p, size_t n)
    {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
    void Envelope(const TAVMODENVPOINT* points)
    {
        for (int i = 0; i < TAVMOD_ENVPOINTS; ++i) {
            U16(points[i].pos);
            // The cast keeps the signed value's bits, so the loader's I16 gets the same value
            // back.
            U16(uint16_t(points[i].val));
        }
    }
};
}  // namespace

// Reads the record in the order SavePackedRecord writes it, folding every check into ok; each
// count is checked with Holds against the bytes the stream has left before anything is allocated
// for it. Store entries go into the caller's sampleData and sampleSize slots from 0 upwards,
// replacing what they held. Returns 0 when every check and the stream succeed; otherwise it
// empties the slots it filled, frees the content and returns -1.
int TAVModModule::LoadPackedRecord(TAVStream* s, int8_t** sampleData, int32_t* sampleSize)
{
    FreeContent();
    if (!s || !sampleData || !sampleSize) return -1;
    TAVStreamReader in(s);
    // Both magic words must match and the reads must have succeeded.
    if (in.U32() != PACKED_MAGIC1 || in.U32() != PACKED_MAGIC2 || !in.Ok()) return -1;

    TAVMODRECORD& r = record;
    r.channelCount = in.U8();
    r.initialSpeed = in.U8();
    r.initialTempo = in.U8();
    r.flags = in.U8();
    r.orderCount = in.U16();
    r.restartPos = in.U16();
    r.patternCount = in.U16();
    r.trackCount = in.U16();
    r.instrumentCount = in.U16();
    in.Bytes(r.positions, sizeof(r.positions));
    in.Bytes(r.panning, sizeof(r.panning));
    // Only the channel and order counts are bounded here; the other counts are limited by the
    // Holds tests before their allocations.
    bool ok = in.Ok() && r.channelCount >= 1 && r.channelCount <= TAVMOD_MAXCHANNELS &&
              r.orderCount <= TAVMOD_MAXPOSITIONS;
    int filled = 0;  // store slots this record has filled so far

    // For example 1000 instruments need 1000 * INSTRUMENT_BYTES bytes left in the stream before
    // AllocInstruments runs.
    ok = ok && in.Holds(r.instrumentCount * INSTRUMENT_BYTES) && AllocInstruments() == 0;
    for (int i = 0; ok && i < r.instrumentCount; ++i) {
        TAVMODINSTRUMENT& ins = r.instruments[i];
        int32_t count = in.I32();
        // The product is taken in 64 bits so a huge count cannot wrap; when the count or the Holds
        // test fails, AllocSamples is not called.
        if (!(count >= 0 && in.Holds(int64_t(count) * SAMPLE_BYTES)) || AllocSamples(&ins, count) != 0) {
            ok = false;
            break;
        }
        in.Bytes(ins.noteSampleMap, sizeof(ins.noteSampleMap));
        ins.volEnvFlags = in.U8();
        ins.volEnvPointCount = in.U8();
        ins.volEnvSustain = in.U8();
        ins.volEnvLoopStart = in.U8();
        ReadEnvelope(in, ins.volEnvelope);
        ins.volEnvLoopEnd = in.U8();
        ins.panEnvFlags = in.U8();
        ins.panEnvPointCount = in.U8();
        ins.panEnvSustain = in.U8();
        ins.panEnvLoopStart = in.U8();
        ins.panEnvLoopEnd = in.U8();
        ins.autoVibWave = in.U8();
        ins.autoVibSweep = in.U8();
        ReadEnvelope(in, ins.panEnvelope);
        ins.autoVibDepth = in.U8();
        ins.autoVibRate = in.U8();
        ins.fadeOutSpeed = in.U16();
        // The envelope bytes are checked only after the whole instrument has been read; a failure
        // ends both loops.
        ok = EnvelopeFits(ins.volEnvPointCount, ins.volEnvSustain, ins.volEnvLoopStart,
                          ins.volEnvLoopEnd) &&
             EnvelopeFits(ins.panEnvPointCount, ins.panEnvSustain, ins.panEnvLoopStart,
                          ins.panEnvLoopEnd);
        for (int k = 0; ok && k < count; ++k) {
            TAVMODSAMPLE& smp = ins.samples[k];
            smp.baseRate = in.U16();
            smp.transpose = in.I8();
            smp.volume = in.U8();
            smp.panning = in.U8();
            smp.length = in.U32();
            smp.loopstart = in.U32();
            smp.loopend = in.U32();
            smp.flags = in.U16();
            smp.dataOffset = in.U32();
            smp.handle = in.I16();
            ok = smp.handle >= -1 && smp.handle < TAVMOD_MAXSAMPLES;
            // A looping sample needs a non-empty loop inside the sample: with length 100,
            // loopstart 10 and loopend 100 pass, while loopend 101 or loopstart equal to loopend
            // fail.
            if ((smp.flags & TAVSMP_LOOP) && !(smp.loopstart < smp.loopend &&
                                                smp.loopend <= smp.length))
                ok = false;
        }
    }

    // One track number per channel per pattern, at index pattern * channelCount + channel.
    int64_t cells = int64_t(r.patternCount) * r.channelCount;
    ok = ok && in.Holds(cells * 2) && AllocPatterns() == 0;
    for (int64_t i = 0; ok && i < cells; ++i) {
        r.patterns[i] = in.U16();
        // Each number must name one of the record's tracks.
        ok = r.patterns[i] < r.trackCount;
    }
    for (int p = 0; ok && p < r.patternCount; ++p) r.patternRows[p] = in.U16();
    ok = ok && in.Holds(int64_t(r.trackCount) * 4) && AllocTracks() == 0;
    for (int t = 0; ok && t < r.trackCount; ++t) r.trackLength[t] = in.U32();
    for (int t = 0; ok && t < r.trackCount; ++t) {
        uint32_t length = r.trackLength[t];
        // A zero length is refused before any allocation, and Holds caps the allocation at what
        // the stream still has.
        ok = in.Holds(length) && length > 0;
        if (!ok) break;
        r.tracks[t] = static_cast<uint8_t*>(TAVMem::Alloc(int(length)));
        // The well-formed walk guarantees the track ends in its 0 byte.
        ok = r.tracks[t] && in.Bytes(r.tracks[t], length) &&
             TrackIsWellFormed(r.tracks[t], length);
    }

    // Stops at a size of 0 or once all TAVMOD_MAXSAMPLES slots are filled; with every slot filled
    // no end marker is read, matching the writer.
    for (; ok && filled < TAVMOD_MAXSAMPLES; ++filled) {
        int32_t size = in.I32();
        // A negative size, or one larger than what remains, ends the load as damaged.
        if (!in.Ok() || size < 0 || !in.Holds(size)) {
            ok = false;
            break;
        }
        if (size == 0) break;
        auto* bytes = static_cast<int8_t*>(TAVMem::Alloc(size));
        if (!bytes || !in.Bytes(bytes, size_t(size))) {
            TAVMem::Free(bytes);
            ok = false;
            break;
        }
        // The slot's earlier data is freed only once the new entry has been read whole.
        TAVMem::Free(sampleData[filled]);
        sampleData[filled] = bytes;
        sampleSize[filled] = size;
    }

    // Every sample with a slot must fit in it, guard bytes included.
    for (int i = 0; ok && i < r.instrumentCount; ++i) {
        const TAVMODINSTRUMENT& ins = r.instruments[i];
        for (int k = 0; ok && k < ins.sampleCount; ++k) {
            const TAVMODSAMPLE& smp = ins.samples[k];
            if (smp.handle < 0) continue;
            // For example a sample of length 1000 needs an entry of at least 1016 bytes in a slot
            // below filled.
            ok = smp.handle < filled &&
                 int64_t(smp.length) + TAVMOD_GUARDBYTES <= sampleSize[smp.handle];
        }
    }
    if (ok && in.Ok()) return 0;

    // Nothing of a damaged record stays: its slots are emptied here, so the samples must
    // not drop them again.
    for (int k = 0; k < filled; ++k) {
        TAVMem::Free(sampleData[k]);
        sampleData[k] = nullptr;
        sampleSize[k] = 0;
    }
    for (int i = 0; r.instruments && i < r.instrumentCount; ++i)
        for (int k = 0; r.instruments[i].samples && k < r.instruments[i].sampleCount; ++k)
            r.instruments[i].samples[k].handle = -1;
    // Releases the record's content after the handles were cleared.
    FreeContent();
    return -1;
}

// Builds the whole record in memory in the loader's order, then writes it with one Write; returns
// 0 only when Write reports every byte written. With sampleData or sampleSize null, only the end
// marker of the store is written.
int TAVModModule::SavePackedRecord(TAVStream* s, const int8_t* const* sampleData,
                                   const int32_t* sampleSize) const
{
    if (!s) return -1;
    const TAVMODRECORD& r = record;
    Bytes out;
    out.U32(PACKED_MAGIC1);
    out.U32(PACKED_MAGIC2);
    out.U8(r.channelCount);
    out.U8(r.initialSpeed);
    out.U8(r.initialTempo);
    out.U8(r.flags);
    out.U16(r.orderCount);
    out.U16(r.restartPos);
    out.U16(r.patternCount);
    out.U16(r.trackCount);
    out.U16(r.instrumentCount);
    out.Raw(r.positions, sizeof(r.positions));
    out.Raw(r.panning, sizeof(r.panning));
    for (int i = 0; i < r.instrumentCount; ++i) {
        const TAVMODINSTRUMENT& ins = r.instruments[i];
        // Written unsigned; the loader reads it back as i32 and refuses a negative count.
        out.U32(uint32_t(ins.sampleCount));
        out.Raw(ins.noteSampleMap, sizeof(ins.noteSampleMap));
        out.U8(ins.volEnvFlags);
        out.U8(ins.volEnvPointCount);
        out.U8(ins.volEnvSustain);
        out.U8(ins.volEnvLoopStart);
        out.Envelope(ins.volEnvelope);
        out.U8(ins.volEnvLoopEnd);
        out.U8(ins.panEnvFlags);
        out.U8(ins.panEnvPointCount);
        out.U8(ins.panEnvSustain);
        out.U8(ins.panEnvLoopStart);
        out.U8(ins.panEnvLoopEnd);
        out.U8(ins.autoVibWave);
        out.U8(ins.autoVibSweep);
        out.Envelope(ins.panEnvelope);
        out.U8(ins.autoVibDepth);
        out.U8(ins.autoVibRate);
        out.U16(ins.fadeOutSpeed);
        for (int k = 0; k < ins.sampleCount; ++k) {
            const TAVMODSAMPLE& smp = ins.samples[k];
            out.U16(smp.baseRate);
            out.U8(uint8_t(smp.transpose));
            out.U8(smp.volume);
            out.U8(smp.panning);
            out.U32(smp.length);
            out.U32(smp.loopstart);
            out.U32(smp.loopend);
            out.U16(smp.flags);
            out.U32(smp.dataOffset);
            // A handle of -1 goes out as 0xFFFF, which the loader's I16 reads back as -1.
            out.U16(uint16_t(smp.handle));
        }
    }
    int64_t cells = int64_t(r.patternCount) * r.channelCount;
    for (int64_t i = 0; i < cells; ++i) out.U16(r.patterns[i]);
    for (int p = 0; p < r.patternCount; ++p) out.U16(r.patternRows[p]);
    for (int t = 0; t < r.trackCount; ++t) out.U32(r.trackLength[t]);
    for (int t = 0; t < r.trackCount; ++t) out.Raw(r.tracks[t], r.trackLength[t]);

    // Store entries run up to the last filled slot; an empty slot before it (a dropped
    // sample no record entry names) becomes a silent entry so later slots keep their
    // numbers.
    int used = 0;
    // used becomes one past the last filled slot: with slots 0 and 2 filled and slot 1 empty it is
    // 3, and slot 1 goes out as TAVMOD_GUARDBYTES zero bytes.
    for (int k = 0; sampleData && sampleSize && k < TAVMOD_MAXSAMPLES; ++k)
        if (sampleData[k] && sampleSize[k] > 0) used = k + 1;
    static const int8_t silence[TAVMOD_GUARDBYTES] = {};
    for (int k = 0; k < used; ++k) {
        bool filled = sampleData[k] && sampleSize[k] > 0;
        int32_t size = filled ? sampleSize[k] : TAVMOD_GUARDBYTES;
        out.U32(uint32_t(size));
        out.Raw(filled ? sampleData[k] : silence, size_t(size));
    }
    // With every slot written the loader stops at TAVMOD_MAXSAMPLES, so no marker follows.
    if (used < TAVMOD_MAXSAMPLES) out.U32(0);

    int n = int(out.b.size());
    return s->Write(out.b.data(), 1, n) == n ? 0 : -1;
}
