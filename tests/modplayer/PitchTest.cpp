// Pitch tables, the table file, note periods and the frequencies the mixer plays.
#include <gtest/gtest.h>

#include <cmath>

#include "ModPeriods.h"
#include "ModTables.h"
#include "TAVModPlayer.h"
#include "TAVModTypes.h"
#include "TAVRef.h"
#include "VectorStream.h"

namespace {

using tavmodpitch::NotePeriod;
using tavmodpitch::PeriodFrequency;

const TAVMODTABLES& Tables()
{
    static const TAVMODTABLES t = TAVModBuildTables();
    return t;
}

constexpr uint8_t AMIGA = 0;
constexpr uint8_t XM_LOG = TAVMOD_XMPERIODS;
constexpr uint8_t XM_LINEAR = TAVMOD_XMPERIODS | TAVMOD_LINEARFREQ;

TEST(ModTables, FollowTheirRules)
{
    const TAVMODTABLES& t = Tables();
    EXPECT_EQ(t.periodTable[0], 1712 * 16);
    EXPECT_EQ(t.periodTable[11], 907 * 16);
    // The classic vibrato table: a half sine peaking at 255 at index 16.
    const uint8_t sine[8] = {0, 24, 49, 74, 97, 120, 141, 161};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.sineTable[i], sine[i]) << i;
    EXPECT_EQ(t.sineTable[16], 255);
    EXPECT_EQ(t.sineTable[17], t.sineTable[15]);
    EXPECT_EQ(t.linearTable[0], 16726);
    EXPECT_NEAR(t.linearTable[767], 16726 * std::exp2(767 / 768.0), 1);
    EXPECT_EQ(t.logTable[0], 907 * 32);
    EXPECT_NEAR(t.logTable[8], 856 * 32, 4);
    EXPECT_NEAR(t.logTable[96], 907 * 16, 1);
}

TEST(ModTables, TableFileRoundTripsThroughThePlayer)
{
    TAVRef<TAVModPlayer> writer(TAVModPlayer::Create(Tables()));
    auto file = tavtest::VectorStream::Make();
    ASSERT_EQ(writer->SaveDataToStream(file.get()), 0);
    ASSERT_EQ(file->bytes.size(), size_t(TAVMOD_TABLEBYTES));
    EXPECT_EQ(TAVMOD_TABLEBYTES, 1800);
    // Little-endian, in field order: the first period, then the sine table.
    EXPECT_EQ(file->bytes[0] | file->bytes[1] << 8, 1712 * 16);
    EXPECT_EQ(file->bytes[24 + 16], 255);

    TAVRef<TAVModPlayer> reader(TAVModPlayer::Create(TAVMODTABLES{}));
    file->pos = 0;
    ASSERT_EQ(reader->LoadDataFromStream(file.get()), 0);
    EXPECT_TRUE(reader->HasTables());
    EXPECT_EQ(std::memcmp(&reader->Tables(), &Tables(), sizeof(TAVMODTABLES)), 0);

    // A short table file leaves the engine without tables.
    file->bytes.resize(1799);
    file->pos = 0;
    EXPECT_EQ(reader->LoadDataFromStream(file.get()), -1);
    EXPECT_FALSE(reader->HasTables());
}

struct PeriodCase {
    const char* name;
    uint8_t flags;
    int note;
    uint16_t fine;
    int period;
};

TEST(ModPeriods, NotePeriods)
{
    const PeriodCase cases[] = {
        {"MOD middle C at 8363 Hz", AMIGA, 48, 8363, 1712},
        {"MOD one octave down", AMIGA, 36, 8363, 3424},
        {"MOD C#", AMIGA, 49, 8363, 1616},
        {"MOD finetune rate", AMIGA, 48, 8423, 1699},
        {"no rate", AMIGA, 48, 0, 4242},
        {"XM linear, finetune 0", XM_LINEAR, 48, 128, 4608},
        {"XM linear, finetune -128", XM_LINEAR, 48, 0, 4672},
        {"XM linear, one semitone up", XM_LINEAR, 49, 128, 4544},
        {"notes below C-0 play as C-0", XM_LINEAR, -5, 128, 7680},
    };
    for (const PeriodCase& c : cases)
        EXPECT_EQ(NotePeriod(Tables(), c.flags, c.note, c.fine), c.period) << c.name;
}

TEST(ModPeriods, NonLinearXMPeriodsFollowTheLogTable)
{
    // Middle C with finetune 0 lands within a finetune step of the Amiga period.
    EXPECT_NEAR(NotePeriod(Tables(), XM_LOG, 48, 128), 1712, 1712 * 0.01);
    EXPECT_NEAR(NotePeriod(Tables(), XM_LOG, 36, 128), 2 * NotePeriod(Tables(), XM_LOG, 48, 128), 1);
    // Note B with the highest finetune reads the table's last entry, not past it: its
    // period lies between B and the C above.
    int b = NotePeriod(Tables(), XM_LOG, 59, 128);
    int bSharp = NotePeriod(Tables(), XM_LOG, 59, 255);
    int c = NotePeriod(Tables(), XM_LOG, 60, 128);
    EXPECT_LT(bSharp, b);
    EXPECT_GT(bSharp, c - 8);
}

TEST(ModPeriods, Frequencies)
{
    EXPECT_EQ(PeriodFrequency(Tables(), AMIGA, 1712), 8363u);
    EXPECT_EQ(PeriodFrequency(Tables(), XM_LOG, 856), 16726u);
    EXPECT_EQ(PeriodFrequency(Tables(), XM_LINEAR, 4608), 8363u);
    EXPECT_EQ(PeriodFrequency(Tables(), XM_LINEAR, 4608 - 768), 16726u);
    EXPECT_EQ(PeriodFrequency(Tables(), XM_LINEAR, 7680), 522u);
    // Linear periods above 7680 play as 7680; the highest notes shift the table up.
    EXPECT_EQ(PeriodFrequency(Tables(), XM_LINEAR, 8000), 522u);
    EXPECT_NEAR(PeriodFrequency(Tables(), XM_LINEAR, 40), 8363 * std::exp2((4608 - 40) / 768.0),
                8363 * std::exp2((4608 - 40) / 768.0) * 0.001);
}

}  // namespace
