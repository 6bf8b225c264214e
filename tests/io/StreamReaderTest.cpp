// The checked reader: little- and big-endian values, sticky failure, counts bounded by
// what remains, and the same answers from a stream as from memory.
#include <gtest/gtest.h>

#include <vector>

#include "TAVMemFile.h"
#include "TAVRef.h"
#include "TAVStreamHandle.h"
#include "TAVStreamReader.h"
#include "VectorStream.h"

namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

// Runs the same checks on a memory reader and on stream readers of the same bytes: a
// file-like stream (Seek returns 0) and a memory file (Seek returns the new position).
template <typename Check>
void OnBothSources(const std::vector<uint8_t>& bytes, Check check)
{
    TAVStreamReader mem{std::span<const uint8_t>(bytes)};
    check(mem);
    auto stream = tavtest::VectorStream::Make(bytes);
    TAVStreamReader fromStream(stream.get());
    check(fromStream);
    auto source = tavtest::VectorStream::Make(bytes);
    TAVStreamHandle memFile(TAVMemFile::CreateFile(source.get(), TAVMemFile::MODE_READ_DETACHED));
    TAVStreamReader fromMemFile(memFile.get());
    check(fromMemFile);
}

TEST(StreamReader, ReadsLittleAndBigEndianValues)
{
    OnBothSources(kBytes, [](TAVStreamReader& r) {
        EXPECT_EQ(r.U8(), 0x01);
        EXPECT_EQ(r.U16(), 0x0302);
        EXPECT_EQ(r.U16BE(), 0x0405);
        EXPECT_EQ(r.U32(), 0x09080706u);
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0);
    });
}

TEST(StreamReader, FailureIsStickyAndReadsGiveZero)
{
    OnBothSources(kBytes, [](TAVStreamReader& r) {
        EXPECT_TRUE(r.Skip(7));
        EXPECT_EQ(r.U32(), 0u);  // only two bytes left
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.U8(), 0);  // a byte was there, but the reader has failed
        EXPECT_EQ(r.Remaining(), 0);
    });
}

TEST(StreamReader, CountsAndSeeksAreBoundedByTheData)
{
    struct Case {
        const char* what;
        int64_t count, itemBytes;
        uint32_t expected;
        bool ok;
    };
    const Case cases[] = {
        {"fits exactly", 3, 3, 3, true},       {"one item too many", 4, 3, 0, false},
        {"negative count", -1, 1, 0, false},   {"huge count", int64_t(1) << 40, 1, 0, false},
        {"zero-size items", 1000, 0, 1000, true},
    };
    for (const Case& c : cases) {
        OnBothSources(kBytes, [&](TAVStreamReader& r) {
            EXPECT_EQ(r.Count(c.count, c.itemBytes), c.expected) << c.what;
            EXPECT_EQ(r.Ok(), c.ok) << c.what;
        });
    }
    OnBothSources(kBytes, [](TAVStreamReader& r) {
        EXPECT_TRUE(r.Seek(9));
        EXPECT_FALSE(r.Seek(10));
        EXPECT_FALSE(r.Ok());
    });
}

TEST(StreamReader, BytesUpToKeepsWhatIsThere)
{
    OnBothSources(kBytes, [](TAVStreamReader& r) {
        r.Skip(6);
        uint8_t buf[8] = {};
        EXPECT_EQ(r.BytesUpTo(buf, sizeof buf), 3u);
        EXPECT_EQ(buf[2], 0x09);
        EXPECT_TRUE(r.Ok());
    });
}

// The reader starts at the stream's position, not at its start.
TEST(StreamReader, StartsAtTheStreamPosition)
{
    auto stream = tavtest::VectorStream::Make(kBytes);
    stream->Seek(5, TAVStream::SEEK_FROM_START);
    TAVStreamReader r(stream.get());
    EXPECT_EQ(r.Remaining(), 4);
    EXPECT_EQ(r.U8(), 0x06);
}

struct Counted {
    int32_t refCount = 1;
    int* released;
    int Release()
    {
        if (--refCount <= 0) ++*released;
        return 1;
    }
};

TEST(Ref, AdoptsSharesAndReleasesOnce)
{
    int released = 0;
    Counted obj{1, &released};
    {
        TAVRef<Counted> owner(&obj);
        {
            auto shared = TAVRef<Counted>::Share(&obj);
            EXPECT_EQ(obj.refCount, 2);
            TAVRef<Counted> moved = std::move(shared);
            EXPECT_FALSE(shared);
        }
        EXPECT_EQ(obj.refCount, 1);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
}

}  // namespace
