// Shared by the module fuzz targets: a sample store that prepares samples the way the
// mixer does, and checks that a loaded module keeps the promises the player relies on
// (counts within the record's limits, every track readable row by row, every sample
// inside its store slot) and survives a trip through the packed module record.
#pragma once

#include <cstdint>
#include <vector>

#include "TAVMem.h"
#include "TAVModModule.h"
#include "TAVModSampleReader.h"
#include "TAVModSampleSink.h"
#include "TAVModTrack.h"
#include "TAVStreamReader.h"
#include "TAVByteStream.h"

namespace modfuzz {

struct Store final : TAVModSampleSink {
    int8_t* data[TAVMOD_MAXSAMPLES] = {};
    int32_t size[TAVMOD_MAXSAMPLES] = {};

    ~Store()
    {
        for (int8_t*& d : data) TAVMem::Free(d);
    }
    int StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart, uint32_t loopEnd,
                    uint32_t flags) override
    {
        int slot = 0;
        while (slot < TAVMOD_MAXSAMPLES && data[slot]) ++slot;
        if (slot == TAVMOD_MAXSAMPLES) return -1;
        TAVStreamReader in(s);
        // The framework has already cut the length to what the stream holds.
        int64_t held = in.Remaining() / ((flags & TAVSMP_16BIT) ? 2 : 1);
        if (int64_t(length) > held) __builtin_trap();
        data[slot] = static_cast<int8_t*>(TAVMem::Alloc(int(length) + TAVMOD_GUARDBYTES));
        if (!data[slot]) return -1;
        size[slot] = int32_t(length) + TAVMOD_GUARDBYTES;
        TAVModPrepareSample(in, length, loopStart, loopEnd, flags, data[slot]);
        return slot;
    }
    void DropSample(int handle) override
    {
        if (handle < 0 || handle >= TAVMOD_MAXSAMPLES) __builtin_trap();
        TAVMem::Free(data[handle]);
        data[handle] = nullptr;
        size[handle] = 0;
    }
};

inline void CheckRecord(const TAVMODRECORD& r, const int32_t* slotSize)
{
    if (r.channelCount < 1 || r.channelCount > TAVMOD_MAXCHANNELS) __builtin_trap();
    if (r.orderCount > TAVMOD_MAXPOSITIONS) __builtin_trap();
    TAVModTrack* reader = TAVModTrack::Create();
    for (int p = 0; p < r.patternCount; ++p)
        for (int c = 0; c < r.channelCount; ++c) {
            int t = r.patterns[p * r.channelCount + c];
            if (t >= r.trackCount) __builtin_trap();
            const uint8_t* track = r.tracks[t];
            for (int row = 0; row < r.patternRows[p]; ++row) {
                const uint8_t* group = TAVModTrack::LocateRow(track, row);
                if (!group) break;
                if (group < track || group >= track + r.trackLength[t]) __builtin_trap();
                reader->BeginRow(group);
                while (uint8_t op = reader->NextByte()) reader->Skip(op);
            }
        }
    reader->Release();
    for (int i = 0; i < r.instrumentCount; ++i) {
        const TAVMODINSTRUMENT& ins = r.instruments[i];
        if (ins.volEnvPointCount > TAVMOD_ENVPOINTS || ins.panEnvPointCount > TAVMOD_ENVPOINTS)
            __builtin_trap();
        for (int k = 0; k < ins.sampleCount; ++k) {
            const TAVMODSAMPLE& s = ins.samples[k];
            if ((s.flags & TAVSMP_LOOP) && !(s.loopstart < s.loopend && s.loopend <= s.length))
                __builtin_trap();
            if (s.handle < 0) continue;
            if (s.handle >= TAVMOD_MAXSAMPLES) __builtin_trap();
            if (int64_t(s.length) + TAVMOD_GUARDBYTES > slotSize[s.handle]) __builtin_trap();
        }
    }
}

// Packs the module with the store, reads it back and checks the copy writes the same
// bytes again.
inline void RoundTrip(TAVModModule* m, const int8_t* const* data, const int32_t* size)
{
    auto out = TAVOpenByteStream();
    if (m->SavePackedRecord(out.get(), data, size) != 0) __builtin_trap();
    out->Rewind();
    TAVModModule* back = TAVModModule::Create();
    Store store;
    if (back->LoadPackedRecord(out.get(), store.data, store.size) != 0) __builtin_trap();
    CheckRecord(back->record, store.size);
    auto again = TAVOpenByteStream();
    back->SavePackedRecord(again.get(), store.data, store.size);
    // A store with gaps is written with silent entries in them; otherwise the bytes match.
    bool gaps = false;
    for (int k = 0, seenEmpty = 0; k < TAVMOD_MAXSAMPLES; ++k) {
        if (!data[k]) seenEmpty = 1;
        else if (seenEmpty) gaps = true;
    }
    if (!gaps && again->Bytes() != out->Bytes()) __builtin_trap();
    back->FreeContent();
    back->Release();
}

}  // namespace modfuzz
