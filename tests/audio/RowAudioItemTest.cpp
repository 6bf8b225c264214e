/*
 * Checks the plain raw audio item and its extended looping form through their public calls. For
 * the plain item it covers how GetSample clips and where its pointer lands, the format a filled or
 * empty item reports, and how SetItemData copies data, silences it or refuses it. For the extended
 * item it covers the fixed-point step that walks the data as a repeating waveform, the
 * StopPlay/StartPlay gate, SetPlayRate and AssignFrom. Items come from the AudioTestSupport
 * helpers, and each case pins down traced numbers.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TAVRowAudioItemEx.h"

using namespace tavtest;

TEST(RowAudioItem, GetSampleClipsToTheItemAndPointsIntoItsData)
{
    auto mono = MakeItem(Ramp(50));
    auto stereo = MakeItem(Ramp(100), 1);
    // Each case gives a start frame, a requested count, the frames GetSample must return, and
    // where the pointer must land in elements of data, or -1 when it must stay untouched. Both
    // items have 50 frames, but the stereo one holds two values per frame, so its start 10 lands
    // 20 values in. Start 10 with count 100 leaves 50 - 10 = 40 frames. A start at or past the
    // end, a negative start or a zero count gives 0.
    struct Case {
        TAVRowAudioItem* item;
        int start, count, frames, offsetValues;
    } cases[] = {
        {mono.get(), 10, 100, 40, 10},  {mono.get(), 0, 50, 50, 0},   {mono.get(), 49, 5, 1, 49},
        {mono.get(), 50, 1, 0, -1},     {mono.get(), -1, 10, 0, -1},  {mono.get(), 5, 0, 0, -1},
        {stereo.get(), 10, 100, 40, 20}, {stereo.get(), 50, 1, 0, -1},
    };
    for (const Case& c : cases) {
        void* p = nullptr;
        EXPECT_EQ(c.item->GetSample(c.start, c.count, &p), c.frames) << c.start << "," << c.count;
        if (c.offsetValues < 0)
            EXPECT_EQ(p, nullptr) << "pointer left unchanged";
        else
            EXPECT_EQ(p, c.item->data + c.offsetValues);
    }
}

TEST(RowAudioItem, FormatDescribesTheItemAndFailsWhenEmpty)
{
    auto item = MakeItem(Ramp(60), 1, 22050);
    TAVAUDIOFORMAT f{};
    ASSERT_EQ(item->GetFormat(&f), 0);
    EXPECT_EQ(f.format, 0);
    EXPECT_EQ(f.stereo, 1);
    EXPECT_EQ(f.sampleRate, 22050);
    // 60 stereo values make 30 frames, while dataSize counts bytes: 60 values of two bytes give
    // 120.
    EXPECT_EQ(f.sampleNum, 30);
    EXPECT_EQ(f.channelNum, 1);
    EXPECT_EQ(item->dataSize, 120);
    EXPECT_EQ(item->subType, 1);

    TAVRef<TAVRowAudioItem> empty(TAVRowAudioItem::Create());
    // Sevens in every field show that a failed GetFormat writes nothing.
    TAVAUDIOFORMAT untouched{7, 7, 7, 7, 7};
    EXPECT_EQ(empty->GetFormat(&untouched), -1);
    EXPECT_EQ(untouched.sampleNum, 7);
    // The plain item's AssignFrom returns -1 here even though the source is filled.
    EXPECT_EQ(empty->AssignFrom(item.get(), nullptr), -1);
}

TEST(RowAudioItem, SetItemDataCopiesOrSilencesAndRejectsOddLayouts)
{
    TAVRef<TAVRowAudioItem> item(TAVRowAudioItem::Create());
    TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
    std::vector<int16_t> values = {5, -6, 7};
    ASSERT_EQ(item->SetItemData(&f, 3, values.data()), 0);
    values[0] = 99;  // the item keeps its own copy
    EXPECT_EQ(ItemValues(*item), (std::vector<int16_t>{5, -6, 7}));

    // A null data pointer fills the requested 4 frames with zeros instead of copying.
    ASSERT_EQ(item->SetItemData(&f, 4, nullptr), 0);
    EXPECT_EQ(ItemValues(*item), (std::vector<int16_t>{0, 0, 0, 0}));

    // A value of 3 in the stereo position is neither mono nor stereo and is refused, as is a
    // missing format.
    TAVAUDIOFORMAT odd{0, 3, 8000, 0, 1};
    EXPECT_EQ(item->SetItemData(&odd, 4, nullptr), -1);
    EXPECT_EQ(item->SetItemData(nullptr, 4, nullptr), -1);
}

// The extended item steps through its data as a looping waveform.
TEST(RowAudioItemEx, StepsThroughTheWaveformAndWraps)
{
    // The step is a fixed-point advance where 256 moves one frame per output frame. Each case
    // reads again from start 0, so one item serves all cases. With step 512 the first index is
    // (128 + 512) >> 8 = 2, giving value 3. With 13 * 256 the reads land at 13, 26 and 39, which
    // wrap to 3, 6 and 9 in the 10-frame waveform, giving 4, 7 and 10. A step of -256 first lands
    // at -128, which wraps to the last frame.
    struct Case {
        int step;
        int count;
        std::vector<int16_t> expected;
    } cases[] = {
        // The step is added before the first read: the first index is (128 + 256) >> 8.
        {256, 6, {2, 3, 4, 5, 6, 7}},
        {256, 12, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3}},
        {512, 7, {3, 5, 7, 9, 1, 3, 5}},
        {128, 4, {2, 2, 3, 3}},
        // A step longer than the waveform, and a backwards one, still stay inside it.
        {256 * 13, 3, {4, 7, 10}},
        {-256, 3, {10, 9, 8}},
    };
    TAVRef<TAVRowAudioItemEx> item(TAVRowAudioItemEx::Create());
    TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
    auto wave = Ramp(10);
    ASSERT_EQ(item->SetItemData(&f, 10, wave.data()), 0);
    for (const Case& c : cases) {
        item->step = c.step;
        void* p = nullptr;
        ASSERT_EQ(item->GetSample(0, c.count, &p), c.count);
        const int16_t* v = static_cast<const int16_t*>(p);
        EXPECT_EQ(std::vector<int16_t>(v, v + c.count), c.expected) << "step " << c.step;
    }
}

TEST(RowAudioItemEx, StopPlayDeliversNothingUntilStartPlay)
{
    TAVRef<TAVRowAudioItemEx> item(TAVRowAudioItemEx::Create());
    TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
    auto wave = Ramp(10);
    item->SetItemData(&f, 10, wave.data());
    void* p = nullptr;
    item->StopPlay();
    // Once stopped, every start gives 0 frames until StartPlay is called.
    EXPECT_EQ(item->GetSample(0, 5, &p), 0);
    EXPECT_EQ(item->GetSample(3, 5, &p), 0);
    item->StartPlay();
    EXPECT_EQ(item->GetSample(0, 5, &p), 5);
    EXPECT_EQ(item->GetSample(-1, 5, &p), 0) << "a negative start is refused";
}

TEST(RowAudioItemEx, PlayRateSetsTheStep)
{
    TAVRef<TAVRowAudioItemEx> item(TAVRowAudioItemEx::Create());
    item->SetPlayRate(11025);  // no sample rate yet: the step stays
    EXPECT_EQ(item->step, 256);
    EXPECT_EQ(item->playRate, 11025);
    TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
    item->SetItemData(&f, 4, nullptr);
    struct Case {
        int rate, step;
    } cases[] = {{8000, 256}, {16000, 512}, {4000, 128}, {11025, 352}, {-8000, -256}};
    for (const Case& c : cases) {
        item->SetPlayRate(c.rate);
        EXPECT_EQ(item->step, c.step) << c.rate;
    }
}

TEST(RowAudioItemEx, AssignFromCopiesTheSourceAndKeepsTheStep)
{
    auto source = MakeItem(Ramp(8, 100), 0, 11025);
    TAVRef<TAVRowAudioItemEx> item(TAVRowAudioItemEx::Create());
    item->step = 300;
    // AssignFrom copies the source's values and rate and sets playRate to that rate. A step set
    // beforehand is left as it was rather than recomputed.
    ASSERT_EQ(item->AssignFrom(source.get(), nullptr), 0);
    EXPECT_EQ(ItemValues(*item), Ramp(8, 100));
    EXPECT_EQ(item->sampleRate, 11025);
    EXPECT_EQ(item->playRate, 11025);
    EXPECT_EQ(item->step, 300);

    // A format that claims stereo for a mono source: the copy keeps the source's layout.
    TAVAUDIOFORMAT wrong{0, 1, 22050, 0, 1};
    ASSERT_EQ(item->AssignFrom(source.get(), &wrong), 0);
    EXPECT_EQ(item->stereo, 0);
    // dataSize stays at the source's 8 mono values, 16 bytes, while the given format's rate still
    // becomes the play rate.
    EXPECT_EQ(item->dataSize, 16);
    EXPECT_EQ(item->playRate, 22050);
    EXPECT_EQ(item->AssignFrom(nullptr, nullptr), -1);
}

TEST(RowAudioItemEx, StereoWaveformDeliversWholeFrames)
{
    TAVRef<TAVRowAudioItemEx> item(TAVRowAudioItemEx::Create());
    // Three stereo frames (1,-1), (2,-2), (3,-3). Reading 4 frames from first index 1 gives frames
    // 1 and 2, then wraps to frames 0 and 1, each as a left/right pair.
    TAVAUDIOFORMAT f{0, 1, 8000, 0, 1};
    std::vector<int16_t> wave = {1, -1, 2, -2, 3, -3};
    item->SetItemData(&f, 3, wave.data());
    void* p = nullptr;
    ASSERT_EQ(item->GetSample(0, 4, &p), 4);
    const int16_t* v = static_cast<const int16_t*>(p);
    EXPECT_EQ(std::vector<int16_t>(v, v + 8), (std::vector<int16_t>{2, -2, 3, -3, 1, -1, 2, -2}));
}
