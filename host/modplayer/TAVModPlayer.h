// TAVModPlayer: the playback engine. It walks a module record tick by tick: advances rows
// and order positions, reads the packed track code of each channel, runs the effects,
// envelopes and fade-out, and at the end of every tick tells the mixer, per channel,
// which sample to start and at what volume, panning and frequency. The mixer calls
// AdvanceTick once per tick.
//
// Its own data, as a TAVIoObject, is the table file of pitch tables (TAVModTables.h), read
// at construction from "\Windows\ModPlay.tab". Without tables the engine keeps every
// voice silent (and says why on stderr once).
#pragma once

#include <cstdint>

#include "ModEnvelope.h"
#include "TAVModTables.h"
#include "TAVIoObject.h"
#include "TAVModTypes.h"

class TAVModMixer;
class TAVModTrack;

struct TAVMODCHANNEL {
    TAVMODINSTRUMENT* instrument;
    TAVMODSAMPLE* sample;
    int32_t fadeVolume;  // 0..32768
    TAVMODENVSTATE volEnv;
    TAVMODENVSTATE panEnv;
    uint8_t keyHeld;
    uint8_t trigger;  // start the sample at this tick
    int16_t handle;
    uint32_t start;  // sample offset in frames
    int32_t pan;     // 0..255
    uint8_t panSlideMemory;
    int32_t finalVolume;
    int32_t finalPeriod;
    int32_t transpose;
    int32_t note;
    uint8_t periodSet;  // set by effects that compute this tick's output period
    uint8_t volumeSet;  // ... or output volume
    const uint8_t* row;  // the row group of this channel's track, null when none
    int32_t retrigCounter;
    uint16_t baseRate;
    int32_t currentVolume;  // 0..64
    int32_t currentPeriod;
    int32_t targetPeriod;
    int32_t slideMemory;
    int32_t portaSpeed;
    int32_t tremorCounter;
    uint8_t tremorMemory;
    uint8_t volSlideMemory;
    int32_t retrigInterval;
    int32_t retrigMode;
    int32_t glissando;
    // Bits 0-1 vibrato waveform, bit 3 keep the vibrato position on new notes, bits 4-5
    // tremolo waveform, bit 7 keep the tremolo position.
    uint8_t waveControl;
    int8_t vibratoPos;  // 256 steps per cycle, wrapping as a signed byte
    int32_t vibratoSpeed;
    int32_t autoVibDepth;  // vibrato depth
    int8_t tremoloPos;
    int32_t tremoloSpeed;
    int32_t tremoloDepth;
    uint32_t offsetMemory;
};

class TAVModPlayer : public TAVIoObject {
public:
    // An engine with the tables of "\Windows\ModPlay.tab"; null when memory runs out.
    static TAVModPlayer* Create();
    // An engine with the given tables, for programs that carry their own (the tools).
    static TAVModPlayer* Create(const TAVMODTABLES& tables);

    void Free() override;
    void Releasei() override;
    // The four tables, raw and little-endian: 0.
    int SaveDataToStream(TAVStream* s) override;
    // Reads the four tables: 0, or -1 (and no tables) when the data is short.
    int LoadDataFromStream(TAVStream* s) override;

    // Slots after those of TAVIoObject, in their fixed order.
    // Whether the order position has run past the order list.
    virtual int IsEnd();
    // Move to the next or previous order position, or to `pos`, at row 0 on the next tick.
    virtual void NextOrder();
    virtual void PrevOrder();
    virtual void SetPosition(int pos);
    // One engine tick.
    virtual void AdvanceTick();
    // Starts `module` from its beginning (the record stays owned by the caller).
    virtual void Init(TAVMODRECORD* module);
    virtual int GetPosition();
    virtual int GetNumPos();

    // The mixer that plays the voices. Without one the engine runs its song without
    // sound (to measure it).
    void SetMixer(TAVModMixer* m) { mixer = m; }
    // The track reader shared with the module; the engine keeps one reference.
    void SetTrack(TAVModTrack* t);
    bool HasTables() const { return tablesLoaded; }
    const TAVMODTABLES& Tables() const { return tables; }

    TAVMODTABLES tables{};
    int32_t speed = 0;
    int32_t bpm = 125;
    int32_t rowPos = 0;
    int32_t orderPos = 0;
    int32_t tickCount = 0;
    int32_t breakRow = 0;
    // Pending order step: the next position is orderPos + jumpPending - 2; 0 = none.
    int32_t jumpPending = 0;
    int32_t patternDelay = 0;
    int32_t patternDelayLeft = 0;
    int32_t rowsInPattern = 0;
    int32_t loopRow = 0;
    int32_t loopCounter = 0;
    int32_t globalVolume = 64;
    int32_t masterVolume = 100;
    int32_t wrap = 0;           // 1: leaving the order list goes on at restartPos
    int32_t panAllowed = 1;     // panning effects are honoured
    int32_t extendedSpeed = 1;  // speed values of 32 and more set the tempo
    int32_t paused = 0;
    int32_t startDelay = 2;     // ticks to wait before playing
    int32_t currentChannel = 0;
    TAVMODCHANNEL channel[TAVMOD_MAXCHANNELS];
    // Where the row now playing was read from, and how many rows have started since
    // Init: for displays and for measuring a song (effects may already have moved
    // orderPos and rowPos on towards the next row).
    int32_t playingOrder = 0;
    int32_t playingRow = 0;
    uint32_t rowsStarted = 0;

protected:
    TAVModPlayer();
    ~TAVModPlayer() override;

private:
    struct EffectContext;

    // Entries of the order list in use (never more than the list holds).
    int OrderCount() const;
    bool EnterOrder();
    // Reads the row group of each channel at the row that starts now.
    void StartRow();
    void StartChannelRow(TAVMODCHANNEL& ch, int c);
    void SetInstrument(TAVMODCHANNEL& ch, int c, int index);
    // The per-tick effects of one channel's row.
    void RunEffects(TAVMODCHANNEL& ch, int c);
    // Tells the mixer what channel c plays this tick.
    void UpdateVoice(TAVMODCHANNEL& ch, int c);
    int Period(int note, uint16_t fine) const;

    // Where each channel's last row was found, so that the next row of the same track
    // continues from there instead of walking the track from its start.
    struct RowCursor {
        const uint8_t* track;
        const uint8_t* group;
        int32_t row;
        int32_t repeatLeft;  // further rows the group serves after `row`
    };
    const uint8_t* LocateRow(int c, const uint8_t* track, int row);

    TAVMODRECORD* module = nullptr;
    TAVModMixer* mixer = nullptr;
    TAVModTrack* track = nullptr;
    bool tablesLoaded = false;
    // Memory of the global volume slide.
    uint8_t globalSlideMemory = 0;
    RowCursor cursors[TAVMOD_MAXCHANNELS] = {};
};
