// Loading a module in the tests: a module with the three loaders and a track object, and
// a sample store that keeps each stored sample's prepared bytes the way the mixer does.
#pragma once

#include <string>
#include <vector>

#include "ModuleWriters.h"
#include "TAVModLoaders.h"
#include "TAVModModule.h"
#include "TAVModSampleReader.h"
#include "TAVModSampleSink.h"
#include "TAVModTrack.h"
#include "TAVRef.h"
#include "TAVStreamReader.h"
#include "TAVByteStream.h"
#include "platform/Utf.h"

namespace modtest {

class TestStore : public TAVModSampleSink {
public:
    int8_t* data[TAVMOD_MAXSAMPLES] = {};
    int32_t size[TAVMOD_MAXSAMPLES] = {};
    int drops = 0;

    ~TestStore()
    {
        for (int8_t* d : data) TAVMem::Free(d);
    }
    int StoreSample(TAVStream* s, uint32_t length, uint32_t loopStart, uint32_t loopEnd,
                    uint32_t flags) override
    {
        int slot = 0;
        while (slot < TAVMOD_MAXSAMPLES && data[slot]) ++slot;
        if (slot == TAVMOD_MAXSAMPLES) return -1;
        TAVStreamReader in(s);
        data[slot] = static_cast<int8_t*>(TAVMem::Alloc(int(length) + TAVMOD_GUARDBYTES));
        size[slot] = int32_t(length) + TAVMOD_GUARDBYTES;
        TAVModPrepareSample(in, length, loopStart, loopEnd, flags, data[slot]);
        return slot;
    }
    void DropSample(int handle) override
    {
        if (handle < 0 || handle >= TAVMOD_MAXSAMPLES || !data[handle]) return;
        ++drops;
        TAVMem::Free(data[handle]);
        data[handle] = nullptr;
        size[handle] = 0;
    }
    int Used() const
    {
        int n = 0;
        for (int8_t* d : data) n += d != nullptr;
        return n;
    }
    std::vector<int8_t> Slot(int k) const
    {
        if (k < 0 || k >= TAVMOD_MAXSAMPLES || !data[k]) return {};
        return std::vector<int8_t>(data[k], data[k] + size[k]);
    }
};

// A module ready to load, with its loaders, track object and (optionally) a store.
struct Loaded {
    TAVRef<TAVModModule> module{TAVModModule::Create()};
    TestStore store;
    int result = -1;

    explicit Loaded(bool withStore = true)
    {
        TAVModAddLoaders(module.get());
        TAVRef<TAVModTrack> track(TAVModTrack::Create());
        module->SetTrack(track.get());
        if (withStore) module->SetMixer(&store);
    }
    ~Loaded() { module->FreeContent(); }

    int Load(const Bytes& bytes)
    {
        auto s = TAVOpenByteStream(bytes);
        result = module->LoadDataFromStream(s.get());
        return result;
    }
    TAVMODRECORD& R() { return module->record; }
    std::string Log() const { return tavplat::ToUtf8(module->log.c_str()); }

    // The body bytes of a track's row (opcode, argument pairs); {0xFF} when absent.
    std::vector<uint8_t> Row(int pattern, int channel, int row)
    {
        const TAVMODRECORD& r = module->record;
        if (pattern >= r.patternCount || channel >= r.channelCount) return {0xFF};
        int t = r.patterns[pattern * r.channelCount + channel];
        const uint8_t* group = TAVModTrack::LocateRow(r.tracks[t], row);
        if (!group) return {0xFF};
        return std::vector<uint8_t>(group + 1, group + (*group & 31));
    }
};

}  // namespace modtest
