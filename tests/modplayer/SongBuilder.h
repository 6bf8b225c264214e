// Songs for the engine and mixer tests, made in memory: a module record whose pattern
// cells are given directly as packed-track opcodes, written through the track writer as
// the loaders write them, so that a test shows an engine rule without a file format in
// between. Also a mixer that records what the engine tells it.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "ModTables.h"
#include "TAVByteStream.h"
#include "TAVModMixer.h"
#include "TAVModModule.h"
#include "TAVModPlayer.h"
#include "TAVModTrack.h"
#include "TAVModTypes.h"
#include "TAVRef.h"

namespace modtest {

// An instrument with one sample. Volume envelope points are (tick, value 0..256).
struct InstrumentRecipe {
    uint8_t volume = 64;
    uint16_t baseRate = 8363;
    uint32_t length = 1000;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint16_t flags = TAVSMP_SIGNED;
    std::vector<TAVMODENVPOINT> volEnvelope;
    uint8_t volEnvFlags = 0;
    uint8_t volEnvSustain = 0;
    uint16_t fadeOutSpeed = 0;
};

class SongBuilder {
public:
    SongBuilder(int channels, int patterns = 1, int speed = 6, int tempo = 125,
                uint8_t flags = 0)
        : channels_(channels), patterns_(patterns), speed_(speed), tempo_(tempo), flags_(flags)
    {
        for (int p = 0; p < patterns; ++p) {
            orders_.push_back(p);
            rows_.push_back(64);
        }
    }

    SongBuilder& Orders(std::vector<int> orders)
    {
        orders_ = std::move(orders);
        return *this;
    }
    SongBuilder& Rows(int pattern, int rows)
    {
        rows_[size_t(pattern)] = rows;
        return *this;
    }
    // Appends opcode/argument pairs to the cell of channel c at `row` of `pattern`.
    SongBuilder& Cell(int pattern, int row, int c, std::vector<uint8_t> ops)
    {
        auto& cell = cells_[{pattern, row, c}];
        cell.insert(cell.end(), ops.begin(), ops.end());
        return *this;
    }
    SongBuilder& Instrument(InstrumentRecipe recipe)
    {
        instruments_.push_back(std::move(recipe));
        return *this;
    }

    // The module holding the song; samples go to `mixer` when one is given (each sample
    // a ramp of values, so tests can tell frames apart). Null when a step fails.
    TAVModModule* Build(TAVModMixer* mixer = nullptr)
    {
        TAVRef<TAVModModule> m(TAVModModule::Create());
        TAVRef<TAVModTrack> writer(TAVModTrack::Create());
        if (!m || !writer || writer->Init() != 0) return nullptr;
        m->SetTrack(writer.get());
        TAVMODRECORD& r = m->record;
        r.channelCount = uint8_t(channels_);
        r.initialSpeed = uint8_t(speed_);
        r.initialTempo = uint8_t(tempo_);
        r.flags = flags_;
        r.orderCount = uint16_t(orders_.size());
        for (size_t i = 0; i < orders_.size(); ++i) r.positions[i] = uint8_t(orders_[i]);
        r.patternCount = uint16_t(patterns_);
        r.trackCount = uint16_t(patterns_ * channels_);
        r.instrumentCount = uint16_t(instruments_.size());
        if (m->AllocPatterns() != 0 || m->AllocTracks() != 0 || m->AllocInstruments() != 0)
            return nullptr;
        for (int p = 0; p < patterns_; ++p) {
            r.patternRows[p] = uint16_t(rows_[size_t(p)]);
            for (int c = 0; c < channels_; ++c) {
                writer->Reset();
                for (int row = 0; row < rows_[size_t(p)]; ++row) {
                    auto it = cells_.find({p, row, c});
                    if (it != cells_.end())
                        for (uint8_t b : it->second) writer->Write(b);
                    writer->EndRow();
                }
                if (m->StoreTrack(p * channels_ + c) != 0) return nullptr;
            }
        }
        for (size_t i = 0; i < instruments_.size(); ++i)
            if (!AddInstrument(*m, r.instruments[i], instruments_[i], mixer)) return nullptr;
        writer->Cleanup();
        return m.release();
    }

private:
    bool AddInstrument(TAVModModule& m, TAVMODINSTRUMENT& ins, const InstrumentRecipe& recipe,
                       TAVModMixer* mixer)
    {
        if (m.AllocSamples(&ins, 1) != 0) return false;
        TAVMODSAMPLE& s = ins.samples[0];
        s.volume = recipe.volume;
        s.baseRate = recipe.baseRate;
        s.length = recipe.length;
        s.loopstart = recipe.loopStart;
        s.loopend = recipe.loopEnd;
        s.flags = recipe.flags;
        ins.volEnvFlags = recipe.volEnvFlags;
        ins.volEnvSustain = recipe.volEnvSustain;
        ins.volEnvPointCount = uint8_t(recipe.volEnvelope.size());
        for (size_t k = 0; k < recipe.volEnvelope.size(); ++k) ins.volEnvelope[k] = recipe.volEnvelope[k];
        ins.fadeOutSpeed = recipe.fadeOutSpeed;
        if (mixer) {
            s.handle = int16_t(StoreRamp(*mixer, recipe));
            if (s.handle < 0) return false;
        }
        return true;
    }

    // The sample's values count up from -100 and wrap, as signed 8-bit values.
    static int StoreRamp(TAVModMixer& mixer, const InstrumentRecipe& recipe)
    {
        std::vector<unsigned char> bytes(recipe.length);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(int(i) - 100);
        auto s = TAVOpenByteStream(std::move(bytes));
        return mixer.StoreSample(s.get(), recipe.length, recipe.loopStart, recipe.loopEnd,
                                 recipe.flags);
    }

    int channels_, patterns_, speed_, tempo_;
    uint8_t flags_;
    std::vector<int> orders_;
    std::vector<int> rows_;
    std::map<std::tuple<int, int, int>, std::vector<uint8_t>> cells_;
    std::vector<InstrumentRecipe> instruments_;
};

// A mixer that keeps the last values the engine gave each voice.
class RecordingMixer : public TAVModMixer {
public:
    struct Voice {
        int starts = 0;
        uint32_t start = 0;
        int vol = -1;
        int pan = -1;
        uint32_t rate = 0;
    };

    static RecordingMixer* Make() { return new RecordingMixer(); }

    void StartVoice(int voice, int, uint32_t start, uint32_t, uint32_t, uint32_t, int) override
    {
        ++seen[voice].starts;
        seen[voice].start = start;
    }
    void SetVoiceVolume(int voice, int vol) override { seen[voice].vol = vol; }
    void SetVoicePanning(int voice, int pan) override { seen[voice].pan = pan; }
    void SetVoiceRate(int voice, uint32_t rate) override { seen[voice].rate = rate; }

    Voice seen[MAX_VOICES];
};

// An engine with the built tables playing `module`, telling `mixer` what to play.
class Engine {
public:
    Engine(TAVModModule* module, TAVModMixer* mixer)
        : player_(TAVModPlayer::Create(TAVModBuildTables())), track_(TAVModTrack::Create())
    {
        player_->SetTrack(track_.get());
        player_->SetMixer(mixer);
        player_->Init(&module->record);
    }

    TAVModPlayer* operator->() const { return player_.get(); }
    TAVModPlayer& operator*() const { return *player_; }

    // Runs the ticks before the first row and the first row's tick 0.
    void Start()
    {
        while (player_->rowsStarted == 0) player_->AdvanceTick();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) player_->AdvanceTick();
    }

private:
    TAVRef<TAVModPlayer> player_;
    TAVRef<TAVModTrack> track_;
};

}  // namespace modtest
