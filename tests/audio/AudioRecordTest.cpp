/*
 * Checks the two records a TAVCDCAudioItem saves and loads. The plain one holds rate, stereo flag,
 * sample count and 16-bit values. The compressed one holds six words (codec identifier, rate,
 * stereo flag, sample count, decoded size, encoded size) followed by the encoded frames. Loading
 * picks the record from the first word. TAVAudioStream reads only the compressed record and keeps
 * its frames encoded.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TAVAudioCodec.h"
#include "TAVAudioStream.h"
#include "TAVCDCAudioItem.h"

using namespace tavtest;

TEST(AudioRecord, PlainRecordLayout)
{
    auto item = MakeCdcItem({1, -2, 3}, 0, 8000, 0);
    auto s = TAVOpenByteStream();
    // A codecId of 0 writes the plain record.
    ASSERT_EQ(item->SaveDataToStream(s.get()), 0);
    RecordBytes expected;
    expected.Word(8000).Word(0).Word(3).Values({1, -2, 3});
    EXPECT_EQ(s->Bytes(), expected.Bytes());
}

// The first word tells the records apart: above 5000 it is a sample rate.
TEST(AudioRecord, FirstWordChoosesPlainOrCompressed)
{
    struct Case {
        int rate;
        int loadResult;
        int codecAfterLoad;
    } cases[] = {{8000, 0, 0}, {5001, 0, 0}, {5000, -1, 5000}, {4000, -1, 4000}};
    for (const Case& c : cases) {
        auto item = MakeCdcItem(Ramp(20), 0, c.rate, 0);
        auto s = TAVOpenByteStream();
        ASSERT_EQ(item->SaveDataToStream(s.get()), 0);
        s->Rewind();
        TAVRef<TAVCDCAudioItem> back(TAVCDCAudioItem::Create());
        EXPECT_EQ(back->LoadDataFromStream(s.get()), c.loadResult) << c.rate;
        EXPECT_EQ(back->codecId, c.codecAfterLoad);
        if (c.loadResult == 0) {
            EXPECT_EQ(ItemValues(*back), Ramp(20));
            EXPECT_EQ(back->sampleRate, c.rate);
        } else {
            EXPECT_EQ(back->sampleNum, 0);
            EXPECT_EQ(s->Tell(), 4) << "nothing past an unknown codec identifier is read";
        }
    }
}

TEST(AudioRecord, CompressedRecordLayoutAndRoundTrip)
{
    for (int stereo : {0, 1}) {
        // Stereo doubles the values, so either way the item has 2500 frames.
        auto values = Sine(2500 * (stereo + 1), 9000, 0.013);
        auto item = MakeCdcItem(values, stereo, 11025, TAVCODEC_IMA_ADPCM);
        auto s = TAVOpenByteStream();
        ASSERT_EQ(item->SaveDataToStream(s.get()), 0);

        const auto& b = s->Bytes();
        auto word = [&](int i) { return int32_t(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | b[4 * i + 3] << 24); };
        EXPECT_EQ(word(0), TAVCODEC_IMA_ADPCM);
        EXPECT_EQ(word(1), 11025);
        EXPECT_EQ(word(2), stereo);
        EXPECT_EQ(word(3), 2500);
        EXPECT_EQ(word(4), item->dataSize + 2000) << "decoded size: data plus one frame";
        // Whole frames of 1000 values, each a header of 4 bytes per channel and 500 bytes.
        int frames = (int(values.size()) + 999) / 1000;
        // Mono: 2500 values make 3 frames of 504 bytes, 1512 in all. Stereo: 5000 values make 5
        // frames of 508, 2540 in all.
        EXPECT_EQ(word(5), frames * (4 * (stereo + 1) + 500));
        // The six header words take 24 bytes.
        EXPECT_EQ(int(b.size()), 24 + word(5));

        s->Rewind();
        TAVRef<TAVCDCAudioItem> back(TAVCDCAudioItem::Create());
        ASSERT_EQ(back->LoadDataFromStream(s.get()), 0);
        EXPECT_EQ(back->codecId, TAVCODEC_IMA_ADPCM);
        EXPECT_EQ(back->stereo, stereo);
        EXPECT_EQ(back->sampleNum, 2500);
        auto decoded = ItemValues(*back);
        ASSERT_EQ(decoded.size(), values.size());
        int worst = 0;
        // The first 200 values are skipped while the codec's step size adapts.
        for (size_t i = 200; i < values.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - values[i]));
        EXPECT_LT(worst, 400) << "stereo " << stereo;
    }
}

TEST(AudioRecord, UnknownCodecSavesNothing)
{
    auto item = MakeCdcItem(Ramp(10), 0, 8000, 77);
    auto s = TAVOpenByteStream();
    // It fails before writing, so not even the header reaches the stream.
    EXPECT_EQ(item->SaveDataToStream(s.get()), -1);
    EXPECT_TRUE(s->Bytes().empty());
}

// Damaged records fail with -1 and leave the item empty; lengths are checked against
// the stream before anything is allocated or read for them.
TEST(AudioRecord, DamagedRecordsAreRefused)
{
    auto encoded = [] {
        // 1500 mono values encode to two frames, 1008 bytes.
        auto item = MakeCdcItem(Ramp(1500), 0, 8000, TAVCODEC_IMA_ADPCM);
        auto s = TAVOpenByteStream();
        item->SaveDataToStream(s.get());
        return s->Bytes();
    }();
    std::vector<unsigned char> truncated(encoded.begin(), encoded.end() - 1);
    std::vector<unsigned char> claimsMore = encoded;
    claimsMore[12] = 0xD1;  // sampleNum 2001: more than the two frames decode to
    claimsMore[13] = 0x07;
    std::vector<unsigned char> badLanes = encoded;
    badLanes[24 + 3] = 9;  // the first frame's channel count

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"half a word", {0x40, 0x1F}},
        {"plain, data cut short", RecordBytes().Word(8000).Word(0).Word(4).Values({1, 2, 3}).Bytes()},
        {"plain, huge sample count", RecordBytes().Word(8000).Word(0).Word(0x3FFFFFFF).Bytes()},
        {"plain, negative sample count", RecordBytes().Word(8000).Word(0).Word(-1).Bytes()},
        {"plain, three channels", RecordBytes().Word(8000).Word(2).Word(1).Values({1, 2, 3}).Bytes()},
        {"compressed, header cut short", RecordBytes().Word(1).Word(8000).Word(0).Bytes()},
        {"compressed, encoded size beyond the stream", RecordBytes().Word(1).Word(8000).Word(0).Word(10).Word(2010).Word(0x7FFFFFF0).Bytes()},
        {"compressed, negative encoded size", RecordBytes().Word(1).Word(8000).Word(0).Word(10).Word(2010).Word(-4).Bytes()},
        {"compressed, encoded bytes cut short", truncated},
        {"compressed, more samples than encoded", claimsMore},
        {"compressed, bad frame header", badLanes},
    };
    // Each load goes into an item that already holds five values, so the checks show that a failed
    // load also drops them.
    for (const Case& c : cases) {
        auto s = TAVOpenByteStream(c.bytes);
        auto item = MakeCdcItem(Ramp(5), 0, 8000, 0);
        EXPECT_EQ(item->LoadDataFromStream(s.get()), -1) << c.name;
        EXPECT_EQ(item->sampleNum, 0) << c.name;
        EXPECT_EQ(item->data, nullptr) << c.name;
        // Six header words plus one read for the data make seven, the most any record may take.
        EXPECT_LE(s->ReadCalls(), 7) << c.name << ": read word by word, data in one call";
    }
}

TEST(AudioRecord, EmptyItemRoundTripsInBothRecords)
{
    for (int codec : {0, TAVCODEC_IMA_ADPCM}) {
        TAVRef<TAVCDCAudioItem> item(TAVCDCAudioItem::Create());
        item->codecId = codec;
        item->sampleRate = 8000;
        auto s = TAVOpenByteStream();
        ASSERT_EQ(item->SaveDataToStream(s.get()), 0);
        s->Rewind();
        TAVRef<TAVCDCAudioItem> back(TAVCDCAudioItem::Create());
        EXPECT_EQ(back->LoadDataFromStream(s.get()), 0) << codec;
        EXPECT_EQ(back->sampleNum, 0);
    }
}

TEST(AudioStream, LoadsCompressedRecordsOnlyAndCannotSave)
{
    auto item = MakeCdcItem(Ramp(1200), 1, 16000, TAVCODEC_IMA_ADPCM);
    auto s = TAVOpenByteStream();
    item->SaveDataToStream(s.get());
    s->Rewind();
    TAVRef<TAVAudioStream> stream(TAVAudioStream::Create());
    // -1 marks a stream with nothing loaded.
    EXPECT_EQ(stream->codecId, -1);
    ASSERT_EQ(stream->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(stream->codecId, TAVCODEC_IMA_ADPCM);
    EXPECT_EQ(stream->stereo, 1);
    EXPECT_EQ(stream->sampleRate, 16000);
    EXPECT_EQ(stream->sampleNum, 600);
    // Everything after the 24-byte header is kept as encoded bytes.
    EXPECT_EQ(stream->encodedSize, int(s->Bytes().size()) - 24);
    EXPECT_EQ(std::vector<unsigned char>(stream->encoded, stream->encoded + stream->encodedSize),
              std::vector<unsigned char>(s->Bytes().begin() + 24, s->Bytes().end()));
    EXPECT_EQ(stream->SaveDataToStream(TAVOpenByteStream().get()), -1);

    auto plain = RecordBytes().Word(8000).Word(0).Word(1).Values({5}).Stream();
    // A failed load also clears the stream that was loaded before it.
    EXPECT_EQ(stream->LoadDataFromStream(plain.get()), -1);
    EXPECT_EQ(stream->codecId, -1);
    EXPECT_EQ(stream->encoded, nullptr);

    // The record claims 600 encoded bytes but holds none.
    auto cut = RecordBytes().Word(1).Word(8000).Word(0).Word(10).Word(2010).Word(600).Stream();
    EXPECT_EQ(stream->LoadDataFromStream(cut.get()), -1);
    EXPECT_EQ(stream->codecId, -1);
}
