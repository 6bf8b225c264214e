/*
 * Tests the input and output base behaviour through iotest::Payload. Saving an object writes a
 * header of classId, subType, name length and name, then the payload's value word. Loading reads
 * that header and checks it against the object's own classId and subType before the data is read.
 * Words builds 32-bit words in host byte order and Concat joins byte runs, so expected streams can
 * be written directly. DebugLines installs itself as the debug sink for its own lifetime and
 * collects every line sent to it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TAVByteStream.h"
#include "TAVDebug.h"
#include "TAVRef.h"
#include "TestIoObject.h"
#include "TestSupport.h"

using iotest::Payload;
using Bytes = std::vector<unsigned char>;

namespace {

using PayloadPtr = TAVRef<Payload>;

Bytes Words(std::initializer_list<int32_t> words)
{
    Bytes b(words.size() * 4);
    std::memcpy(b.data(), words.begin(), b.size());
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Collects the debug lines sent while it is installed.
class DebugLines : public TAVDebuger {
public:
    DebugLines() { TAVDebug::SetDebuger(this); }
    ~DebugLines() { TAVDebug::SetDebuger(nullptr); }
    void OutputDebugLine(const wchar* text) override { lines.emplace_back(text); }
    std::vector<std::u16string> lines;
};

}  // namespace

TEST(IoObject, ReleaseFreesAndDeletesAtTheLastReference)
{
    std::vector<std::string> log;
    Payload* p = Payload::Create(0, 0, 0, &log);
    // With an extra reference, the first Release frees nothing; the second runs Free and then the
    // payload's release hook, in that order.
    ++p->refCount;
    EXPECT_EQ(p->Release(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->Release(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Free", "Releasei"}));
}

TEST(IoObject, ObjectHeaderLayout)
{
    struct Case {
        const char16_t* name;
        Bytes header;
    };
    // The header is the classId, the subType, the name length in characters, then the name as
    // 8-bit bytes with a zero byte. An empty name writes only the length 0.
    const Case cases[] = {
        {u"", Words({0x10001000, 2, 0})},
        {u"Pal", Concat(Words({0x10001000, 2, 3}), {'P', 'a', 'l', 0})},
    };
    for (const Case& c : cases) {
        PayloadPtr p(Payload::Create(0x55AA, 0x10001000, 2));
        p->name = c.name;
        auto s = TAVOpenByteStream();
        EXPECT_EQ(p->SaveObjectToStream(s.get()), 0);
        EXPECT_EQ(s->Bytes(), Concat(c.header, Words({0x55AA})));
    }
}

TEST(IoObject, SaveInfoWritesTheWideHeader)
{
    PayloadPtr p(Payload::Create(1, 7, 3));
    p->name = u"Ab";
    auto s = TAVOpenByteStream();
    EXPECT_EQ(p->SaveInfo(s.get()), 0);
    // SaveInfo writes the name as 16-bit units: for "Ab", the length 2, then 'A',0,'b',0 and a
    // zero unit.
    EXPECT_EQ(s->Bytes(), Concat(Words({7, 3, 2}), {'A', 0, 'b', 0, 0, 0}));
}

TEST(IoObject, LoadObjectRestoresNameAndData)
{
    PayloadPtr saved(Payload::Create(1234, 0x10001000, 1));
    saved->name = u"Title";
    auto s = TAVOpenByteStream();
    saved->SaveObjectToStream(s.get());
    // Rewound, so loading starts at the header.
    s->Seek(0, 0);

    PayloadPtr loaded(Payload::Create(0, 0x10001000, 1));
    EXPECT_EQ(loaded->LoadObjectFromStream(s.get()), 0);
    EXPECT_EQ(loaded->value, 1234);
    EXPECT_TRUE(loaded->name == u"Title");
}

TEST(IoObject, LoadObjectRejectsForeignOrDamagedHeaders)
{
    PayloadPtr saved(Payload::Create(5, 0x10001000, 2));
    saved->name = u"x";
    auto good = TAVOpenByteStream();
    saved->SaveObjectToStream(good.get());
    Bytes bytes = good->Bytes();

    struct Case {
        const char* name;
        Bytes stream;
        uint32_t classId;
        int32_t subType;
        int stopsAt;  // stream position after the failed load
    };
    // stopsAt shows how far reading got: a wrong classId stops after the first word and a wrong
    // subType after the second; -1 skips the check.
    const Case cases[] = {
        {"other classId", bytes, 0x20002000, 2, 4},
        {"other subType", bytes, 0x10001000, 1, 8},
        // A truncated header is not a header of zeros.
        {"empty stream", {}, 0, 0, 0},
        {"truncated name length", Words({0, 0}), 0, 0, 8},
        {"name longer than the stream", Concat(Words({0, 0, 0x7FFFFFFF}), {'a', 0}), 0, 0, -1},
        {"name without its terminator", Concat(Words({0, 0, 3}), {'a', 'b', 'c'}), 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayloadPtr p(Payload::Create(0, c.classId, c.subType));
        auto s = TAVOpenByteStream(c.stream);
        EXPECT_EQ(p->LoadObjectFromStream(s.get()), -1);
        // loads staying 0 shows that the payload's data loader never ran after a rejected header.
        EXPECT_EQ(p->loads, 0);
        if (c.stopsAt >= 0) {
            EXPECT_EQ(s->Tell(), c.stopsAt);
        }
    }
}

TEST(IoObject, FilesRoundTripWithAndWithoutHeader)
{
    tavtest::TempDir dir;
    PayloadPtr saved(Payload::Create(77, 0, 4));
    saved->name = u"Sound";
    ASSERT_EQ(saved->SaveToFile(dir.U16("bare.bin").c_str()), 0);
    ASSERT_EQ(saved->SaveObjectToFile(dir.U16("object.bin").c_str()), 0);
    // The bare file holds only the value word, 77 = 0x4D, with no header.
    EXPECT_EQ(dir.Read("bare.bin"), std::string("\x4D\0\0\0", 4));

    PayloadPtr bare(Payload::Create());
    EXPECT_EQ(bare->LoadFromFile(dir.U16("bare.bin").c_str()), 0);
    EXPECT_EQ(bare->value, 77);
    PayloadPtr object(Payload::Create(0, 0, 4));
    EXPECT_EQ(object->LoadObjectToFile(dir.U16("object.bin").c_str()), 0);
    EXPECT_EQ(object->value, 77);
    EXPECT_TRUE(object->name == u"Sound");
}

TEST(IoObject, MissingFilesFailAndAreReported)
{
    tavtest::TempDir dir;
    PayloadPtr p(Payload::Create());
    std::u16string missing = dir.U16("no-such.ini");
    {
        DebugLines debug;
        EXPECT_EQ(p->LoadFromFile(missing.c_str()), -1);
        ASSERT_EQ(debug.lines.size(), 1u);
        EXPECT_EQ(debug.lines[0], u"Can't Open File: " + missing);
    }
    // A '%' in the path is text, not a format directive.
    std::u16string percent = dir.U16("100%s.ini");
    {
        DebugLines debug;
        EXPECT_EQ(p->LoadFromFile(percent.c_str()), -1);
        ASSERT_EQ(debug.lines.size(), 1u);
        EXPECT_EQ(debug.lines[0], u"Can't Open File: " + percent);
    }
    // Saves into a folder that does not exist fail.
    std::u16string noFolder = dir.U16("missing-folder/x.bin");
    EXPECT_EQ(p->SaveToFile(noFolder.c_str()), -1);
    EXPECT_EQ(p->SaveObjectToFile(noFolder.c_str()), -1);
    EXPECT_EQ(p->LoadObjectToFile(missing.c_str()), -1);
}
