/*
 * Checks TAVStream file streams opened by path with numeric modes. Mode 0 reads, 1 creates for
 * writing, 2 truncates and allows read-back, and MODE_UPDATE writes in place. Values are stored
 * little-endian, and short value reads give zero. Read counts whole items, and Seek treats an
 * unknown origin as from-start. Bad paths or modes give null. The last test holds TAVByteStream to
 * the same file-like rules: zero-filled gaps past the end, and seeks that fail without moving.
 */
#include <gtest/gtest.h>

#include <string>

#include "TAVByteStream.h"
#include "TAVFileWinCE.h"
#include "TAVStream.h"
#include "TestSupport.h"

namespace {

TEST(StreamTest, WriteIntIsLittleEndianAndReadsBack)
{
    tavtest::TempDir dir;
    TAVStream* s = TAVStream::CreateStream(dir.U16("ints.bin").c_str(), 1);
    ASSERT_NE(s, nullptr);
    s->WriteInt(0x01020304);
    s->WriteFloat(1.5f);
    s->Close();
    // The int is stored low byte first, and the float's four bytes follow it the same way.
    EXPECT_EQ(dir.Read("ints.bin"), std::string("\x04\x03\x02\x01\x00\x00\xC0\x3F", 8));

    s = TAVStream::CreateStream(dir.U16("ints.bin").c_str(), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ReadInt(), 0x01020304);
    EXPECT_EQ(s->ReadFloat(), 1.5f);
    s->Close();
}

TEST(StreamTest, ShortReadsOfValuesGiveZero)
{
    tavtest::TempDir dir;
    dir.Write("short.bin", std::string("\x7F\x7F\x7F\x7F\x55\x55", 6));
    TAVStream* s = TAVStream::CreateStream(dir.U16("short.bin").c_str(), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ReadInt(), 0x7F7F7F7F);
    // Four bytes were consumed by the first read, leaving two; a value read needs four, so it
    // yields 0 instead of a partial value.
    EXPECT_EQ(s->ReadInt(), 0);  // only 2 bytes left
    EXPECT_EQ(s->ReadFloat(), 0.0f);
    s->Close();
}

TEST(StreamTest, FileReadCountsWholeItems)
{
    tavtest::TempDir dir;
    dir.Write("five.bin", "abcde");
    TAVStream* s = TAVStream::CreateStream(dir.U16("five.bin").c_str(), 0);
    char buf[12];
    // Read returns whole items, not bytes: five bytes hold one complete 4-byte item, so the answer
    // is 1.
    EXPECT_EQ(s->Read(buf, 4, 3), 1);
    s->Close();
}

TEST(StreamTest, SeekAndTellFollowTheThreeOrigins)
{
    tavtest::TempDir dir;
    dir.Write("ten.bin", "0123456789");
    TAVStream* s = TAVStream::CreateSimpleStream(dir.U16("ten.bin").c_str(), 0);
    ASSERT_NE(s, nullptr);
    struct Case {
        int offset, origin, position;
    };
    // Worked positions: 3 from the start is 3; 2 from the current position is 5; -4 from the end
    // of 10 bytes is 6. Origin 99 lands at 1, so it acts as from-start.
    for (Case c : {Case{3, 0, 3}, Case{2, 1, 5}, Case{-4, 2, 6}, Case{1, 99, 1}}) {
        EXPECT_EQ(s->Seek(c.offset, c.origin), 0);
        EXPECT_EQ(s->Tell(), c.position);
    }
    s->Close();
}

TEST(StreamTest, ModesCreateTruncateAndReadWrite)
{
    tavtest::TempDir dir;
    dir.Write("f.bin", "old content");
    // Mode 2 empties the existing 11-byte file and can both write and read back.
    TAVStream* s = TAVStream::CreateStream(dir.U16("f.bin").c_str(), 2);  // truncates
    ASSERT_NE(s, nullptr);
    char text[] = "new";
    EXPECT_EQ(s->Write(text, 1, 3), 3);
    s->Seek(0, 0);
    char back[4] = {};
    // Eight items are requested but only three exist after truncation. back[3] stays zero, so the
    // string comparison works.
    EXPECT_EQ(s->Read(back, 1, 8), 3);
    EXPECT_STREQ(back, "new");
    s->Close();
    EXPECT_EQ(dir.Read("f.bin"), "new");
}

TEST(StreamTest, UpdateModeWritesWithoutTruncating)
{
    tavtest::TempDir dir;
    dir.Write("f.bin", "abcdef");
    TAVStream* s = TAVStream::CreateStream(dir.U16("f.bin").c_str(), TAVStream::MODE_UPDATE);
    ASSERT_NE(s, nullptr);
    s->Seek(2, 0);
    char text[] = "XY";
    EXPECT_EQ(s->Write(text, 1, 2), 2);
    s->Close();
    // Update mode keeps the bytes before and after the two it overwrites.
    EXPECT_EQ(dir.Read("f.bin"), "abXYef");
}

TEST(StreamTest, MissingFilesAndBadModesGiveNull)
{
    tavtest::TempDir dir;
    dir.Write("there.bin", "x");
    // A missing file in read mode fails; the lines below cover out-of-range modes, update mode on
    // a missing file, a missing folder, a folder path and a null path.
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("absent.bin").c_str(), 0), nullptr);
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("there.bin").c_str(), 4), nullptr);
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("there.bin").c_str(), -1), nullptr);
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("absent.bin").c_str(), TAVStream::MODE_UPDATE), nullptr);
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("no/such/folder/x.bin").c_str(), 1), nullptr);
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("").c_str(), 0), nullptr);  // a folder
    EXPECT_EQ(TAVStream::CreateStream(nullptr, 0), nullptr);
    // A package path whose container is missing: null, nothing left open.
    EXPECT_EQ(TAVStream::CreateStream(dir.U16("absent.pak@a.bin").c_str(), 0), nullptr);
    // An invalid mode still constructs the object but leaves it unopened, and Close must still be
    // called to dispose of it.
    TAVFileWinCE* f = new TAVFileWinCE(dir.U16("there.bin").c_str(), 7);
    EXPECT_EQ(f->IsOpen(), 0);
    f->Close();
}

// The byte stream answers like a file stream: whole items, a zero-filled gap when writing
// past the end, and no position before the start or beyond what Tell can report.
TEST(ByteStreamTest, BehavesLikeAFileStream)
{
    TAVByteStreamHandle s = TAVOpenByteStream("abcde");
    char buf[8] = {};
    EXPECT_EQ(s->Read(buf, 2, 3), 2);  // 5 bytes hold two whole 2-byte items
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(s->Tell(), 4);
    EXPECT_EQ(s->Read(buf, 2, 1), 0);  // one byte left: no whole item

    // Two past the end of five bytes is position 7. Writing there fills positions 5 and 6 with
    // zeros and makes the data 9 bytes long.
    EXPECT_EQ(s->Seek(2, TAVStream::SEEK_FROM_END), 0);
    EXPECT_EQ(s->Write(const_cast<char*>("XY"), 1, 2), 2);
    EXPECT_EQ(std::string(s->Bytes().begin(), s->Bytes().end()), std::string("abcde\0\0XY", 9));

    struct Case {
        int offset, origin, result, position;
    };
    const Case cases[] = {
        {-1, TAVStream::SEEK_FROM_START, -1, 9},
        {-10, TAVStream::SEEK_FROM_END, -1, 9},
        {3, TAVStream::SEEK_FROM_START, 0, 3},
        {-2, TAVStream::SEEK_FROM_CURRENT, 0, 1},
        {0x7FFFFFFF, TAVStream::SEEK_FROM_CURRENT, -1, 1},
    };
    // Cases start at the end, position 9. Each failing seek returns -1 and leaves the position
    // where it was. The last case would pass what Tell's int can report, so it fails and the
    // position stays at 1.
    s->Seek(0, TAVStream::SEEK_FROM_END);
    for (const Case& c : cases) {
        EXPECT_EQ(s->Seek(c.offset, c.origin), c.result) << c.offset;
        EXPECT_EQ(s->Tell(), c.position) << c.offset;
    }
}

}  // namespace
