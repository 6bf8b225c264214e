/*
 * Loads a song into the module record. LoadDataFromStream rewinds the stream for each loader's
 * Test and runs the first loader that accepts it, with both the loader and the track writer set up
 * before and cleaned up after. LoadSamples then clamps every sample to the file and passes its
 * data to the mixer sink. Loaders build the record with the Alloc helpers and StoreTrack, which
 * adopts the track writer's finished bytes. FreeContent undoes all of this, including the mixer's
 * sample slots, and any failed load leaves the record empty.
 */
#include "TAVModModule.h"

#include <new>

#include "TAVMem.h"
#include "TAVModLoader.h"
#include "TAVModSampleSink.h"
#include "TAVModTrack.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {
// MOD finetune 0..7 and -8..-1 as the rate of middle C.
constexpr uint16_t FINETUNE_RATES[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
                                         7895, 7941, 7985, 8046, 8107, 8169, 8232, 8280};

TAVString Number(int64_t v)
{
    return TAVString(int(v), 0);
}

// Zeroed TAVMem block for `count` items; a count of 0 needs no block and succeeds.
template <typename T>
bool AllocZeroed(T*& p, int64_t count)
{
    p = nullptr;
    if (count <= 0) return true;
    p = static_cast<T*>(TAVMem::Alloc(int(count * int64_t(sizeof(T)))));
    if (!p) return false;
    TAVMem::Zero(p, int(count * int64_t(sizeof(T))));
    return true;
}
}  // namespace

TAVModModule* TAVModModule::Create()
{
    return new (std::nothrow) TAVModModule();
}

TAVModModule::TAVModModule()
{
    // Index i is MOD finetune i, with 8..15 standing for -8..-1: finetune 8 gives 7895.
    for (int i = 0; i < 16; ++i) fineTune[i] = FINETUNE_RATES[i];
    ResetRecord();
}

TAVModModule::~TAVModModule()
{
    Free();
}

void TAVModModule::Free()
{
    // Content goes first, while `mixer` is still set, so the samples are dropped from the store.
    FreeContent();
    while (loaders) {
        // The next link is saved before Release, which may delete the loader.
        TAVModLoader* next = loaders->next;
        loaders->Release();
        loaders = next;
    }
    if (track) track->Release();
    track = nullptr;
    mixer = nullptr;
}

void TAVModModule::Releasei()
{
    delete this;
}

int TAVModModule::SaveDataToStream(TAVStream*)
{
    return 0;
}

void TAVModModule::AddLoader(TAVModLoader* loader)
{
    if (!loader) return;
    loader->module = this;
    if (!loaders) {
        loader->next = nullptr;
        loaders = loader;
        return;
    }
    // Adding A, then B, then C yields the order A, C, B.
    loader->next = loaders->next;
    loaders->next = loader;
}

void TAVModModule::SetTrack(TAVModTrack* t)
{
    // Taking the new reference before dropping the old one keeps the object alive when the same
    // track is set again.
    if (t) ++t->refCount;
    if (track) track->Release();
    track = t;
}

void TAVModModule::ResetRecord()
{
    // Zeroing leaves every count at 0 and every pointer null, so FreeContent can run again on an
    // emptied record.
    TAVMem::Zero(&record, int(sizeof(record)));
    // Channels alternate left, right, right, left, as on the machines MOD files came from.
    for (int c = 0; c < TAVMOD_MAXCHANNELS; ++c) record.panning[c] = ((c + 1) & 2) ? 255 : 0;
}

void TAVModModule::FreeContent()
{
    if (record.instruments) {
        for (int i = 0; i < record.instrumentCount; ++i) {
            TAVMODINSTRUMENT& ins = record.instruments[i];
            for (int k = 0; ins.samples && k < ins.sampleCount; ++k)
                if (mixer && ins.samples[k].handle >= 0) mixer->DropSample(ins.samples[k].handle);
            TAVMem::Free(ins.samples);
        }
        TAVMem::Free(record.instruments);
    }
    if (record.tracks)
        for (int t = 0; t < record.trackCount; ++t) TAVMem::Free(record.tracks[t]);
    TAVMem::Free(record.tracks);
    TAVMem::Free(record.trackLength);
    TAVMem::Free(record.patterns);
    TAVMem::Free(record.patternRows);
    ResetRecord();
}

int TAVModModule::AllocInstruments()
{
    return AllocZeroed(record.instruments, record.instrumentCount) ? 0 : -1;
}

int TAVModModule::AllocSamples(TAVMODINSTRUMENT* ins, int count)
{
    if (!ins || count < 0) return -1;
    // sampleCount stays 0 until the new block is ready, so a failed allocation leaves an empty,
    // consistent instrument.
    TAVMem::Free(ins->samples);
    ins->sampleCount = 0;
    if (!AllocZeroed(ins->samples, count)) return -1;
    for (int k = 0; k < count; ++k) {
        ins->samples[k].panning = 128;
        ins->samples[k].handle = -1;
    }
    ins->sampleCount = count;
    return 0;
}

int TAVModModule::AllocPatterns()
{
    // The product is taken in 64 bits so large counts cannot overflow.
    int64_t cells = int64_t(record.patternCount) * record.channelCount;
    if (!AllocZeroed(record.patterns, cells) ||
        !AllocZeroed(record.patternRows, record.patternCount))
        return -1;
    // By default every cell plays its own track: with 4 channels, pattern 2, channel 1 plays track
    // 9.
    for (int64_t i = 0; i < cells; ++i) record.patterns[i] = uint16_t(i);
    for (int p = 0; p < record.patternCount; ++p) record.patternRows[p] = 64;
    return 0;
}

int TAVModModule::AllocTracks()
{
    if (!AllocZeroed(record.tracks, record.trackCount) ||
        !AllocZeroed(record.trackLength, record.trackCount))
        return -1;
    return 0;
}

int TAVModModule::StoreTrack(int index)
{
    if (!track || !record.tracks || index < 0 || index >= record.trackCount) return -1;
    uint32_t length = 0;
    // The record takes ownership of the returned bytes; any track already stored at this index is
    // freed first.
    uint8_t* bytes = track->RepeatRow(&length);
    if (!bytes) return -1;
    TAVMem::Free(record.tracks[index]);
    record.tracks[index] = bytes;
    record.trackLength[index] = length;
    return 0;
}

int TAVModModule::LoadDataFromStream(TAVStream* s)
{
    // The old song and log are cleared before anything else, so even an early failure leaves an
    // empty module.
    FreeContent();
    log = u"";
    if (!s) return -1;
    stream = s;

    TAVModLoader* loader = loaders;
    for (; loader; loader = loader->next) {
        // Each Test reads from the stream, so every loader starts at the beginning.
        s->Seek(0, TAVStream::SEEK_FROM_START);
        if (loader->Test(s)) break;
    }
    if (!loader) {
        log += u"No Loader Found!";
        stream = nullptr;
        return -1;
    }
    log += u"Loader Found!\n";
    // The track writer must be ready before the loader writes tracks.
    if (!track || track->Init() != 0) {
        log += u"Track Init Failed!\n";
        stream = nullptr;
        return -1;
    }
    log += u"Track Init Success!\n";

    int result = -1;
    loader->module = this;
    if (loader->Init() == 0) {
        log += u"Loader Execute Success!\n";
        // Rewound again because Test moved the position.
        s->Seek(0, TAVStream::SEEK_FROM_START);
        result = loader->Load(s);
        log += loader->displayName;
    } else {
        // A loader that cannot even start leaves no song: a failed load, not an empty
        // success.
        log += u"Loader Execute Failed!\n";
    }
    // Both are cleaned up whether Load succeeded or not.
    loader->Cleanup();
    track->Cleanup();

    // Only -1 counts as a failed load; samples are read only after a successful one, and a failure
    // there also empties the record, including the slots already stored.
    if (result == -1 || LoadSamples() != 0) {
        FreeContent();
        stream = nullptr;
        return -1;
    }
    stream = nullptr;
    return 0;
}

int TAVModModule::LoadSamples()
{
    TAVStreamReader ends(stream);
    // When the reader cannot report its position the size counts as 0, and every sample is cut to
    // length 0.
    const int64_t fileSize = ends.Ok() ? ends.Tell() + ends.Remaining() : 0;
    int stored = 0;
    for (int i = 0; i < record.instrumentCount; ++i) {
        TAVMODINSTRUMENT& ins = record.instruments[i];
        log += u"LDI:";
        log += Number(i);
        log += u"//NOS:";
        log += Number(ins.sampleCount);
        for (int k = 0; k < ins.sampleCount; ++k) {
            TAVMODSAMPLE& smp = ins.samples[k];
            // A sample whose data runs past the end of the file keeps what is there.
            int64_t at = smp.dataOffset ? int64_t(smp.dataOffset) : stream->Tell();
            int64_t held = at < fileSize ? fileSize - at : 0;
            // Bytes become values for 16-bit data: 1000 bytes left hold 500 values.
            if (smp.flags & TAVSMP_16BIT) held /= 2;
            if (smp.length > held) smp.length = uint32_t(held);
            if (smp.loopend > smp.length) smp.loopend = smp.length;
            // An empty or inverted loop is switched off.
            if (smp.loopstart >= smp.loopend) smp.flags &= ~(TAVSMP_LOOP | TAVSMP_PINGPONG);

            log += u"//LEN:";
            log += Number(smp.length);
            // An empty sample takes no slot and keeps handle -1.
            if (smp.length == 0) continue;
            log += u"//SEK:";
            log += Number(smp.dataOffset);
            if (smp.dataOffset) stream->Seek(int(smp.dataOffset), TAVStream::SEEK_FROM_START);
            // The mixer's store has TAVMOD_MAXSAMPLES slots; a module needing more cannot
            // be played, with or without a mixer attached.
            if (stored == TAVMOD_MAXSAMPLES) return -1;
            ++stored;
            if (!mixer) {
                // Nothing takes the data: step over it, as reading it would.
                int64_t bytes = int64_t(smp.length) * ((smp.flags & TAVSMP_16BIT) ? 2 : 1);
                stream->Seek(int(at + bytes), TAVStream::SEEK_FROM_START);
                continue;
            }
            // StoreSample reads the data, which leaves the stream where the next sample with
            // offset 0 expects it.
            int handle = mixer->StoreSample(stream, smp.length, smp.loopstart, smp.loopend,
                                            smp.flags);
            // A refused sample fails the load.
            if (handle < 0) return -1;
            smp.handle = int16_t(handle);
        }
        log += u"\n";
    }
    return 0;
}
