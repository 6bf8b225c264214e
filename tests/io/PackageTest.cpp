// Entry lookup and the entry streams of packages, through CreateStream as games use them.
#include <gtest/gtest.h>

#include <string>

#include "PackageEntryOpen.h"
#include "PackageFixtures.h"
#include "TAVCmpPkFile.h"
#include "TAVDataCodec.h"
#include "TAVPackage.h"
#include "TestSupport.h"

namespace {

using tavtest::Bytes;
using tavtest::ToBytes;

// Content of the sample package's entries, one of each storage type.
const std::string kIni = "[Game]\nName=Demo\n";
const std::string kTitle(5000, 'T');  // compresses well
const std::string kDeep = "0123456789";

// One entry per storage type: stored at the root, LZ-compressed in a folder, memory-typed two
// folders deep, plus the empty folder "snd" for lookups below a folder that has no sub-folders.
Bytes SamplePackage()
{
    return tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        w.AddStored("Game.ini", ToBytes(kIni), TAVPKFileEntry::TYPE_STORED);
        w.AddCompressed("img\\title.rle", ToBytes(kTitle), TAVCODEC_LZ);
        w.AddStored("img\\sub\\deep.bin", ToBytes(kDeep), TAVPKFileEntry::TYPE_MEMORY);
        w.AddFolder("snd");
    });
}

std::string ReadRest(TAVStream* s)
{
    std::string text;
    char buf[333];
    // Reads 333-byte pieces until Read returns 0 or less; 333 divides none of the sample sizes, so
    // the last piece is partial (5000 = 15*333 + 5).
    for (int n; (n = s->Read(buf, 1, int(sizeof(buf)))) > 0;) text.append(buf, size_t(n));
    return text;
}

class PackageOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh copy of the package on disk, so writes made by one test never
        // reach another.
        Bytes pkg = SamplePackage();
        dir.Write("pack.pak", std::string(pkg.begin(), pkg.end()));
    }
    TAVStreamHandle Open(const std::string& entry, int mode = 0)
    {
        // The entry name, starting with "@", is appended directly to the file path; CreateStream
        // opens the file and then looks up the entry inside it.
        std::u16string path = dir.U16("pack.pak") + tavplat::FromUtf8(entry);
        return TAVStreamHandle(TAVStream::CreateStream(path.c_str(), mode));
    }

    tavtest::TempDir dir;
};

TEST(PackageSeekEntryTest, NamesResolveFolderByFolderIgnoringCase)
{
    struct Case {
        const char16_t* name;
        bool found;
        int size;
    };
    const Case cases[] = {
        {u"@Game.ini", true, int(kIni.size())},
        {u"@GAME.INI", true, int(kIni.size())},
        {u"@IMG\\Title.RLE", true, int(kTitle.size())},
        {u"@img/title.rle", true, int(kTitle.size())},  // "/" when there is no "\"
        {u"@img\\SUB\\deep.bin", true, int(kDeep.size())},
        {u"@img/sub/deep.bin", true, int(kDeep.size())},
        {u"@img\\sub/deep.bin", true, int(kDeep.size())},
        {u"Game.ini", false, 0},  // the leading "@" is required
        {u"@", false, 0},
        {u"@missing.txt", false, 0},
        {u"@img\\missing.rle", false, 0},
        {u"@img", false, 0},                // a folder is not a file
        {u"@nofolder\\title.rle", false, 0},
        {u"@snd\\deeper\\x.wav", false, 0},  // a folder without sub-folders
        {u"@title.rle", false, 0},          // files are only found in their own folder
    };
    Bytes pkg = SamplePackage();
    for (const Case& c : cases) {
        // Each lookup gets a new stream over the same bytes, so no case starts where an earlier
        // lookup left the position.
        TAVStreamHandle s = TAVOpenByteStream(pkg);
        TAVPKFileEntry e{};
        int result = TAVPackageFile::SeekEntry(s.get(), c.name, e);
        // Found entries give 0 and others give -1; the size is checked only when the entry is
        // found.
        EXPECT_EQ(result, c.found ? 0 : -1) << tavplat::ToUtf8(c.name);
        if (c.found) {
            EXPECT_EQ(e.size, c.size) << tavplat::ToUtf8(c.name);
        }
    }
}

TEST_F(PackageOnDisk, EveryEntryTypeReadsBackThroughCreateStream)
{
    struct Case {
        const char* entry;
        const std::string& content;
    };
    for (const Case& c : {Case{"@Game.ini", kIni}, Case{"@img\\title.rle", kTitle}, Case{"@img\\sub\\deep.bin", kDeep}}) {
        TAVStreamHandle s = Open(c.entry);
        ASSERT_NE(s, nullptr) << c.entry;
        EXPECT_EQ(ReadRest(s.get()), c.content) << c.entry;
        // After a full read, Tell equals the content size, so positions count from the entry's
        // start, not the package's.
        EXPECT_EQ(s->Tell(), int(c.content.size())) << c.entry;
    }
}

TEST_F(PackageOnDisk, MissingEntriesGiveNull)
{
    EXPECT_EQ(Open("@nothing.bin"), nullptr);
    EXPECT_EQ(Open("@img\\nothing.bin"), nullptr);
    EXPECT_EQ(Open("@img\\title.rle", 2), nullptr);  // compressed entries open for reading or writing only
    std::u16string missing = dir.U16("absent.pak") + u"@Game.ini";
    // A missing package file gives null before any entry is looked up.
    EXPECT_EQ(TAVStream::CreateStream(missing.c_str(), 0), nullptr);
}

TEST_F(PackageOnDisk, WritingAnEntryKeepsTheRestOfThePackage)
{
    const std::string before = dir.Read("pack.pak");
    for (const char* entry : {"@Game.ini", "@img\\sub\\deep.bin"}) {
        // Each handle is released at the end of its loop pass; that close is where a memory-typed
        // entry is written back.
        TAVStreamHandle s = Open(entry, 1);
        ASSERT_NE(s, nullptr) << entry;
        std::string text = "XY";
        s->Write(text.data(), 1, 2);
    }
    // Writing never resizes the package: "XY" overwrites the first two bytes of each entry, and
    // the rest of each entry is kept.
    EXPECT_EQ(dir.Read("pack.pak").size(), before.size());
    TAVStreamHandle ini = Open("@Game.ini");
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ReadRest(ini.get()), "XY" + kIni.substr(2));
    TAVStreamHandle deep = Open("@img\\sub\\deep.bin");
    EXPECT_EQ(ReadRest(deep.get()), "XY" + kDeep.substr(2));
    TAVStreamHandle title = Open("@img\\title.rle");
    // The compressed entry, which was not opened, still decodes to its original content.
    EXPECT_EQ(ReadRest(title.get()), kTitle);
}

TEST_F(PackageOnDisk, StoredReadsStopAtTheEntryEnd)
{
    TAVStreamHandle s = Open("@Game.ini");
    ASSERT_NE(s, nullptr);
    const int size = int(kIni.size());  // 17
    // Seeking to 11 leaves 6 of the 17 bytes.
    ASSERT_EQ(s->Seek(size - 6, 0), 0);
    char buf[40];
    std::memset(buf, '#', sizeof(buf));
    // Ten items of four bytes with six bytes left: one whole item, nothing of the next entry.
    EXPECT_EQ(s->Read(buf, 4, 10), 1);
    // One 4-byte item was consumed, so the position is 17 - 2 = 15.
    EXPECT_EQ(s->Tell(), size - 2);
    EXPECT_EQ(std::string(buf, 4), kIni.substr(size - 6, 4));
    // The 2 bytes of the partial second item are not copied into the buffer.
    EXPECT_EQ(buf[4], '#');
    // The 2 bytes left come out as single-byte items, and the following read finds the entry end.
    EXPECT_EQ(s->Read(buf, 1, 10), 2);
    EXPECT_EQ(s->Read(buf, 1, 10), 0);
}

TEST_F(PackageOnDisk, SeeksClampIntoTheEntry)
{
    struct Case {
        int offset, origin, position;
    };
    // Traced against 17 bytes: -5 from the start gives 0; 5 from the end clamps to 17; 4 gives 4;
    // +3 gives 7; -100 clamps to 0; -3 from the end gives 14; origin 7 keeps 14. Stored streams
    // return 0 from Seek.
    const Case cases[] = {{-5, 0, 0}, {5, 2, int(kIni.size())}, {4, 0, 4}, {3, 1, 7}, {-100, 1, 0}, {-3, 2, int(kIni.size()) - 3},
                          {9, 7, int(kIni.size()) - 3}};  // an unknown origin leaves the position
    TAVStreamHandle stored = Open("@Game.ini");
    ASSERT_NE(stored, nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(stored->Seek(c.offset, c.origin), 0);
        EXPECT_EQ(stored->Tell(), c.position) << c.offset << "," << c.origin;
    }
    // After a clamped seek the next read starts at the clamped position.
    stored->Seek(-5, 0);
    char first = 0;
    EXPECT_EQ(stored->Read(&first, 1, 1), 1);
    EXPECT_EQ(first, kIni[0]);

    TAVStreamHandle compressed = Open("@img\\title.rle");
    ASSERT_NE(compressed, nullptr);
    // Unlike stored entries, the compressed stream's Seek returns the new position: -5 clamps to
    // 0, 5 past the end clamps to 5000, and -10 from there gives 4990.
    EXPECT_EQ(compressed->Seek(-5, 0), 0);
    EXPECT_EQ(compressed->Seek(5, 2), int(kTitle.size()));
    EXPECT_EQ(compressed->Seek(-10, 1), int(kTitle.size()) - 10);
}

// Packages inside packages: every combination of storage types for the middle and the
// inner package, two levels deep, with entry offsets relative to each package's start.
TEST(NestedPackageTest, EntriesResolveTwoPackagesDeep)
{
    const std::string leaf = "leaf content";
    Bytes inner = tavtest::BuildPackage([&](tavpak::PackageWriter& w) {
        w.AddStored("pad.bin", Bytes(37, 0xEE), TAVPKFileEntry::TYPE_STORED);  // moves a.bin off offset 0
        w.AddStored("a.bin", ToBytes(leaf), TAVPKFileEntry::TYPE_STORED);
    });
    auto add = [](tavpak::PackageWriter& w, const std::string& name, const Bytes& content, int type) {
        if (type == TAVPKFileEntry::TYPE_COMPRESSED) {
            w.AddCompressed(name, content, TAVCODEC_DEFLATE);
        } else {
            w.AddStored(name, content, type);
        }
    };
    // Three types for each of the two levels give nine package layouts.
    const int types[] = {TAVPKFileEntry::TYPE_STORED, TAVPKFileEntry::TYPE_MEMORY, TAVPKFileEntry::TYPE_COMPRESSED};
    for (int innerType : types) {
        for (int midType : types) {
            Bytes mid = tavtest::BuildPackage([&](tavpak::PackageWriter& w) {
                w.AddStored("x.bin", Bytes(11, 0x11), TAVPKFileEntry::TYPE_STORED);
                add(w, "dir\\inner.pak", inner, innerType);
            });
            Bytes outer = tavtest::BuildPackage([&](tavpak::PackageWriter& w) {
                w.AddStored("y.bin", Bytes(5, 0x22), TAVPKFileEntry::TYPE_STORED);
                add(w, "mid.pak", mid, midType);
            });
            tavtest::TempDir dir;
            dir.Write("outer.pak", std::string(outer.begin(), outer.end()));
            // Each "@" enters the next package. "MID.pak" matches "mid.pak" without regard to
            // case, and "/" separates folders in the inner name.
            std::u16string path = dir.U16("outer.pak") + u"@MID.pak@dir/inner.pak@a.bin";
            TAVStreamHandle s(TAVStream::CreateStream(path.c_str(), 0));
            ASSERT_NE(s, nullptr) << "inner type " << innerType << ", middle type " << midType;
            EXPECT_EQ(ReadRest(s.get()), leaf) << "inner type " << innerType << ", middle type " << midType;

            // The packages resolve, but the innermost lookup of b.bin fails, so the whole path
            // gives null.
            std::u16string missing = dir.U16("outer.pak") + u"@mid.pak@dir/inner.pak@b.bin";
            EXPECT_EQ(TAVStream::CreateStream(missing.c_str(), 0), nullptr);
        }
    }
}

// Writing goes through OpenPackageEntry over a container that can be read and written:
// the entry is updated in place, clipped at its end, and the rest of the package is kept.
class PackageWriteTest : public ::testing::Test {
protected:
    // A container the entry stream may own and close while the test keeps the bytes.
    class Borrowed final : public TAVStream {
    public:
        // Forwards every call to the container, but Close deletes only this wrapper, so the
        // container's bytes outlive the entry stream.
        explicit Borrowed(TAVStream* s) : inner(s) {}
        void Close() override { delete this; }
        int Flush() override { return inner->Flush(); }
        int Write(void* b, int size, int count) override { return inner->Write(b, size, count); }
        int Read(void* b, int size, int count) override { return inner->Read(b, size, count); }
        int Seek(int offset, int origin) override { return inner->Seek(offset, origin); }
        int Tell() override { return inner->Tell(); }

    private:
        TAVStream* inner;
    };

    void SetUp() override
    {
        original = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
            w.AddStored("before.bin", ToBytes("BBBB"), TAVPKFileEntry::TYPE_STORED);
            w.AddStored("stored.bin", ToBytes("ssssssssss"), TAVPKFileEntry::TYPE_STORED);
            w.AddStored("memory.bin", ToBytes("mmmmmmmmmm"), TAVPKFileEntry::TYPE_MEMORY);
            w.AddCompressed("packed.bin", ToBytes("pppppppppp"), TAVCODEC_LZ);
            w.AddStored("after.bin", ToBytes("AAAA"), TAVPKFileEntry::TYPE_STORED);
        });
        container = TAVOpenByteStream(original);
    }
    // Writes `data` through the entry stream and closes it; returns Write's result.
    int WriteEntry(const char16_t* entry, std::string data)
    {
        // A new wrapper for each open is handed to OpenPackageEntry in mode 1, which may close it.
        TAVStreamHandle s(tavio::OpenPackageEntry(new Borrowed(container.get()), entry, 1));
        EXPECT_NE(s, nullptr);
        // Returns -1 when the entry did not open, a value no Write result here takes.
        return s ? s->Write(data.data(), 1, int(data.size())) : -1;
    }
    // The stored bytes of an entry in the container as it is now.
    std::string Stored(const char16_t* entry)
    {
        const Bytes& now = Content();
        TAVStreamHandle probe = TAVOpenByteStream(now);
        TAVPKFileEntry e{};
        EXPECT_EQ(TAVPackageFile::SeekEntry(probe.get(), entry, e), 0);
        // The entry's offset and size are read from the container as it is now, and the entry's
        // bytes are sliced from it.
        return std::string(now.begin() + e.offset, now.begin() + e.offset + e.size);
    }
    const Bytes& Content() const { return container->Bytes(); }

    Bytes original;
    TAVByteStreamHandle container;
};

TEST_F(PackageWriteTest, StoredEntriesAreWrittenInPlaceUpToTheirEnd)
{
    // 13 bytes are offered to a 10-byte entry; Write accepts 10, and the surrounding entries keep
    // their bytes.
    EXPECT_EQ(WriteEntry(u"@stored.bin", "0123456789XYZ"), 10);
    EXPECT_EQ(Stored(u"@stored.bin"), "0123456789");
    EXPECT_EQ(Stored(u"@before.bin"), "BBBB");
    EXPECT_EQ(Stored(u"@memory.bin"), "mmmmmmmmmm");
    EXPECT_EQ(Content().size(), original.size());
}

TEST_F(PackageWriteTest, MemoryServedEntriesAreWrittenWhenClosed)
{
    WriteEntry(u"@memory.bin", "abcdefghijklmnop");
    // Of the 16 bytes written, only the entry's 10 reach the package when the stream closes.
    EXPECT_EQ(Stored(u"@memory.bin"), "abcdefghij");
    EXPECT_EQ(Stored(u"@stored.bin"), "ssssssssss");
    EXPECT_EQ(Stored(u"@after.bin"), "AAAA");
    EXPECT_EQ(Content().size(), original.size());
}

TEST_F(PackageWriteTest, CompressedEntriesOpenedForWritingHoldNothing)
{
    TAVStreamHandle s(tavio::OpenPackageEntry(new Borrowed(container.get()), u"@packed.bin", 1));
    ASSERT_NE(s, nullptr);
    char buf[4] = {'z', 'z', 'z', 'z'};
    // Write and Read both return 0, and the position stays at 0.
    EXPECT_EQ(s->Write(buf, 1, 4), 0);
    EXPECT_EQ(s->Read(buf, 1, 4), 0);
    EXPECT_EQ(s->Tell(), 0);
    // Releasing the handle closes the stream; the container still matches the original byte for
    // byte.
    s.reset();
    EXPECT_EQ(Content(), original);
}

}  // namespace
