/*
 * Exercises TAVMemFile, which serves a stream or a whole file from memory. A source stream is
 * either borrowed or owned by the memory file, depending on the mode. In read modes the memory
 * file holds everything from the source's current position to its end. Closing a non-detached
 * reader moves the source to the point that was consumed. In write modes bytes are buffered and
 * sent to the target in blocks of 10240 bytes, and the remainder is sent on Close. RecordingStream
 * records each write size so the tests can check the blocking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TAVMemFile.h"
#include "TAVStream.h"
#include "TestSupport.h"

namespace {

// A stream over a byte vector that records the size of every write and flush call.
class RecordingStream : public TAVStream {
public:
    // The content becomes the stream's bytes, and the position starts at 0.
    explicit RecordingStream(std::string content = {}) : bytes(std::move(content)) {}
    void Close() override { closed = true; }
    int Flush() override
    {
        ++flushes;
        return 0;
    }
    int Write(void* buf, int size, int count) override
    {
        // Writes past the end first grow the string and then overwrite in place, and every item is
        // reported as written.
        int n = size * count;
        writes.push_back(n);
        if (pos + size_t(n) > bytes.size()) bytes.resize(pos + size_t(n));
        bytes.replace(pos, size_t(n), static_cast<const char*>(buf), size_t(n));
        pos += size_t(n);
        return count;
    }
    int Read(void* buf, int size, int count) override
    {
        // Reads are clipped to what is left and report whole items: with 5 bytes left, Read(buf,
        // 4, 3) copies 5 bytes and returns 1.
        size_t n = std::min(size_t(size * count), bytes.size() - pos);
        bytes.copy(static_cast<char*>(buf), n, pos);
        pos += n;
        return int(n) / size;
    }
    int Seek(int offset, int origin) override
    {
        // Origin 1 counts from the position, 2 from the end, and any other value from 0; the
        // result is clamped into 0..size.
        long base = origin == 1 ? long(pos) : origin == 2 ? long(bytes.size()) : 0;
        pos = size_t(std::clamp(base + offset, 0L, long(bytes.size())));
        return 0;
    }
    int Tell() override { return int(pos); }

    std::string bytes;
    size_t pos = 0;
    std::vector<int> writes;
    int flushes = 0;
    bool closed = false;
};

std::string Pattern(int n)
{
    std::string s(size_t(n), '\0');
    // Each byte is i*7+3 wrapped into a char (i=1 gives 10), so a slice taken at the wrong offset
    // differs from the expected one.
    for (int i = 0; i < n; ++i) s[size_t(i)] = char(i * 7 + 3);
    return s;
}

TEST(MemFileTest, ReadOverStreamHoldsTheRestAndRepositionsOnClose)
{
    RecordingStream source(Pattern(1000));
    // With the source at 100, the memory file holds the last 900 bytes.
    source.Seek(100, 0);
    TAVMemFile* m = TAVMemFile::CreateFile(&source, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetSize(), 900);
    char buf[50];
    // The memory file's Read returns bytes, not items: 5 items of 10 give 50.
    EXPECT_EQ(m->Read(buf, 10, 5), 50);
    EXPECT_EQ(std::string(buf, 50), Pattern(1000).substr(100, 50));
    m->Close();
    // Closing moves the borrowed source to 100 + 50 consumed bytes.
    EXPECT_EQ(source.Tell(), 150);
    EXPECT_FALSE(source.closed);  // borrowed
}

TEST(MemFileTest, DetachedReadLeavesTheSourceAlone)
{
    RecordingStream source(Pattern(20));
    TAVMemFile* m = TAVMemFile::CreateFile(&source, TAVMemFile::MODE_READ_DETACHED);
    ASSERT_NE(m, nullptr);
    char buf[8];
    m->Read(buf, 1, 8);
    source.Seek(3, 0);
    m->Close();
    // In detached mode Close leaves the source where the test put it, not at the 8 bytes read.
    EXPECT_EQ(source.Tell(), 3);
    EXPECT_FALSE(source.closed);
}

TEST(MemFileTest, ReadReturnsBytesAndSeekClamps)
{
    RecordingStream source(Pattern(5));
    TAVMemFile* m = TAVMemFile::CreateFile(&source, 0);
    char buf[12];
    // Asking for 12 bytes with 5 available returns the 5 bytes; a second read gets nothing.
    EXPECT_EQ(m->Read(buf, 4, 3), 5);
    EXPECT_EQ(m->Read(buf, 1, 1), 0);
    struct Case {
        int offset, origin, position;
    };
    // Traced: -10 from the start clamps to 0; 10 from the end clamps to 5; -2 from the end gives
    // 3; +1 gives 4; +9 clamps to 5; origin 7 keeps 5. Seek returns the new position.
    for (Case c : {Case{-10, 0, 0}, Case{10, 2, 5}, Case{-2, 2, 3}, Case{1, 1, 4}, Case{9, 1, 5},
                   Case{-1, 7, 5}}) {
        EXPECT_EQ(m->Seek(c.offset, c.origin), c.position);
        EXPECT_EQ(m->Tell(), c.position);
    }
    EXPECT_EQ(m->Write(buf, 1, 1), 0);  // not a write-mode file
    m->Close();
}

TEST(MemFileTest, WritesGoOutInBlocksOf10240)
{
    RecordingStream target;
    target.Seek(0, 0);
    TAVMemFile* m = TAVMemFile::CreateFile(&target, 1);
    ASSERT_NE(m, nullptr);
    std::string data = Pattern(25000);
    int written = 0;
    // Running totals are 1, 1000, 13000, 21000 and 25000; the totals 13000 and 21000 pass 10240
    // and 20480, so one block goes out at each, and 4520 bytes stay buffered.
    for (int chunk : {1, 999, 12000, 8000, 4000}) {
        EXPECT_EQ(m->Write(data.data() + written, 1, chunk), 0);
        written += chunk;
        EXPECT_EQ(m->Tell(), written);
    }
    EXPECT_EQ(target.writes, (std::vector<int>{10240, 10240}));
    char buf[4];
    EXPECT_EQ(m->Read(buf, 1, 4), 0);  // not a read-mode file
    m->Close();
    // The final 25000 - 20480 = 4520 bytes are sent only on Close.
    EXPECT_EQ(target.writes, (std::vector<int>{10240, 10240, 4520}));
    EXPECT_EQ(target.bytes, data);
    EXPECT_FALSE(target.closed);
}

TEST(MemFileTest, WriteTellCountsFromTheTargetsPosition)
{
    RecordingStream target(std::string(64, 'x'));
    target.Seek(64, 0);
    TAVMemFile* m = TAVMemFile::CreateFile(&target, TAVMemFile::MODE_WRITE_OWNED);
    int v = 42;
    m->Write(&v, 4, 1);
    // Tell adds the 4 bytes buffered to the target's starting position of 64.
    EXPECT_EQ(m->Tell(), 68);
    m->Close();
    EXPECT_TRUE(target.closed);  // owned in this mode
    EXPECT_EQ(target.bytes.size(), 68u);
}

TEST(MemFileTest, PathFormsLoadWholeFilesAndWriteThrough)
{
    tavtest::TempDir dir;
    dir.Write("in.bin", Pattern(300));
    dir.Write("empty.bin", "");
    TAVMemFile* m = TAVMemFile::CreateFile(dir.U16("in.bin").c_str(), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetSize(), 300);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->GetBuffer()), 300), Pattern(300));
    m->Close();

    m = TAVMemFile::CreateFile(dir.U16("empty.bin").c_str(), 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetSize(), 0);
    // An empty file opens, but has size 0 and no buffer.
    EXPECT_EQ(m->GetBuffer(), nullptr);
    m->Close();

    m = TAVMemFile::CreateFile(dir.U16("out.bin").c_str(), 1);
    ASSERT_NE(m, nullptr);
    std::string data = Pattern(30000);
    // 10000 items of 3 bytes: the 30000 bytes cross two block boundaries before Close writes the
    // rest to the file.
    m->Write(data.data(), 3, 10000);
    m->Close();
    EXPECT_EQ(dir.Read("out.bin"), data);
}

TEST(MemFileTest, BadModesAndMissingSourcesGiveNull)
{
    tavtest::TempDir dir;
    RecordingStream s("abc");
    // These modes are rejected for stream sources; path sources reject 2, 4 and 5, and a missing
    // file or a null stream also gives null.
    for (int mode : {2, 3, 6, -1}) EXPECT_EQ(TAVMemFile::CreateFile(&s, mode), nullptr) << mode;
    for (int mode : {2, 4, 5}) EXPECT_EQ(TAVMemFile::CreateFile(dir.U16("x").c_str(), mode), nullptr);
    EXPECT_EQ(TAVMemFile::CreateFile(dir.U16("absent.bin").c_str(), 0), nullptr);
    EXPECT_EQ(TAVMemFile::CreateFile(static_cast<TAVStream*>(nullptr), 0), nullptr);
}

}  // namespace
