// The packed track code: how rows are grouped on writing and found again on reading.
#include <gtest/gtest.h>

#include <vector>

#include "TAVMem.h"
#include "TAVModTrack.h"
#include "TAVModTypes.h"

namespace {

struct TrackWriter {
    TAVModTrack* t = TAVModTrack::Create();
    TrackWriter()
    {
        t->Init();
        t->Reset();
    }
    ~TrackWriter() { t->Release(); }
    // The finished track's bytes, terminator included.
    std::vector<uint8_t> Finish()
    {
        uint32_t length = 0;
        uint8_t* bytes = t->RepeatRow(&length);
        std::vector<uint8_t> v(bytes, bytes + length);
        TAVMem::Free(bytes);
        return v;
    }
};

// The body bytes the reader gives for `row`, or {0xFF} when the row is not in the track.
std::vector<uint8_t> ReadRow(TAVModTrack* t, const std::vector<uint8_t>& track, int row)
{
    const uint8_t* group = TAVModTrack::LocateRow(track.data(), row);
    if (!group) return {0xFF};
    t->BeginRow(group);
    std::vector<uint8_t> body;
    for (uint8_t op; (op = t->NextByte()) != 0;) {
        body.push_back(op);
        body.push_back(t->NextByte());
    }
    return body;
}

TEST(ModTrack, IdenticalRowsShareAGroupOfAtMostEightRows)
{
    TrackWriter w;
    for (int i = 0; i < 9; ++i) w.t->EndRow();
    // Eight empty rows: one header of length 1 with repeat field 7; the ninth starts a
    // new group.
    EXPECT_EQ(w.Finish(), (std::vector<uint8_t>{0xE1, 0x01, 0x00}));
}

TEST(ModTrack, RowsGroupOnlyWithAnEqualPreviousRow)
{
    TrackWriter w;
    w.t->Note(48);
    w.t->EndRow();
    w.t->Note(48);
    w.t->EndRow();
    w.t->Note(48);
    w.t->Instrument(3);
    w.t->EndRow();
    w.t->Note(49);
    w.t->EndRow();
    EXPECT_EQ(w.Finish(), (std::vector<uint8_t>{0x23, 1, 48,           // two rows
                                                0x05, 1, 48, 2, 3,     // longer body
                                                0x03, 1, 49, 0x00}));  // other note
}

TEST(ModTrack, EffectCellsWriteOpcodePairsAndAnEmptyEffectNothing)
{
    TrackWriter w;
    w.t->ModEffect(0, 0);
    w.t->EndRow();
    w.t->ModEffect(0, 0x37);  // arpeggio with an argument is a real effect
    w.t->ModEffect(0xF, 0);
    w.t->EndRow();
    EXPECT_EQ(w.Finish(), (std::vector<uint8_t>{0x01, 0x05, TAVTRK_MODEFFECT0, 0x37,
                                                TAVTRK_MODEFFECTF, 0, 0x00}));
}

TEST(ModTrack, LocateRowFindsTheGroupServingARow)
{
    TrackWriter w;
    for (int i = 0; i < 4; ++i) {
        w.t->Note(10);
        w.t->EndRow();
    }
    for (int i = 0; i < 4; ++i) {
        w.t->Note(20);
        w.t->EndRow();
    }
    std::vector<uint8_t> track = w.Finish();
    ASSERT_EQ(track, (std::vector<uint8_t>{0x63, 1, 10, 0x63, 1, 20, 0}));

    struct Case {
        int row;
        std::vector<uint8_t> body;
    } cases[] = {
        {0, {1, 10}}, {3, {1, 10}}, {4, {1, 20}}, {5, {1, 20}}, {7, {1, 20}},
        {8, {0xFF}},  // past the last group: the terminator comes first
        {-1, {0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRow(w.t, track, c.row), c.body) << "row " << c.row;
    EXPECT_EQ(TAVModTrack::LocateRow(track.data(), 5), track.data() + 3);
}

TEST(ModTrack, LongRowsGrowTheBufferAndCappedBodiesStayReadable)
{
    TrackWriter w;
    // 64 different rows take far more than the 128-byte work buffer.
    for (int row = 0; row < 64; ++row) {
        w.t->Note(uint8_t(row));
        w.t->Instrument(uint8_t(row));
        w.t->ModEffect(0xC, uint8_t(row));
        w.t->EndRow();
    }
    // A row whose body exceeds what a header can describe keeps its first 30 bytes.
    for (int i = 0; i < 20; ++i) w.t->ModEffect(0xA, uint8_t(i));
    w.t->EndRow();
    std::vector<uint8_t> track = w.Finish();
    ASSERT_EQ(track.size(), 64u * 7 + 31 + 1);
    for (int row : {0, 31, 63})
        EXPECT_EQ(ReadRow(w.t, track, row),
                  (std::vector<uint8_t>{1, uint8_t(row), 2, uint8_t(row), TAVTRK_MODEFFECTC,
                                        uint8_t(row)}));
    EXPECT_EQ(ReadRow(w.t, track, 64).size(), 30u);
}

}  // namespace
