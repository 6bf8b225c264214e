/*
 * Plays a module record tick by tick: AdvanceTick counts ticks up to speed, then moves rowPos and
 * orderPos through jumpPending, breakRow and the pattern delay, after which StartRow finds each
 * channel's row group and reads its note and instrument codes. RunEffects then runs for every
 * channel on every tick, and UpdateVoice hands the result to the mixer. Nothing plays before Init
 * has been given a record and the pitch tables are loaded, either from the table file or from the
 * caller. A track reader must be set with SetTrack before any row with track data starts, since
 * StartChannelRow reads through it.
 */
#include "TAVModPlayer.h"

#include <algorithm>
#include <new>

#include "ModPeriods.h"
#include "TAVDebug.h"
#include "TAVModMixer.h"
#include "TAVModTrack.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

namespace {

const wchar TABLE_FILE[] = u"\\Windows\\ModPlay.tab";

// Rows of a pattern number from the order list; a number the record has no pattern for
// plays as an empty pattern of 64 rows.
int PatternRows(const TAVMODRECORD& m, int pattern)
{
    // A missing patternRows table also gives 64 rows.
    return pattern < m.patternCount && m.patternRows ? m.patternRows[pattern] : 64;
}

}  // namespace

TAVModPlayer::TAVModPlayer()
{
    std::fill(std::begin(channel), std::end(channel), TAVMODCHANNEL{});
}

TAVModPlayer::~TAVModPlayer()
{
    Free();
}

TAVModPlayer* TAVModPlayer::Create()
{
    TAVModPlayer* p = new (std::nothrow) TAVModPlayer();
    if (!p) return nullptr;
    // A failed load still returns an engine; it stays silent because AdvanceTick returns at once
    // while tablesLoaded is false.
    if (p->LoadFromFile(TAVString(TABLE_FILE)) != 0 || !p->tablesLoaded)
        TAVDebug::DPF(u"Music plays silent: no pitch tables in %s", TABLE_FILE);
    return p;
}

TAVModPlayer* TAVModPlayer::Create(const TAVMODTABLES& t)
{
    TAVModPlayer* p = new (std::nothrow) TAVModPlayer();
    if (!p) return nullptr;
    p->tables = t;
    p->tablesLoaded = true;
    return p;
}

void TAVModPlayer::Free()
{
    // The track reader is reference-counted and released; the module belongs to the caller and is
    // only forgotten.
    if (track) track->Release();
    track = nullptr;
    module = nullptr;
}

void TAVModPlayer::Releasei()
{
    delete this;
}

void TAVModPlayer::SetTrack(TAVModTrack* t)
{
    // The new reference is taken before the old one is released, so setting the same track again
    // never drops its count to zero in between.
    if (t) ++t->refCount;
    if (track) track->Release();
    track = t;
}

int TAVModPlayer::SaveDataToStream(TAVStream* s)
{
    if (!s) return -1;
    // Each value goes out low byte first; Write results are not checked, so the method returns 0
    // whenever s is given.
    auto put16 = [&](const uint16_t* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint8_t b[2] = {uint8_t(v[i]), uint8_t(v[i] >> 8)};
            s->Write(b, 1, 2);
        }
    };
    put16(tables.periodTable, 12);
    s->Write(tables.sineTable, 1, 32);
    put16(tables.linearTable, 768);
    put16(tables.logTable, 104);
    return 0;
}

int TAVModPlayer::LoadDataFromStream(TAVStream* s)
{
    // Cleared first so a failed read leaves the engine silent; the values go into t and are copied
    // over only after a read that succeeded, so tables never hold a mix of old and new.
    tablesLoaded = false;
    TAVStreamReader in(s);
    TAVMODTABLES t{};
    for (uint16_t& v : t.periodTable) v = in.U16();
    in.Bytes(t.sineTable, sizeof t.sineTable);
    for (uint16_t& v : t.linearTable) v = in.U16();
    for (uint16_t& v : t.logTable) v = in.U16();
    if (!in.Ok()) return -1;
    tables = t;
    tablesLoaded = true;
    return 0;
}

int TAVModPlayer::IsEnd()
{
    return module && orderPos >= OrderCount();
}

void TAVModPlayer::NextOrder()
{
    // 3 steps to orderPos + 1 at the next row change; tickCount = speed makes the very next tick
    // that row change.
    jumpPending = 3;
    breakRow = 0;
    tickCount = speed;
    paused = 0;
}

void TAVModPlayer::PrevOrder()
{
    // 1 steps to orderPos - 1; EnterOrder turns -1 into the last entry.
    jumpPending = 1;
    breakRow = 0;
    tickCount = speed;
    paused = 0;
}

void TAVModPlayer::SetPosition(int pos)
{
    // Capped at OrderCount, which counts as the end; 2 then enters that position unchanged.
    orderPos = std::min(pos, OrderCount());
    jumpPending = 2;
    breakRow = 0;
    tickCount = speed;
    paused = 0;
}

int TAVModPlayer::GetPosition()
{
    return orderPos;
}

int TAVModPlayer::GetNumPos()
{
    return OrderCount();
}

void TAVModPlayer::Init(TAVMODRECORD* m)
{
    module = m;
    // jumpPending 2 makes the first row change enter position 0 at row 0, and startDelay keeps the
    // first two ticks silent.
    loopRow = loopCounter = orderPos = rowPos = breakRow = 0;
    speed = m ? m->initialSpeed : 0;
    tickCount = speed;
    bpm = m ? m->initialTempo : 125;
    patternDelay = patternDelayLeft = 0;
    rowsInPattern = 0;
    paused = 0;
    jumpPending = 2;
    startDelay = 2;
    globalVolume = 64;
    globalSlideMemory = 0;
    playingOrder = playingRow = 0;
    rowsStarted = 0;
    // Only the record's channels are reset; every cursor is cleared so no row is looked up in a
    // previous record's track.
    int channels = m ? std::min<int>(m->channelCount, TAVMOD_MAXCHANNELS) : 0;
    for (int c = 0; c < channels; ++c) channel[c] = TAVMODCHANNEL{};
    std::fill(std::begin(cursors), std::end(cursors), RowCursor{});
}

int TAVModPlayer::Period(int note, uint16_t fine) const
{
    // Needs a module, since its flags pick the period scheme.
    return tavmodpitch::NotePeriod(tables, module->flags, note, fine);
}

// Moves the order position past its ends as a song does: past the last entry the song
// is over (or goes on at restartPos when `wrap` is on), before the first it goes to the
// last. False when the song is over.
bool TAVModPlayer::EnterOrder()
{
    // For example with 10 entries, wrap on and restartPos 3, orderPos 10 becomes 3; restartPos
    // itself is not checked, so a value of 10 or more makes the final test fail. With no entries,
    // count - 1 is -1 and the result is false.
    int count = OrderCount();
    if (orderPos >= count) {
        if (!wrap) return false;
        orderPos = module->restartPos;
    }
    if (orderPos < 0) orderPos = count - 1;
    return orderPos >= 0 && orderPos < count;
}

int TAVModPlayer::OrderCount() const
{
    return module ? std::min<int>(module->orderCount, TAVMOD_MAXPOSITIONS) : 0;
}

void TAVModPlayer::AdvanceTick()
{
    if (!module || !tablesLoaded) return;
    if (startDelay > 0) {
        --startDelay;
        return;
    }
    // A pause stops effects and voice updates too.
    if (paused) return;
    // A position jump past the order list is pending until its row ends: the row plays
    // out before the song ends.
    if (IsEnd() && jumpPending == 0) {
        // The song loops from position 0 after two silent ticks.
        SetPosition(0);
        // SetPosition set jumpPending to 2, so after the two ticks position 0 starts at row 0.
        startDelay = 2;
        return;
    }
    // With speed 6 a row lasts six ticks, tickCount running 0 to 5; with speed 0 every tick starts
    // a row.
    if (++tickCount >= speed) {
        tickCount = 0;
        if (patternDelay != 0) {
            patternDelayLeft = patternDelay;
            patternDelay = 0;
        }
        ++rowPos;
        // With patternDelay 2: left becomes 2, rowPos moves on and back since left drops to 1, and
        // StartRow is skipped; on the next row change left drops to 0, rowPos stays moved and the
        // new row starts, so the row lasts two row times while its effects keep running.
        if (patternDelayLeft != 0 && --patternDelayLeft > 0) --rowPos;
        // Past the pattern's last row the next order position begins. Tested with >= so
        // that a loop back to a row the pattern does not have cannot run on for ever.
        if (jumpPending == 0 && rowPos >= rowsInPattern) jumpPending = 3;
        if (jumpPending != 0) {
            rowPos = breakRow;
            breakRow = 0;
            // The jump lands at breakRow, which is cleared so it applies only once.
            orderPos += jumpPending - 2;
            jumpPending = 0;
            // When the song is over no effects or voices run this tick; IsEnd then holds and the
            // next tick restarts at position 0.
            if (!EnterOrder()) return;
            // A break to a row the new pattern does not have goes on to the next position.
            if (rowPos >= PatternRows(*module, module->positions[orderPos])) {
                rowPos = 0;
                ++orderPos;
                if (!EnterOrder()) return;
            }
        }
        // A running delay starts no row, so channels keep their state.
        if (patternDelayLeft == 0) StartRow();
    }
    int channels = std::min<int>(module->channelCount, TAVMOD_MAXCHANNELS);
    for (int c = 0; c < channels; ++c) {
        currentChannel = c;
        RunEffects(channel[c], c);
    }
    // Effects have already run, so the song's timing is the same with or without a mixer.
    if (!mixer) return;
    for (int c = 0; c < channels; ++c)
        if (channel[c].instrument && channel[c].sample) UpdateVoice(channel[c], c);
}

void TAVModPlayer::StartRow()
{
    int pattern = module->positions[orderPos];
    // rowsInPattern is kept for the end-of-pattern test in AdvanceTick.
    rowsInPattern = PatternRows(*module, pattern);
    playingOrder = orderPos;
    playingRow = rowPos;
    ++rowsStarted;
    int channels = std::min<int>(module->channelCount, TAVMOD_MAXCHANNELS);
    for (int c = 0; c < channels; ++c) {
        TAVMODCHANNEL& ch = channel[c];
        // A channel with no pattern or track data for this row starts it with no row group.
        ch.row = nullptr;
        if (pattern < module->patternCount && module->patterns && module->tracks) {
            int t = module->patterns[pattern * module->channelCount + c];
            if (t < module->trackCount && module->tracks[t])
                ch.row = LocateRow(c, module->tracks[t], rowPos);
        }
        if (ch.row) StartChannelRow(ch, c);
    }
}

const uint8_t* TAVModPlayer::LocateRow(int c, const uint8_t* track, int row)
{
    RowCursor& k = cursors[c];
    // The fast path needs the same track, a live cursor group and exactly the next row. The top 3
    // bits of a group header are further rows the group serves: a header of 0x43 is 3 bytes long
    // and serves its row and the two after it.
    if (k.track == track && k.group && row == k.row + 1) {
        k.row = row;
        if (k.repeatLeft > 0) {
            --k.repeatLeft;
            return k.group;
        }
        const uint8_t* next = k.group + (*k.group & 31);
        // At the track's 0 byte the cursor ends, returning null; the next call then takes the
        // lookup below.
        k.group = *next ? next : nullptr;
        k.repeatLeft = *next >> 5;
        return k.group;
    }
    // Rows reached any other way are looked up from the track's start. Row 0 starts a
    // cursor (the first group begins there); a row found inside a group does not, since
    // its place in the group is not known.
    const uint8_t* group = TAVModTrack::LocateRow(track, row);
    k = RowCursor{track, row == 0 ? group : nullptr, row, group ? *group >> 5 : 0};
    return group;
}

void TAVModPlayer::StartChannelRow(TAVMODCHANNEL& ch, int c)
{
    // Codes other than a note or instrument are skipped here, and a code of 0 ends the row.
    track->BeginRow(ch.row);
    for (uint8_t op = track->NextByte(); op != 0; op = track->NextByte()) {
        if (op != TAVTRK_NOTE && op != TAVTRK_INSTRUMENT) {
            track->Skip(op);
            continue;
        }
        uint8_t arg = track->NextByte();
        if (op == TAVTRK_INSTRUMENT) {
            SetInstrument(ch, c, arg);
        } else if (arg == TAVTRK_KEYOFF) {
            ch.keyHeld = 0;
            // With bit 0 of the instrument's volEnvFlags set, the volume stays and the envelope
            // release and fade-out in UpdateVoice take over; otherwise the note is cut at once.
            if (!ch.instrument || !(ch.instrument->volEnvFlags & 1)) ch.currentVolume = 0;
        } else {
            ch.note = arg;
            // The period comes from the note plus the sample's transpose, with baseRate as the
            // fine value; trigger makes UpdateVoice start the sample from frame 0 on this tick.
            ch.currentPeriod = ch.targetPeriod = Period(arg + ch.transpose, ch.baseRate);
            ch.trigger = 1;
            ch.start = 0;
            if (!(ch.waveControl & 0x80)) ch.tremoloPos = 0;
            if (!(ch.waveControl & 0x08)) ch.vibratoPos = 0;
        }
    }
}

void TAVModPlayer::SetInstrument(TAVMODCHANNEL& ch, int c, int index)
{
    // An index the record has no instrument for leaves the channel unchanged.
    if (index >= module->instrumentCount || !module->instruments) return;
    ch.instrument = &module->instruments[index];
    // The note map covers 96 notes; higher notes use its last entry.
    int s = ch.instrument->noteSampleMap[std::clamp(ch.note, 0, TAVMOD_NOTES - 1)];
    // If the mapped sample is missing, the new instrument stays but the previous sample keeps
    // playing.
    if (s >= ch.instrument->sampleCount || !ch.instrument->samples) return;
    TAVMODSAMPLE& smp = ch.instrument->samples[s];
    ch.sample = &smp;
    ch.pan = (smp.flags & TAVSMP_OWNPAN) ? smp.panning : module->panning[c];
    ch.transpose = smp.transpose;
    ch.handle = smp.handle;
    ch.currentVolume = ch.finalVolume = std::min<int>(smp.volume, 64);
    ch.baseRate = smp.baseRate;
    ch.retrigCounter = ch.tremorCounter = 0;
    // Uses the channel's current note, so when a note code follows the instrument code in the row,
    // the note sets the period again.
    ch.currentPeriod = ch.targetPeriod = Period(ch.note + ch.transpose, ch.baseRate);
}

void TAVModPlayer::UpdateVoice(TAVMODCHANNEL& ch, int c)
{
    ch.finalPeriod = std::clamp(ch.finalPeriod, tavmodpitch::MIN_PERIOD, tavmodpitch::MAX_PERIOD);
    const TAVMODINSTRUMENT& ins = *ch.instrument;
    const TAVMODSAMPLE& smp = *ch.sample;
    // A new note restarts the voice, holds the key, sets the fade to full and starts both
    // envelopes from their beginnings.
    if (ch.trigger) {
        mixer->StartVoice(c, ch.handle, ch.start, smp.length, smp.loopstart, smp.loopend,
                          smp.flags);
        ch.trigger = 0;
        ch.keyHeld = 1;
        ch.fadeVolume = 32768;
        ch.volEnv = tavmodenv::Start(ins.volEnvFlags, ins.volEnvPointCount, ins.volEnvSustain,
                                     ins.volEnvLoopStart, ins.volEnvLoopEnd, ins.volEnvelope);
        ch.panEnv = tavmodenv::Start(ins.panEnvFlags, ins.panEnvPointCount, ins.panEnvSustain,
                                     ins.panEnvLoopStart, ins.panEnvLoopEnd, ins.panEnvelope);
    }
    int envVol = tavmodenv::Step(ch.volEnv, ch.keyHeld != 0, 256);
    int envPan = tavmodenv::Step(ch.panEnv, ch.keyHeld != 0, 128);

    // With full values the result is 64: finalVolume 64 times fadeVolume 32768 times envVol 256,
    // shifted right by 14, is 32768, and 32768 * 64 * 100 / 3276800 is 64.
    int64_t vol = (int64_t(ch.finalVolume) * ch.fadeVolume * envVol) >> 14;
    vol = vol * globalVolume * masterVolume / 3276800;
    mixer->SetVoiceVolume(c, int(std::clamp<int64_t>(vol, 0, 64)));

    int pan = ch.pan;
    // Only samples with their own panning follow the pan envelope: an envPan of 128 leaves pan as
    // is, while pan 100 with envPan 192 gives 100 + 64 * 100 / 128 = 150.
    if (smp.flags & TAVSMP_OWNPAN) pan = ch.pan + ((envPan - 128) * ch.pan) / 128;
    mixer->SetVoicePanning(c, pan & 255);

    mixer->SetVoiceRate(c, tavmodpitch::PeriodFrequency(tables, module->flags, ch.finalPeriod));
    // After key release each tick takes fadeOutSpeed off: a speed of 1024 silences the voice 32
    // ticks after release.
    if (!ch.keyHeld) ch.fadeVolume = std::max(ch.fadeVolume - int(ins.fadeOutSpeed), 0);
}
