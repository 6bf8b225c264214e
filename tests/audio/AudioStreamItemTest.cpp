/*
 * Checks TAVAudioStreamItem, which plays the frames of a TAVAudioStream and holds a reference to
 * it. The values it should deliver come from loading the same compressed record into a
 * TAVCDCAudioItem. The tests therefore compare against the codec's output, not the original
 * values.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TAVAudioCodec.h"
#include "TAVAudioStream.h"
#include "TAVAudioStreamItem.h"

using namespace tavtest;

namespace {

TAVRef<TAVAudioStream> MakeStream(const std::vector<int16_t>& values, int stereo)
{
    auto item = MakeCdcItem(values, stereo, 8000, TAVCODEC_IMA_ADPCM);
    auto s = TAVOpenByteStream(SavedBytes(item.get()));
    TAVRef<TAVAudioStream> stream(TAVAudioStream::Create());
    stream->LoadDataFromStream(s.get());
    return stream;
}

// What the stream decodes to, as a codec item loaded from the same record would hold.
std::vector<int16_t> DecodedValues(const std::vector<int16_t>& values, int stereo)
{
    auto item = MakeCdcItem(values, stereo, 8000, TAVCODEC_IMA_ADPCM);
    auto s = TAVOpenByteStream(SavedBytes(item.get()));
    TAVRef<TAVCDCAudioItem> back(TAVCDCAudioItem::Create());
    back->LoadDataFromStream(s.get());
    return ItemValues(*back);
}

std::vector<int16_t> Take(TAVAudioStreamItem* item, int frames, int* got)
{
    void* p = nullptr;
    *got = item->GetSample(12345, frames, &p);
    const int16_t* v = static_cast<const int16_t*>(p);
    return std::vector<int16_t>(v, v + *got * (item->stereo + 1));
}

}  // namespace

// A request past the end delivers the rest and a shorter count; the next request starts
// again from the beginning. A pass is sampleNum frames: the codec's padding is not played.
TEST(AudioStreamItem, RunsOutThenRewinds)
{
    for (int stereo : {0, 1}) {
        auto values = Sine(2500 * (stereo + 1), 8000, 0.01);
        auto expected = DecodedValues(values, stereo);
        auto stream = MakeStream(values, stereo);
        TAVRef<TAVAudioStreamItem> item(TAVAudioStreamItem::Create());
        ASSERT_EQ(item->SetStream(stream.get()), 0);
        // One reference is the test's, the other the item's.
        EXPECT_EQ(stream->refCount, 2);
        TAVAUDIOFORMAT f{};
        ASSERT_EQ(item->GetFormat(&f), 0);
        EXPECT_EQ(f.sampleNum, 2500);
        EXPECT_EQ(f.stereo, stereo);

        std::vector<int16_t> heard;
        int got = 0;
        // 700 + 1100 + 600 take 2400 of the 2500 frames, leaving 100 for the next request of 300.
        for (int frames : {700, 1100, 600}) {
            auto part = Take(item.get(), frames, &got);
            EXPECT_EQ(got, frames);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        auto last = Take(item.get(), 300, &got);
        EXPECT_EQ(got, 100) << "stereo " << stereo;
        heard.insert(heard.end(), last.begin(), last.end());
        EXPECT_EQ(heard, expected);

        auto again = Take(item.get(), 50, &got);
        ASSERT_EQ(got, 50);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), expected.begin()));
    }
}

TEST(AudioStreamItem, StreamsWithoutACodecCannotPlay)
{
    TAVRef<TAVAudioStream> stream(TAVAudioStream::Create());
    // Identifier 42 has no codec, yet the stream loads the record: 4 samples, decoded size 0, and
    // 2 encoded bytes holding the value 1.
    auto record = RecordBytes().Word(42).Word(8000).Word(0).Word(4).Word(0).Word(2).Values({1}).Stream();
    ASSERT_EQ(stream->LoadDataFromStream(record.get()), 0);
    TAVRef<TAVAudioStreamItem> item(TAVAudioStreamItem::Create());
    EXPECT_EQ(item->SetStream(stream.get()), -1);
    // With no stream set, the other calls fail and GetSample delivers no frames.
    EXPECT_EQ(item->Rewind(), -1);
    void* p = nullptr;
    EXPECT_EQ(item->GetSample(0, 10, &p), 0);
    EXPECT_EQ(item->SaveDataToStream(TAVOpenByteStream().get()), -1);
    EXPECT_EQ(item->LoadDataFromStream(TAVOpenByteStream().get()), -1);
    EXPECT_EQ(item->AssignFrom(nullptr, nullptr), -1);
}

TEST(AudioStreamItem, SetStreamNullEmptiesAndReleases)
{
    auto stream = MakeStream(Ramp(100), 0);
    TAVRef<TAVAudioStreamItem> item(TAVAudioStreamItem::Create());
    ASSERT_EQ(item->SetStream(stream.get()), 0);
    ASSERT_EQ(item->SetStream(stream.get()), 0) << "the same stream again";
    // Setting the stream the item already holds takes no second reference.
    EXPECT_EQ(stream->refCount, 2);
    ASSERT_EQ(item->SetStream(nullptr), 0);
    EXPECT_EQ(stream->refCount, 1);
    // Null drops the item's reference and leaves it with no samples and no format.
    EXPECT_EQ(item->GetSampleNum(), 0);
    TAVAUDIOFORMAT f{};
    EXPECT_EQ(item->GetFormat(&f), -1);
}
