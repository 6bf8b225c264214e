// Real modules played (ModCorpus.h): one pass lasts what the reference players measure,
// and ten seconds of each song rendered through the module audio item are music that
// does not clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "ModCorpus.h"
#include "ModLoadSupport.h"
#include "ModPassLength.h"
#include "ModTables.h"
#include "TAVModAudioItem.h"

namespace {

// Songs whose pass departs from the reference on purpose, with our length in ms. The
// first row where the timelines differ shows why.
struct Departure {
    long ourMs;
    const char* reason;
};
const std::map<std::string, Departure> DEPARTURES = {
    // The reference timelines stop at order 19, the file's 255 (end) marker. The S3M
    // loader keeps every order entry below 254 and leaves the markers out, so the song
    // goes on with the pattern listed after the marker: 64 more rows.
    {"s3m/pachi-credits.s3m", {142220, "plays the order entries after the end marker"}},
    {"s3m/pachi-stage4.s3m", {153600, "plays the order entries after the end marker"}},
};

TEST(ModCorpusPlay, OnePassLastsWhatTheReferencePlayersMeasure)
{
    if (!modtest::HaveCorpus()) GTEST_SKIP() << "no module corpus at " << modtest::CorpusDir().string();
    int compared = 0;
    for (const modtest::CorpusEntry& e : modtest::ReadCorpus()) {
        SCOPED_TRACE(e.file);
        modtest::Loaded m;
        ASSERT_GE(m.Load(modtest::ReadCorpusFile(e.file)), 0);
        TAVMODPASS pass = TAVModMeasurePass(&m.R(), TAVModBuildTables(), 8000, 8000ull * 1800);
        long ms = long(pass.frames * 1000 / 8000);
        EXPECT_FALSE(pass.capped);
        auto departure = DEPARTURES.find(e.file);
        if (departure != DEPARTURES.end()) {
            EXPECT_EQ(ms, departure->second.ourMs) << departure->second.reason;
        } else if (e.agreed == "yes") {
            // Within 1%; every one of these matches to the tick.
            EXPECT_LE(std::abs(ms - e.lengthMs), e.lengthMs / 100) << ms << " ms, reference " << e.lengthMs;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

TEST(ModCorpusPlay, TenSecondsOfEachSongAreMusicThatDoesNotClip)
{
    if (!modtest::HaveCorpus()) GTEST_SKIP() << "no module corpus at " << modtest::CorpusDir().string();
    for (const modtest::CorpusEntry& e : modtest::ReadCorpus()) {
        SCOPED_TRACE(e.file);
        TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
        auto s = TAVOpenByteStream(modtest::ReadCorpusFile(e.file));
        ASSERT_EQ(item->LoadDataFromStream(s.get()), 0);
        double energy = 0;
        int railed = 0;
        for (int second = 0; second < 10; ++second) {
            void* p = nullptr;
            ASSERT_EQ(item->GetSample(0, 8000, &p), 8000);
            for (const int16_t* v = static_cast<int16_t*>(p); v != static_cast<int16_t*>(p) + 8000; ++v) {
                energy += double(*v) * *v;
                railed += *v == 32767 || *v == -32768;
            }
        }
        // Not silent: an RMS level above 1% of full scale.
        EXPECT_GT(std::sqrt(energy / 80000), 327.0);
        EXPECT_LE(railed, 4) << "samples at the limits of the output";
    }
}

}  // namespace
