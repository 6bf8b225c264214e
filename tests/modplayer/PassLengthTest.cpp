// The length of one pass through a song: where a pass ends, pattern loops going round,
// tempo changes and the time limit.
#include <gtest/gtest.h>

#include "ModPassLength.h"
#include "SongBuilder.h"

namespace {

using modtest::SongBuilder;

std::vector<uint8_t> Fx(int effect, int arg)
{
    return {uint8_t(TAVTRK_MODEFFECT0 + effect), uint8_t(arg)};
}

TAVMODPASS Measure(SongBuilder& b, uint64_t maxFrames = 8000ull * 1800)
{
    TAVRef<TAVModModule> m(b.Build());
    return TAVModMeasurePass(&m->record, TAVModBuildTables(), 8000, maxFrames);
}

TEST(ModPassLength, WhereAPassEnds)
{
    struct Case {
        const char* name;
        SongBuilder song;
        uint32_t rows;
    };
    // Two orders of 64-row patterns, speed 6 at 125 BPM: 960 frames a row.
    Case cases[] = {
        {"the order list runs out", SongBuilder(1, 2), 128},
        {"a jump back to the start", SongBuilder(1, 2).Cell(1, 10, 0, Fx(0xB, 0)), 64 + 11},
        {"a jump and break back to a row played",
         SongBuilder(1, 2).Cell(1, 10, 0, Fx(0xB, 0)).Cell(1, 10, 0, Fx(0xD, 5)), 64 + 11},
        {"the same pattern at a later position is not a row played",
         SongBuilder(1, 2).Orders({0, 1, 0}), 3 * 64},
        {"a jump forward to rows not played", SongBuilder(1, 3).Cell(0, 3, 0, Fx(0xB, 2)), 4 + 64},
        {"a pattern loop going round", SongBuilder(1, 1).Cell(0, 2, 0, Fx(0xE, 0x60)).Cell(0, 4, 0, Fx(0xE, 0x62)),
         64 + 2 * 3},
        {"a jump past the order list plays its row out", SongBuilder(1, 2).Cell(0, 7, 0, Fx(0xB, 0x40)), 8},
    };
    for (Case& c : cases) {
        TAVMODPASS p = Measure(c.song);
        EXPECT_EQ(p.rows, c.rows) << c.name;
        EXPECT_EQ(p.frames, uint64_t(c.rows) * 960) << c.name;
        EXPECT_FALSE(p.capped) << c.name;
    }
}

TEST(ModPassLength, EachTickLastsTheMixersFramesAtItsTempo)
{
    // Row 0 at 125 BPM (6 ticks of 160 frames), then tempo 150 (133 frames a tick).
    SongBuilder b(1, 1);
    b.Rows(0, 3).Cell(0, 1, 0, Fx(0xF, 150));
    EXPECT_EQ(Measure(b).frames, 6u * 160 + 2 * 6 * 133);
}

TEST(ModPassLength, StopsAtTheTimeLimit)
{
    SongBuilder b(1, 1);
    TAVMODPASS p = Measure(b, 5000);
    EXPECT_TRUE(p.capped);
    EXPECT_LT(p.frames, 5000u + 960);
}

}  // namespace
