// Real modules from free games (ModCorpus.h): every file loads, and its figures match
// those the reference players report.
#include <gtest/gtest.h>

#include "ModCorpus.h"
#include "ModLoadSupport.h"

namespace {

TEST(ModCorpus, EveryModuleLoadsWithTheReferenceFigures)
{
    if (!modtest::HaveCorpus())
        GTEST_SKIP() << "no module corpus at " << modtest::CorpusDir().string();
    std::vector<modtest::CorpusEntry> rows = modtest::ReadCorpus();
    ASSERT_FALSE(rows.empty());
    for (const modtest::CorpusEntry& e : rows) {
        SCOPED_TRACE(e.file);
        modtest::Loaded m;
        modtest::Bytes bytes = modtest::ReadCorpusFile(e.file);
        ASSERT_GE(m.Load(bytes), 0) << m.Log();
        const TAVMODRECORD& r = m.R();
        EXPECT_EQ(tavplat::ToUtf8(m.module->typeName.c_str()), e.format);
        EXPECT_EQ(r.channelCount, e.channels);
        if (e.format == "S3M") {
            // The reference figure counts the file's order list up to its end marker;
            // the module keeps the entries that name patterns and leaves out every 254
            // and 255 marker.
            int listed = bytes[32] | bytes[33] << 8, kept = 0;
            for (int i = 0; i < listed; ++i) kept += bytes[96 + i] < 254;
            EXPECT_EQ(r.orderCount, kept);
            EXPECT_LE(r.orderCount, e.orders);
        } else {
            EXPECT_EQ(r.orderCount, e.orders);
        }
        EXPECT_EQ(r.patternCount, e.patterns);
        EXPECT_EQ(r.initialSpeed, e.speed);
        EXPECT_EQ(r.initialTempo, e.tempo);
        // Formats without instruments have one sample per instrument.
        int samples = 0;
        for (int i = 0; i < r.instrumentCount; ++i) samples += r.instruments[i].sampleCount;
        EXPECT_EQ(e.instruments ? r.instrumentCount : samples, e.instruments ? e.instruments
                                                                             : e.samples);
        if (e.instruments) {
            EXPECT_EQ(samples, e.samples);
        }
        // Every sample with data went to the store in full.
        for (int i = 0; i < r.instrumentCount; ++i)
            for (int k = 0; k < r.instruments[i].sampleCount; ++k) {
                const TAVMODSAMPLE& s = r.instruments[i].samples[k];
                if (s.length == 0) continue;
                ASSERT_GE(s.handle, 0);
                EXPECT_EQ(m.store.size[s.handle], int32_t(s.length) + TAVMOD_GUARDBYTES);
            }
    }
}

}  // namespace
