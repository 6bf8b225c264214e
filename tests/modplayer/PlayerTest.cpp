// The playback engine's rows, positions and effects, on songs made in memory.
#include <gtest/gtest.h>

#include <vector>

#include "SongBuilder.h"

namespace {

using modtest::Engine;
using modtest::InstrumentRecipe;
using modtest::RecordingMixer;
using modtest::SongBuilder;

// One opcode/argument pair for SongBuilder::Cell; the note is cut to its low byte, so
// TAVTRK_KEYOFF and negative numbers go in as they wrap.
std::vector<uint8_t> Note(int n)
{
    return {TAVTRK_NOTE, uint8_t(n)};
}
std::vector<uint8_t> Ins(int i)
{
    return {TAVTRK_INSTRUMENT, uint8_t(i)};
}
// The opcode is TAVTRK_MODEFFECT0 plus the ProTracker effect number, so Fx(0xD, 0x16) writes
// TAVTRK_MODEFFECT0 + 13 and then 0x16.
std::vector<uint8_t> Fx(int effect, int arg)
{
    return {uint8_t(TAVTRK_MODEFFECT0 + effect), uint8_t(arg)};
}
// For opcodes that have no ProTracker effect number, such as the S3M and XM ones, the opcode is
// given as it stands.
std::vector<uint8_t> Op(uint8_t op, int arg)
{
    return {op, uint8_t(arg)};
}

// Ticks until the next row starts.
int TicksOfRow(Engine& e)
{
    uint32_t rows = e->rowsStarted;
    int ticks = 0;
    // The 1000-tick cap ends the loop if no row ever starts, so a broken engine fails the test
    // instead of hanging it; the count is then 1000.
    while (e->rowsStarted == rows && ticks < 1000) {
        e->AdvanceTick();
        ++ticks;
    }
    return ticks;
}

// The (order, row) of each of the next n rows to start.
std::vector<std::pair<int, int>> NextRows(Engine& e, int n)
{
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < n; ++i) {
        // The position is read just after each new row starts, so the first entry is the row after
        // the one playing now.
        TicksOfRow(e);
        rows.push_back({e->playingOrder, e->playingRow});
    }
    return rows;
}

TEST(ModPlayer, ARowLastsSpeedTicksAndStartsAfterTwoSilentTicks)
{
    TAVRef<TAVModModule> m(SongBuilder(1).Build());
    Engine e(m.get(), nullptr);
    // Init leaves rowsStarted at 0; the first two ticks start nothing and the third starts row 0.
    // At the default speed of 6, each row after that lasts six ticks.
    e.Ticks(2);
    EXPECT_EQ(e->rowsStarted, 0u);
    e.Ticks(1);
    EXPECT_EQ(e->rowsStarted, 1u);
    EXPECT_EQ(TicksOfRow(e), 6);
    EXPECT_EQ(TicksOfRow(e), 6);
}

struct SpeedCase {
    const char* name;
    std::vector<uint8_t> op;
    int extendedSpeed;
    int speed, bpm;
};

TEST(ModPlayer, SpeedAndTempoEffects)
{
    // extendedSpeed decides whether a PT F argument of 32 or more sets the tempo or the speed. An
    // argument of 0, for F or for S3M A, leaves the defaults of speed 6 and 125 bpm.
    const SpeedCase cases[] = {
        {"PT F below 32 sets the speed", Fx(0xF, 3), 1, 3, 125},
        {"PT F from 32 sets the tempo", Fx(0xF, 0x20), 1, 6, 32},
        {"PT F from 32 without extended speed", Fx(0xF, 0x20), 0, 32, 125},
        {"PT F 0 changes nothing", Fx(0xF, 0), 1, 6, 125},
        {"S3M A sets the speed", Op(TAVTRK_S3MSPEED, 4), 1, 4, 125},
        {"S3M A 0 changes nothing", Op(TAVTRK_S3MSPEED, 0), 1, 6, 125},
        {"S3M T sets the tempo", Op(TAVTRK_S3MTEMPO, 150), 1, 6, 150},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAVRef<TAVModModule> m(SongBuilder(1).Cell(0, 1, 0, c.op).Build());
        Engine e(m.get(), nullptr);
        // Set before Start, so the switch is in force when row 1's effect runs.
        e->extendedSpeed = c.extendedSpeed;
        e.Start();
        TicksOfRow(e);  // row 1 starts; its effects run on its tick 0
        EXPECT_EQ(e->speed, c.speed);
        EXPECT_EQ(e->bpm, c.bpm);
        // The new speed also sets the length of row 2; for example, F03 gives it three ticks.
        EXPECT_EQ(TicksOfRow(e), c.speed);
    }
}

struct BreakCase {
    const char* name;
    std::vector<uint8_t> op;
    int secondPatternRows;
    std::pair<int, int> next;
};

TEST(ModPlayer, JumpsAndBreaks)
{
    // The break argument is read as two decimal digits, so 0x16 is row 16. 0x40 is row 64, past a
    // 32-row pattern, so play goes on at the next position. 0x99 counts as 64, which lies past the
    // last row of a 64-row pattern too.
    const BreakCase cases[] = {
        {"the break row is decimal", Fx(0xD, 0x16), 64, {1, 16}},
        {"break to row 0", Fx(0xD, 0x00), 64, {1, 0}},
        {"a break past the last row goes to the next position", Fx(0xD, 0x40), 32, {2, 0}},
        {"a break row above 64 is 64, past the last row", Fx(0xD, 0x99), 64, {2, 0}},
        {"position jump", Fx(0xB, 2), 64, {2, 0}},
        {"position jump back to the start", Fx(0xB, 0), 64, {0, 0}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Three patterns in order 0, 1, 2; the effect sits on row 2 of pattern 0, and only the
        // second pattern's row count changes from case to case.
        TAVRef<TAVModModule> m(
            SongBuilder(1, 3).Rows(1, c.secondPatternRows).Cell(0, 2, 0, c.op).Build());
        Engine e(m.get(), nullptr);
        e.Start();
        // Start leaves the engine on (0,0), so the three rows read are (0,1), (0,2) and then
        // wherever the effect sends play.
        EXPECT_EQ(NextRows(e, 3), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, c.next}));
    }
}

TEST(ModPlayer, AJumpPastTheOrderListLetsItsRowPlayOut)
{
    // One pattern at one position, speed 6; B with 0xFE jumps far past the one-entry order list.
    TAVRef<TAVModModule> m(SongBuilder(1, 1, 6).Cell(0, 1, 0, Fx(0xB, 0xFE)).Build());
    Engine e(m.get(), nullptr);
    e.Start();
    TicksOfRow(e);
    ASSERT_EQ(e->playingRow, 1);
    uint32_t rows = e->rowsStarted;
    // Row 1 keeps its six ticks; the tick after it runs off the list, the next restarts
    // the song, and row 0 follows two silent ticks later.
    int ticks = 0;
    while (e->rowsStarted == rows) {
        e->AdvanceTick();
        ++ticks;
    }
    // The count also includes the tick that starts row 0 itself, which is the last 1 in the sum.
    EXPECT_EQ(ticks, 5 + 1 + 1 + 2 + 1);
    EXPECT_EQ(e->playingOrder, 0);
    EXPECT_EQ(e->playingRow, 0);
}

TEST(ModPlayer, PatternLoopPlaysItsRowsAgain)
{
    // E60 at row 4 and E62 at row 8: rows 4-8 three times in all.
    TAVRef<TAVModModule> m(
        SongBuilder(1, 1, 1).Cell(0, 4, 0, Fx(0xE, 0x60)).Cell(0, 8, 0, Fx(0xE, 0x62)).Build());
    Engine e(m.get(), nullptr);
    e.Start();
    // Start has already begun row 0, and NextRows only sees rows that start later, so row 0 goes
    // in first.
    std::vector<int> rows{e->playingRow};
    for (auto r : NextRows(e, 20)) rows.push_back(r.second);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8,
                                      9, 10}));
}

TEST(ModPlayer, ALoopBackToARowThePatternDoesNotHaveMovesOn)
{
    // The loop start is marked at row 40 of a 64-row pattern; the loop in the next,
    // 32-row pattern goes back to row 40, which that pattern does not have.
    TAVRef<TAVModModule> m(SongBuilder(1, 3, 1)
                               .Rows(1, 32)
                               .Cell(0, 40, 0, Fx(0xE, 0x60))
                               .Cell(1, 10, 0, Fx(0xE, 0x61))
                               .Build());
    Engine e(m.get(), nullptr);
    e.Start();
    // The first 63 entries finish pattern 0, rows 1 to 63; entries 63 to 73 are rows 0 to 10 of
    // pattern 1. So the entry at 63 + 10 is the looping row, and the entry after it shows that
    // play went on to position 2.
    std::vector<std::pair<int, int>> rows = NextRows(e, 64 + 11);
    EXPECT_EQ(rows[63 + 10], (std::pair<int, int>{1, 10}));
    EXPECT_EQ(rows[63 + 11], (std::pair<int, int>{2, 0}));
}

TEST(ModPlayer, PatternDelayRepeatsTheRowWithoutItsNotes)
{
    // Speed 2; the instrument, the note and the pattern delay E E2 are all on row 1.
    TAVRef<TAVModModule> m(
        SongBuilder(1, 1, 2)
            .Instrument({})
            .Cell(0, 1, 0, Note(48))
            .Cell(0, 1, 0, Ins(0))
            .Cell(0, 1, 0, Fx(0xE, 0xE2))
            .Build());
    // The inner block ends the Engine before the mixer it was given is released.
    RecordingMixer* mixer = RecordingMixer::Make();
    {
        Engine e(m.get(), mixer);
        e.Start();
        TicksOfRow(e);
        EXPECT_EQ(e->playingRow, 1);
        // With delay 2, row 1 plays once and is then repeated twice, at two ticks each: 3 × 2 = 6
        // ticks, while the voice starts only once.
        EXPECT_EQ(TicksOfRow(e), 6);  // three times two ticks
        EXPECT_EQ(e->playingRow, 2);
        EXPECT_EQ(mixer->seen[0].starts, 1);
    }
    mixer->Release();
}

TEST(ModPlayer, SongEndRestartsAtPositionZeroAfterTwoSilentTicks)
{
    // Speed 1, so each row is one tick; pattern 0 has two rows and pattern 1 has one.
    SongBuilder b(1, 2, 1);
    b.Rows(0, 2).Rows(1, 1);
    TAVRef<TAVModModule> m(b.Build());
    m->record.restartPos = 1;  // not used: the engine's wrap switch is off
    Engine e(m.get(), nullptr);
    std::vector<uint32_t> started;
    // No Start here: rowsStarted is recorded after every tick from Init, so the silent ticks show
    // up in the list.
    for (int i = 0; i < 10; ++i) {
        e->AdvanceTick();
        started.push_back(e->rowsStarted);
    }
    // Two silent ticks, rows (0,0), (0,1), (1,0); the tick that runs off the order list
    // and the restart tick play nothing, then two silent ticks and (0,0) again.
    EXPECT_EQ(started, (std::vector<uint32_t>{0, 0, 1, 2, 3, 3, 3, 3, 3, 4}));
    EXPECT_EQ(e->playingOrder, 0);
    EXPECT_EQ(e->playingRow, 0);
}

struct VolumeCase {
    const char* name;
    std::vector<uint8_t> op;
    std::vector<int> volumes;  // after ticks 0, 1, 2 of the row (speed 3, from 32)
};

TEST(ModPlayer, VolumeEffectsPerFormat)
{
    // Speed 3 and volume 32. S3M D0F: 32 − 15 = 17, then 2, then it stops at 0. DF0: 47, 62, then
    // it stops at 64. PT A with both nibbles moves by x − y, so 0x12 gives −1 per tick after tick
    // 0. XM A with both nibbles uses x only. PT C 0x50 is 80, which is held to 64. EC2 zeroes the
    // volume on tick 2.
    const VolumeCase cases[] = {
        {"S3M D0F: down 15 on every tick, tick 0 too", Op(TAVTRK_S3MVOLSLIDE, 0x0F), {17, 2, 0}},
        {"S3M DF1: down 1 on tick 0 only", Op(TAVTRK_S3MVOLSLIDE, 0xF1), {31, 31, 31}},
        {"S3M D20: up 2 on every tick", Op(TAVTRK_S3MVOLSLIDE, 0x20), {34, 36, 38}},
        {"S3M D1F: up 1 on tick 0 only", Op(TAVTRK_S3MVOLSLIDE, 0x1F), {33, 33, 33}},
        {"S3M DF0: up 15 on every tick", Op(TAVTRK_S3MVOLSLIDE, 0xF0), {47, 62, 64}},
        {"PT A: up x, down y after tick 0", Fx(0xA, 0x12), {32, 31, 30}},
        {"PT A up", Fx(0xA, 0x30), {32, 35, 38}},
        {"XM A: x wins over y", Op(TAVTRK_XMVOLSLIDE, 0x12), {32, 33, 34}},
        {"XM A down", Op(TAVTRK_XMVOLSLIDE, 0x05), {32, 27, 22}},
        {"PT C sets at most 64", Fx(0xC, 0x50), {64, 64, 64}},
        {"PT EA: fine up on tick 0", Fx(0xE, 0xA3), {35, 35, 35}},
        {"PT EB: fine down on tick 0", Fx(0xE, 0xB3), {29, 29, 29}},
        {"PT EC: cut from tick 2", Fx(0xE, 0xC2), {32, 32, 0}},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentRecipe ins;
        ins.volume = 32;
        TAVRef<TAVModModule> m(SongBuilder(1, 1, 3)
                                   .Instrument(ins)
                                   .Cell(0, 0, 0, Ins(0))
                                   .Cell(0, 0, 0, Note(48))
                                   .Cell(0, 0, 0, c.op)
                                   .Build());
        Engine e(m.get(), nullptr);
        e.Start();
        // The first value is read after tick 0, which Start has already run.
        std::vector<int> volumes{e->channel[0].currentVolume};
        for (int t = 1; t < 3; ++t) {
            e->AdvanceTick();
            volumes.push_back(e->channel[0].currentVolume);
        }
        EXPECT_EQ(volumes, c.volumes);
    }
}

TEST(ModPlayer, SlideMemoriesKeepTheLastArgument)
{
    InstrumentRecipe ins;
    ins.volume = 32;
    TAVRef<TAVModModule> m(SongBuilder(1, 1, 2)
                               .Instrument(ins)
                               .Cell(0, 0, 0, Ins(0))
                               .Cell(0, 0, 0, Op(TAVTRK_S3MVOLSLIDE, 0x02))
                               .Cell(0, 1, 0, Op(TAVTRK_S3MVOLSLIDE, 0x00))
                               .Build());
    Engine e(m.get(), nullptr);
    e.Start();
    // Tick 1 of row 0 and then tick 0 of row 1, since the song runs at speed 2.
    e.Ticks(2);
    // Two ticks of D02, then tick 0 of D00 (the memory): 32 - 2 - 2 - 2.
    EXPECT_EQ(e->channel[0].currentVolume, 26);
}

TEST(ModPlayer, KeyOffWithoutVolumeEnvelopeSilencesAtOnce)
{
    // The default recipe has no volume envelope (volEnvFlags 0) and volume 64, which is why the
    // mixer reports 64 before the key-off.
    TAVRef<TAVModModule> m(SongBuilder(1, 1, 2)
                               .Instrument({})
                               .Cell(0, 0, 0, Ins(0))
                               .Cell(0, 0, 0, Note(48))
                               .Cell(0, 1, 0, Note(TAVTRK_KEYOFF))
                               .Build());
    RecordingMixer* mixer = RecordingMixer::Make();
    {
        Engine e(m.get(), mixer);
        e.Start();
        EXPECT_EQ(mixer->seen[0].vol, 64);
        TicksOfRow(e);
        EXPECT_EQ(mixer->seen[0].vol, 0);
        // keyHeld drops to 0 on the key-off row, and the mixer volume goes to 0 on that same row's
        // first tick.
        EXPECT_EQ(e->channel[0].keyHeld, 0);
    }
    mixer->Release();
}

TEST(ModPlayer, KeyOffWithVolumeEnvelopeFadesOut)
{
    InstrumentRecipe ins;
    // A flat envelope at 256 from tick 0 to tick 100, so only the fade changes the output. For
    // example, 64 × (32768 − 4096) / 32768 = 56 after the first tick.
    ins.volEnvFlags = 1;
    ins.volEnvelope = {{0, 256}, {100, 256}};
    ins.fadeOutSpeed = 4096;
    TAVRef<TAVModModule> m(SongBuilder(1, 1, 2)
                               .Instrument(ins)
                               .Cell(0, 0, 0, Ins(0))
                               .Cell(0, 0, 0, Note(48))
                               .Cell(0, 1, 0, Note(TAVTRK_KEYOFF))
                               .Build());
    RecordingMixer* mixer = RecordingMixer::Make();
    {
        Engine e(m.get(), mixer);
        e.Start();
        TicksOfRow(e);
        std::vector<int> volumes{mixer->seen[0].vol};
        for (int t = 0; t < 4; ++t) {
            e->AdvanceTick();
            volumes.push_back(mixer->seen[0].vol);
        }
        // The fade volume drops by 4096 of 32768 per tick after the key-off tick.
        EXPECT_EQ(volumes, (std::vector<int>{64, 56, 48, 40, 32}));
        // The fade changes only the volume sent to the mixer; the channel's own volume stays at
        // 64.
        EXPECT_EQ(e->channel[0].currentVolume, 64);
    }
    mixer->Release();
}

TEST(ModPlayer, NoteDelayAndRetriggerStartTheSampleOnTheirTicks)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> op;
        std::vector<int> starts;  // StartVoice calls so far after ticks 0..5
    };
    // Speed 6; starts are counted after ticks 0 to 5. ED3 holds the note until tick 3. E92 starts
    // it again on ticks 2 and 4, and Q03 starts it again on tick 3. A tone portamento cell with a
    // note starts no voice at all.
    const Case cases[] = {
        {"ED3 starts on tick 3", Fx(0xE, 0xD3), {0, 0, 0, 1, 1, 1}},
        {"E92 retriggers every second tick", Fx(0xE, 0x92), {1, 1, 2, 2, 3, 3}},
        {"S3M Q03 retriggers every third tick", Op(TAVTRK_S3MRETRIG, 0x03), {1, 1, 1, 2, 2, 2}},
        {"tone portamento does not start the note", Fx(0x3, 0x10), {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAVRef<TAVModModule> m(SongBuilder(1, 1, 6)
                                   .Instrument({})
                                   .Cell(0, 0, 0, Ins(0))
                                   .Cell(0, 0, 0, Note(48))
                                   .Cell(0, 0, 0, c.op)
                                   .Build());
        RecordingMixer* mixer = RecordingMixer::Make();
        {
            Engine e(m.get(), mixer);
            e.Start();
            std::vector<int> starts{mixer->seen[0].starts};
            for (int t = 1; t < 6; ++t) {
                e->AdvanceTick();
                starts.push_back(mixer->seen[0].starts);
            }
            EXPECT_EQ(starts, c.starts);
        }
        mixer->Release();
    }
}

TEST(ModPlayer, PitchEffectsMoveTheOutputPeriod)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> op;
        std::vector<int> periods;  // finalPeriod after ticks 0..2 (note 48: 1712)
    };
    // Slides move by 4 period units per argument step: PT 1 with 2 gives −8 per tick after tick 0.
    // E13 gives −12 once. S3M EF2 gives +8 once, and FE2, extra fine, gives −2 once. Arpeggio 0x47
    // plays 4 semitones up on tick 1 (1356) and 7 up on tick 2 (1140).
    const Case cases[] = {
        {"PT 1 slides up by 4a after tick 0", Fx(0x1, 2), {1712, 1704, 1696}},
        {"PT 2 slides down", Fx(0x2, 2), {1712, 1720, 1728}},
        {"PT E1 fine slide on tick 0", Fx(0xE, 0x13), {1700, 1700, 1700}},
        {"S3M E fine slide down", Op(TAVTRK_S3MSLIDEDOWN, 0xF2), {1720, 1720, 1720}},
        {"S3M F extra fine slide up", Op(TAVTRK_S3MSLIDEUP, 0xE2), {1710, 1710, 1710}},
        {"S3M F slides 4a per tick", Op(TAVTRK_S3MSLIDEUP, 0x02), {1712, 1704, 1696}},
        {"arpeggio", Fx(0x0, 0x47), {1712, 1356, 1140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAVRef<TAVModModule> m(SongBuilder(1, 1, 3)
                                   .Instrument({})
                                   .Cell(0, 0, 0, Ins(0))
                                   .Cell(0, 0, 0, Note(48))
                                   .Cell(0, 0, 0, c.op)
                                   .Build());
        Engine e(m.get(), nullptr);
        e.Start();
        std::vector<int> periods{e->channel[0].finalPeriod};
        for (int t = 1; t < 3; ++t) {
            e->AdvanceTick();
            periods.push_back(e->channel[0].finalPeriod);
        }
        EXPECT_EQ(periods, c.periods);
    }
}

TEST(ModPlayer, TonePortamentoSlidesToTheNewNoteAndStops)
{
    // Speed 4. Row 1 has note 49 (C#, period 1616) with tone portamento 0x10, which is 0x10 × 4 =
    // 64 period units per tick.
    TAVRef<TAVModModule> m(SongBuilder(1, 1, 4)
                               .Instrument({})
                               .Cell(0, 0, 0, Ins(0))
                               .Cell(0, 0, 0, Note(48))
                               .Cell(0, 1, 0, Note(49))
                               .Cell(0, 1, 0, Fx(0x3, 0x10))
                               .Build());
    Engine e(m.get(), nullptr);
    e.Start();
    TicksOfRow(e);
    std::vector<int> periods{e->channel[0].finalPeriod};
    for (int t = 1; t < 4; ++t) {
        e->AdvanceTick();
        periods.push_back(e->channel[0].finalPeriod);
    }
    // From 1712 towards 1616 (C#) by 64 per tick, then held at the target.
    EXPECT_EQ(periods, (std::vector<int>{1712, 1648, 1616, 1616}));
}

}  // namespace
