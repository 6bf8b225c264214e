// The package writer: the exact layout it produces, the names it refuses, and listings of
// what it wrote.
#include <gtest/gtest.h>

#include "PackageDirectory.h"
#include "PackageFixtures.h"
#include "TAVDataCodec.h"

namespace {

using tavtest::Bytes;
using tavtest::RawBytes;
using tavtest::ToBytes;

TEST(PackageWriterTest, WritesDataThenDirectoryThenItsPosition)
{
    Bytes written = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        w.AddStored("a.bin", ToBytes("xyz"), TAVPKFileEntry::TYPE_MEMORY);
        w.AddStored("sub\\b", ToBytes("Q"), TAVPKFileEntry::TYPE_STORED);
    });

    // Built by hand from the layout: root { sub { files: b } } files: a.bin.
    RawBytes want;
    want.Append("xyzQ", 4);
    want.Name("");         // root at 4
    want.Int(20 + 34 + 4);  // filesRel: past sub's record (20), its file list (34) and hasNext
    want.Int(58 + 38);      // nextRel: past the root's file list (38)
    want.Int(1);           // hasChild
    want.Name("sub");      // E of the root (20): sub's record
    want.Int(0);           // filesRel: right after sub's record
    want.Int(34);          // nextRel: past sub's file list
    want.Int(0);           // hasChild
    want.Int(1);           // sub's file list
    want.Name("b");
    want.Int(1);           // reserved: bytes occupied
    want.Int(3);
    want.Int(1);
    want.Int(0);
    want.Int(TAVPKFileEntry::TYPE_STORED);
    want.Int(0);           // end of sub's files
    want.Int(0);           // sub has no next sibling
    want.Int(1);           // the root's file list
    want.Name("a.bin");
    want.Int(3);
    want.Int(0);
    want.Int(3);
    want.Int(0);
    want.Int(TAVPKFileEntry::TYPE_MEMORY);
    want.Int(0);  // end of the root's files
    want.Int(0);  // the root's hasNext
    want.Int(4);  // directory position
    EXPECT_EQ(written, want.bytes);
}

TEST(PackageWriterTest, RefusesNamesALookupCouldNotReachOrThatCouldEscape)
{
    const char* bad[] = {"", "a\\\\b", "dir\\", "user@host", "..", "sub\\.", "caf\xC3\xA9", "tab\there"};
    for (const char* path : bad) {
        TAVByteStreamHandle out = TAVOpenByteStream();
        tavpak::PackageWriter w(out.get());
        EXPECT_FALSE(w.AddStored(path, ToBytes("x"), TAVPKFileEntry::TYPE_STORED)) << path;
        EXPECT_FALSE(w.Error().empty()) << path;
    }
}

TEST(PackageWriterTest, RefusesDuplicateNamesIgnoringCase)
{
    TAVByteStreamHandle out = TAVOpenByteStream();
    tavpak::PackageWriter w(out.get());
    EXPECT_TRUE(w.AddStored("Dir\\File.txt", ToBytes("1"), TAVPKFileEntry::TYPE_STORED));
    EXPECT_FALSE(w.AddStored("dir/FILE.TXT", ToBytes("2"), TAVPKFileEntry::TYPE_STORED));
    EXPECT_TRUE(w.AddFolder("DIR"));  // the existing folder
    EXPECT_TRUE(w.Finish());
    EXPECT_FALSE(w.Finish());
    EXPECT_FALSE(w.AddStored("late.bin", ToBytes("3"), TAVPKFileEntry::TYPE_STORED));
}

TEST(PackageWriterTest, ListingsFollowTheTreeInTheOrderAdded)
{
    Bytes pkg = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        w.AddFolder("empty");
        w.AddStored("top.txt", ToBytes("t"), TAVPKFileEntry::TYPE_STORED);
        w.AddCompressed("img\\a.rle", Bytes(100, 7), TAVCODEC_LZ);
        w.AddStored("img\\deep\\b.bin", ToBytes("bb"), TAVPKFileEntry::TYPE_MEMORY);
        w.AddStored("img\\c.rle", ToBytes("ccc"), TAVPKFileEntry::TYPE_STORED);
    });
    TAVStreamHandle s = TAVOpenByteStream(pkg);
    std::vector<tavio::PackageItem> items;
    ASSERT_TRUE(tavio::ListPackage(s.get(), items));
    struct Want {
        const char* path;
        int depth;
        bool folder;
        int size;
    };
    const Want want[] = {{"top.txt", 0, false, 1},    {"empty", 0, true, 0},          {"img", 0, true, 0},
                         {"img\\a.rle", 1, false, 100}, {"img\\c.rle", 1, false, 3},     {"img\\deep", 1, true, 0},
                         {"img\\deep\\b.bin", 2, false, 2}};
    ASSERT_EQ(items.size(), std::size(want));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(tavio::PackageItemPath(items, i), want[i].path);
        EXPECT_EQ(items[i].depth, want[i].depth) << want[i].path;
        EXPECT_EQ(items[i].folder, want[i].folder) << want[i].path;
        if (!want[i].folder) {
            EXPECT_EQ(items[i].entry.size, want[i].size) << want[i].path;
        }
    }
}

}  // namespace
