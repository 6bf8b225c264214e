// TAVModModule: one song in the format-independent module record, and the framework
// that fills it: it picks the first loader of its list that accepts a stream, runs it,
// keeps a log of what happened and hands every sample's data to the mixer.
//
// A module can also be read from, and written to, the packed module record: the
// converted module together with the mixer's prepared sample data, which loads without
// any format loader (TAVModPackedRecord.cpp).
#pragma once

#include "TAVIoObject.h"
#include "TAVModTypes.h"

class TAVModLoader;
class TAVModSampleSink;
class TAVModTrack;

class TAVModModule : public TAVIoObject {
public:
    // First and second word of a packed module record.
    static constexpr uint32_t PACKED_MAGIC1 = 0x19771030;
    static constexpr uint32_t PACKED_MAGIC2 = 0x19770916;

    // Null when memory runs out.
    static TAVModModule* Create();

    // Frees the module's content (dropping its samples from the mixer), releases its
    // loaders and its reference to the track object.
    void Free() override;
    void Releasei() override;
    // Writes nothing: 0.
    int SaveDataToStream(TAVStream* s) override;
    // The loader framework: 0, or -1 when no loader accepts the stream, a loader or the
    // track writer fails, or a sample cannot be stored. On failure the module is empty.
    int LoadDataFromStream(TAVStream* s) override;

    // Appends a loader to the list and takes over the caller's reference. The first
    // loader becomes the head; each later one goes directly behind the head.
    void AddLoader(TAVModLoader* loader);
    // The track writer shared with the player; the module keeps one reference to it.
    void SetTrack(TAVModTrack* t);
    // Where samples go while loading (not owned). Without a mixer the samples are
    // described in the record but their data is not read (handles stay -1).
    void SetMixer(TAVModSampleSink* m) { mixer = m; }

    // Frees the record's content, drops its samples from the mixer and zeroes it.
    void FreeContent();

    // --- Loader support ---
    // `instruments`: instrumentCount zeroed records. 0, or -1 without memory.
    int AllocInstruments();
    // The instrument's `samples`: `count` zeroed records with panning 128 and handle -1.
    int AllocSamples(TAVMODINSTRUMENT* ins, int count);
    // `patterns` (pattern p, channel c plays track p * channelCount + c) and
    // `patternRows` (64 rows each).
    int AllocPatterns();
    // `tracks` and `trackLength`: trackCount zeroed entries.
    int AllocTracks();
    // Takes the track writer's finished track as track `index`. -1 without memory or
    // for an index outside the record.
    int StoreTrack(int index);

    // --- Packed module record ---
    // Reads a packed module record into the module and the mixer's store (`sampleData`
    // and `sampleSize`, TAVMOD_MAXSAMPLES slots each, blocks allocated with TAVMem and
    // given to the store). 0, or -1 for a damaged record; the module is then empty and
    // the store holds nothing of it.
    int LoadPackedRecord(TAVStream* s, int8_t** sampleData, int32_t* sampleSize);
    // Writes the module and the store's prepared data as a packed module record.
    // 0, or -1 when the stream refuses the bytes.
    int SavePackedRecord(TAVStream* s, const int8_t* const* sampleData,
                         const int32_t* sampleSize) const;

    TAVMODRECORD record{};
    TAVStream* stream = nullptr;     // the source while loading
    TAVString log;                   // what the last load did, for inspection
    TAVModLoader* loaders = nullptr;  // head of the loader list (owned)
    TAVModTrack* track = nullptr;     // track writer (one reference)
    TAVModSampleSink* mixer = nullptr;
    uint16_t fineTune[16];  // MOD finetune 0..15 as the sample's baseRate
    TAVString songName;
    TAVString typeName;
    TAVString comment;

protected:
    TAVModModule();
    ~TAVModModule() override;

private:
    int LoadSamples();
    void ResetRecord();
};
