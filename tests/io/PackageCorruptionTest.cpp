// Damaged and hostile packages: every lookup and open fails cleanly, nothing loops, and
// nothing is read from outside the package.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PackageDirectory.h"
#include "PackageEntryOpen.h"
#include "PackageFixtures.h"
#include "TAVDataCodec.h"
#include "TAVPackage.h"

namespace {

using tavtest::Bytes;
using tavtest::RawBytes;

// A hand-made package with one root file "a.bin" holding "hello"; the positions of its
// fields are kept so that the cases below can damage exactly one of them.
struct SmallPackage {
    RawBytes raw;
    size_t filesRel = 0, nameLength = 0, entry = 0, dirOffset = 0;

    explicit SmallPackage(int32_t type = TAVPKFileEntry::TYPE_STORED)
    {
        raw.Append("hello", 5);
        size_t root = raw.Name("");
        filesRel = raw.Int(0);
        size_t nextRel = raw.Int(0);
        raw.Int(0);  // hasChild
        size_t e = raw.Size();
        raw.Patch(filesRel, int32_t(raw.Size() - e));
        raw.Int(1);
        nameLength = raw.Name("a.bin");
        entry = raw.Entry(0, 5, type);
        raw.Int(0);
        raw.Patch(nextRel, int32_t(raw.Size() - e));
        raw.Int(0);  // hasNext
        dirOffset = raw.Int(int32_t(root));
    }
};

int Seek(const Bytes& bytes, const char16_t* name)
{
    TAVStreamHandle s = TAVOpenByteStream(bytes);
    TAVPKFileEntry e{};
    return TAVPackageFile::SeekEntry(s.get(), name, e);
}

TAVStream* Open(const Bytes& bytes, const char16_t* name)
{
    return tavio::OpenPackageEntry(TAVByteStream::Create(bytes), name, 0);
}

TEST(PackageCorruptionTest, TheUndamagedFixtureIsFound)
{
    SmallPackage p;
    EXPECT_EQ(Seek(p.raw.bytes, u"@a.bin"), 0);
    TAVStreamHandle s(Open(p.raw.bytes, u"@a.bin"));
    ASSERT_NE(s, nullptr);
    char buf[8];
    EXPECT_EQ(s->Read(buf, 1, 8), 5);
}

TEST(PackageCorruptionTest, OffsetsOutsideThePackageFailTheLookup)
{
    struct Case {
        const char* what;
        std::function<void(SmallPackage&)> damage;
    };
    const Case cases[] = {
        {"directory past the end", [](SmallPackage& p) { p.raw.Patch(p.dirOffset, int32_t(p.raw.Size())); }},
        {"negative directory", [](SmallPackage& p) { p.raw.Patch(p.dirOffset, -8); }},
        {"directory in the last word", [](SmallPackage& p) { p.raw.Patch(p.dirOffset, int32_t(p.dirOffset)); }},
        {"file list past the end", [](SmallPackage& p) { p.raw.Patch(p.filesRel, 1 << 20); }},
        {"file list before the start", [](SmallPackage& p) { p.raw.Patch(p.filesRel, -(1 << 20)); }},
        {"huge name", [](SmallPackage& p) { p.raw.Patch(p.nameLength, 0x7FFFFFFF); }},
        {"name longer than the rest", [](SmallPackage& p) { p.raw.Patch(p.nameLength, 60); }},
        {"entry data past the end", [](SmallPackage& p) { p.raw.Patch(p.entry + 4, int32_t(p.raw.Size()) - 2); }},
        {"entry size past the end", [](SmallPackage& p) { p.raw.Patch(p.entry + 8, 0x7FFFFFFF); }},
        {"negative entry offset", [](SmallPackage& p) { p.raw.Patch(p.entry + 4, -1); }},
        {"negative entry size", [](SmallPackage& p) { p.raw.Patch(p.entry + 8, -5); }},
        {"truncated directory", [](SmallPackage& p) { p.raw.bytes.resize(p.entry + 10); }},
    };
    for (const Case& c : cases) {
        SmallPackage p;
        c.damage(p);
        EXPECT_EQ(Seek(p.raw.bytes, u"@a.bin"), -1) << c.what;
        EXPECT_EQ(Open(p.raw.bytes, u"@a.bin"), nullptr) << c.what;
        TAVStreamHandle s = TAVOpenByteStream(p.raw.bytes);
        std::vector<tavio::PackageItem> items;
        if (tavio::ListPackage(s.get(), items)) {
            // Only the entry itself is damaged: the directory lists, the entry does not open.
            ASSERT_EQ(items.size(), 1u) << c.what;
        }
    }
}

TEST(PackageCorruptionTest, PackagesTooSmallForADirectoryFail)
{
    for (size_t n = 0; n < 20; ++n) {
        Bytes bytes(n, 0);
        EXPECT_EQ(Seek(bytes, u"@a.bin"), -1) << n;
    }
}

TEST(PackageCorruptionTest, CompressedEntryWithoutItsMethodWordFails)
{
    SmallPackage p(TAVPKFileEntry::TYPE_COMPRESSED);
    p.raw.Patch(p.entry + 4, int32_t(p.raw.Size()) - 2);
    EXPECT_EQ(Seek(p.raw.bytes, u"@a.bin"), -1);
}

// A folder whose next-sibling link leads back to itself: looking for a folder that is not
// there would walk the circle for ever.
TEST(PackageCorruptionTest, ACircularSiblingChainEndsTheLookup)
{
    RawBytes raw;
    raw.Int(0);
    size_t root = raw.Name("");
    raw.Int(0);  // filesRel
    raw.Int(0);  // nextRel
    raw.Int(1);  // hasChild: also read as the hasNext word of the child below
    size_t child = raw.Name("");
    raw.Int(0);
    size_t e = child + 16;
    raw.Int(int32_t(child) - 4 - int32_t(e));  // hasNext just before the record itself
    raw.Int(0);
    raw.Int(int32_t(root));
    EXPECT_EQ(Seek(raw.bytes, u"@zzz\\a.bin"), -1);
}

// Records whose child and next sibling are the same record: a listing that followed every
// link would visit the last records 2^40 times.
TEST(PackageCorruptionTest, ADirectoryWebCannotMultiplyTheWork)
{
    RawBytes raw;
    const int depth = 40;
    raw.Int(0);  // an empty file list for every record
    for (int i = 0; i <= depth; ++i) {
        size_t at = raw.Name("d");
        int32_t e = int32_t(at + 4 + 2 + 12);
        raw.Int(-e);  // filesRel: the empty list at 0
        raw.Int(-4);  // nextRel: hasNext is this record's own hasChild word
        raw.Int(i < depth ? 1 : 0);
    }
    raw.Int(4);  // the first record is the root
    TAVStreamHandle s = TAVOpenByteStream(raw.bytes);
    std::vector<tavio::PackageItem> items;
    EXPECT_FALSE(tavio::ListPackage(s.get(), items));
    EXPECT_EQ(Seek(raw.bytes, u"@d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\d\\x"), -1);
}

// Compressed entries are decoded when opened: an entry whose data does not decode to its
// size, or claims far more than its blocks could hold, does not open.
TEST(CompressedEntryTest, EntriesThatDoNotDecodeToTheirSizeFailToOpen)
{
    Bytes text(3000, 'x');
    Bytes encoded;
    {
        TAVByteStreamHandle out = TAVOpenByteStream();
        ASSERT_EQ(TAVDataEncoder::EncodeDataToStream(out.get(), TAVCODEC_DEFLATE, text.data(), int(text.size())), 0);
        encoded = out->Bytes();
    }
    auto package = [](const Bytes& data, int32_t size) {
        return tavtest::BuildPackage([&](tavpak::PackageWriter& w) { w.AddEncoded("c.bin", data, size); });
    };
    auto blocks = [](std::initializer_list<int32_t> words) {
        RawBytes r;
        for (int32_t w : words) r.Int(w);
        return r.bytes;
    };
    struct Case {
        const char* what;
        Bytes data;
        int32_t size;
    };
    Bytes garbage = encoded;
    for (size_t i = 8; i < garbage.size() - 4; ++i) garbage[i] ^= 0x5A;
    const Case cases[] = {
        {"claims more than it holds", encoded, 3001},
        {"claims less than it holds", encoded, 2999},
        {"claims two gigabytes", encoded, 0x7FFFFFF0},
        {"corrupt block", garbage, 3000},
        {"negative block length", blocks({TAVCODEC_LZ, -4, 0}), 10},
        {"block longer than the stream", blocks({TAVCODEC_LZ, 1 << 30, 0}), 10},
        {"no end word", blocks({TAVCODEC_LZ}), 10},
        {"unknown method", blocks({9, 0}), 10},
        {"raw bytes past the package end", blocks({TAVCODEC_RAW, 1}), 1 << 16},
    };
    for (const Case& c : cases) {
        Bytes pkg = package(c.data, c.size);
        EXPECT_EQ(Open(pkg, u"@c.bin"), nullptr) << c.what;
    }
    TAVStreamHandle good(Open(package(encoded, 3000), u"@c.bin"));
    ASSERT_NE(good, nullptr);
    Bytes back(3000);
    EXPECT_EQ(good->Read(back.data(), 1, 4000), 3000);
    EXPECT_EQ(back, text);
}

TEST(CompressedEntryTest, RawMethodEntriesAreServed)
{
    RawBytes raw;
    raw.Int(TAVCODEC_RAW);
    raw.Append("plain", 5);
    Bytes pkg = tavtest::BuildPackage([&](tavpak::PackageWriter& w) { w.AddEncoded("r.bin", raw.bytes, 5); });
    TAVStreamHandle s(Open(pkg, u"@r.bin"));
    ASSERT_NE(s, nullptr);
    char buf[8];
    // Compressed entries are memory streams: reads count bytes.
    EXPECT_EQ(s->Read(buf, 4, 2), 5);
    EXPECT_EQ(std::string(buf, 5), "plain");
}

}  // namespace
