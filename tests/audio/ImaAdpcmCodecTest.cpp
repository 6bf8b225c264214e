/*
 * Checks the IMA ADPCM codec that TAVAudioCodec::CreateCodec returns for TAVCODEC_IMA_ADPCM.
 * Encoding splits 16-bit values into whole frames of 1000 values, each 4 header bytes per channel
 * plus 500 bytes. The decoder here is made with no channels, yet the stereo case shows it still
 * decodes stereo frames. The tests bound the round-trip error, check frame sizes and independence,
 * and feed random bytes to DecodeFrame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "AudioTestSupport.h"
#include "TAVAudioCodec.h"
#include "TAVRef.h"

using namespace tavtest;

namespace {

using Codec = TAVRef<TAVAudioCodec>;

Codec MakeCodec(int channels)
{
    Codec c(TAVAudioCodec::CreateCodec(TAVCODEC_IMA_ADPCM));
    c->Init(1, channels);
    return c;
}

std::vector<uint8_t> Encode(const std::vector<int16_t>& values, int channels)
{
    Codec c = MakeCodec(channels);
    int bytes = int(values.size()) * 2;
    // Input is 2000 bytes per 1000 values, and the output gets that much per started 1000 values.
    // This is far more than a 504- or 508-byte frame needs.
    std::vector<uint8_t> out(size_t((bytes + 1999) / 2000 * 2000));
    int produced = 0;
    c->EncodeSamples(reinterpret_cast<uint8_t*>(const_cast<int16_t*>(values.data())), bytes,
                     out.data(), &produced);
    out.resize(size_t(produced));
    return out;
}

std::vector<int16_t> Decode(std::vector<uint8_t> encoded)
{
    Codec c = MakeCodec(0);
    // There is room for two values per encoded byte plus 1001, the most one decode call may
    // produce.
    std::vector<int16_t> out(encoded.size() * 2 + 1001);
    int produced = 0;
    c->DecodeSamples(encoded.data(), int(encoded.size()), reinterpret_cast<uint8_t*>(out.data()),
                     &produced);
    // produced counts bytes.
    out.resize(size_t(produced) / 2);
    return out;
}

std::vector<int16_t> Interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right)
{
    std::vector<int16_t> v;
    for (size_t i = 0; i < left.size(); ++i) {
        v.push_back(left[i]);
        v.push_back(right[i]);
    }
    return v;
}

}  // namespace

TEST(ImaAdpcmCodec, OnlyIdentifierOneHasACodec)
{
    // Even identifiers below 5000, which a record reads as codec identifiers, have no codec other
    // than 1.
    for (int id : {-1, 0, 2, 4999, 5000}) EXPECT_EQ(TAVAudioCodec::CreateCodec(id), nullptr) << id;
    Codec c(TAVAudioCodec::CreateCodec(TAVCODEC_IMA_ADPCM));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetFrameSize(), 2000);
}

// Once the step size has adapted (a hundred values), a decoded value is off by less than
// a quarter of the largest change between neighbouring values of its channel; silence
// decodes exactly.
TEST(ImaAdpcmCodec, RoundTripStaysWithinTheErrorBound)
{
    struct Case {
        const char* name;
        std::vector<int16_t> values;
        int channels;
    } cases[] = {
        {"silence", std::vector<int16_t>(2500, 0), 1},
        {"quiet slow sine", Sine(3000, 500, 0.004), 1},
        {"loud sine", Sine(3000, 9000, 0.013), 1},
        {"full-scale sine", Sine(3000, 32000, 0.01), 1},
        {"stereo, different channels", Interleave(Sine(1500, 9000, 0.013), Sine(1500, 2000, 0.003)), 2},
    };
    for (const Case& c : cases) {
        int largestChange = 0;
        // Neighbours are compared within a channel, hence the step of channels.
        for (size_t i = size_t(c.channels); i < c.values.size(); ++i)
            largestChange = std::max(largestChange, std::abs(c.values[i] - c.values[i - size_t(c.channels)]));
        // Silence must decode exactly. Otherwise the bound is a quarter of the largest change, but
        // never under 4.
        int bound = largestChange == 0 ? 0 : std::max(4, largestChange / 4);
        auto decoded = Decode(Encode(c.values, c.channels));
        ASSERT_GE(decoded.size(), c.values.size()) << c.name;
        int worst = 0;
        for (size_t i = 100; i < c.values.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - c.values[i]));
        EXPECT_LE(worst, bound) << c.name;
    }
}

// A jump the step size cannot follow at once: ten values later the error is down to a
// sixteenth of the jump.
TEST(ImaAdpcmCodec, SquareWaveSettlesAfterEachJump)
{
    std::vector<int16_t> square;
    // The wave jumps by 6000 every 40 values.
    for (int i = 0; i < 3000; ++i) square.push_back(int16_t((i / 40) % 2 ? 3000 : -3000));
    auto decoded = Decode(Encode(square, 1));
    for (size_t i = 40; i < square.size(); ++i) {
        if (i % 40 >= 10) {
            // From the tenth value after each jump, the error stays within 375.
            ASSERT_LE(std::abs(decoded[i] - square[i]), 6000 / 16) << i;
        }
    }
}

TEST(ImaAdpcmCodec, FramesAreWholeAndStandAlone)
{
    struct Case {
        int values, channels, encodedBytes;
    } cases[] = {{1, 1, 504}, {1000, 1, 504}, {1001, 1, 1008}, {2000, 2, 1016}, {0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(int(Encode(Ramp(c.values), c.channels).size()), c.encodedBytes) << c.values;

    // The second frame decodes alone to what it gives inside the whole run.
    auto values = Sine(2000, 12000, 0.02);
    auto encoded = Encode(values, 1);
    auto whole = Decode(encoded);
    // The second mono frame starts at byte 504. Decoding it alone must match values 1000 to 1999
    // of the whole run, so nothing carries over from the first frame.
    auto second = Decode(std::vector<uint8_t>(encoded.begin() + 504, encoded.end()));
    ASSERT_EQ(second.size(), 1000u);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), whole.begin() + 1000));
}

// Whatever bytes it is given, a decode call consumes at least one and at most what it
// was given, and produces at most 1001 values.
TEST(ImaAdpcmCodec, DecodeKeepsTheFrameContractOnAnyInput)
{
    // A fixed seed makes every run feed the same bytes.
    std::mt19937 random(7);
    Codec codec = MakeCodec(0);
    std::vector<uint8_t> out(4000, 0xEE);
    for (int length : {1, 2, 3, 4, 5, 7, 8, 9, 503, 504, 505, 508, 509, 1200}) {
        for (int lanes : {0, 1, 2, 3, 255}) {
            std::vector<uint8_t> in(static_cast<size_t>(length));
            for (auto& b : in) b = uint8_t(random());
            // Bytes 3 and 7 take each lane count in turn, from 0 to 255.
            if (length > 3) in[3] = uint8_t(lanes);
            if (length > 7) in[7] = uint8_t(lanes);
            // used goes in as the bytes given and comes back as the bytes consumed.
            int used = length;
            int produced = -1;
            codec->DecodeFrame(in.data(), &used, out.data(), &produced);
            EXPECT_GE(used, 1) << length << "/" << lanes;
            EXPECT_LE(used, length) << length << "/" << lanes;
            EXPECT_GE(produced, 0);
            // produced is in bytes, hence twice the value limit.
            EXPECT_LE(produced, TAVAudioCodec::MAX_DECODED_VALUES * 2) << length << "/" << lanes;
        }
    }
}
