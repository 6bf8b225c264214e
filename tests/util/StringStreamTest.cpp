// TAVString's on-stream encodings: exact bytes, round trips and corrupt input.
#include <gtest/gtest.h>

#include <string>

#include "TAVByteStream.h"
#include "TAVMemFile.h"
#include "TAVString.h"

namespace {

using std::string;
using std::u16string;

// Copies the bytes the stream holds so they can be compared as a plain string.
string Bytes(const TAVByteStream& s)
{
    return string(s.Bytes().begin(), s.Bytes().end());
}

TEST(StringStreamTest, Utf16EncodingBytes)
{
    struct Case {
        const wchar* text;
        string bytes;
    };
    // ToFile writes the unit count as a four-byte little-endian length, then each UTF-16 unit low
    // byte first, then a two-byte terminator. ab therefore takes 4 + 4 + 2 = 10 bytes.
    const Case cases[] = {
        {u"", string("\0\0\0\0", 4)},  // an empty string is only its length
        {u"ab", string("\2\0\0\0a\0b\0\0\0", 10)},
        {u"\u263A", string("\1\0\0\0\x3A\x26\0\0", 8)},
    };
    for (const Case& c : cases) {
        auto out = TAVOpenByteStream();
        TAVString(c.text).ToFile(out.get());
        EXPECT_EQ(Bytes(*out), c.bytes);
    }
}

TEST(StringStreamTest, AsciiEncodingBytes)
{
    struct Case {
        const wchar* text;
        int withLength;
        string bytes;
    };
    // With withLength set, non-empty text is preceded by the length and followed by a one-byte
    // terminator. With it clear, only the narrowed bytes are written.
    const Case cases[] = {
        {u"abc", 0, "abc"},  // no length, no terminator
        {u"abc", 1, string("\3\0\0\0abc\0", 8)},
        {u"", 1, string("\0\0\0\0", 4)},
        {u"", 0, ""},
        {u"\u00e9\u263A", 0, "\xE9\x3A"},  // each unit narrowed to its low byte
    };
    for (const Case& c : cases) {
        auto out = TAVOpenByteStream();
        TAVString(c.text).ToAsciiFile(out.get(), c.withLength);
        EXPECT_EQ(Bytes(*out), c.bytes);
    }
}

TEST(StringStreamTest, AsciiEncodingOfLongTextIsComplete)
{
    u16string text(1000, u'x');
    text[999] = u'y';
    auto out = TAVOpenByteStream();
    TAVString(text.c_str()).ToAsciiFile(out.get(), 1);
    // Four length bytes, 1000 text bytes and the terminator; the final y being in place shows the
    // whole text was written.
    ASSERT_EQ(out->Bytes().size(), 4u + 1001u);
    EXPECT_EQ(out->Bytes()[4 + 999], 'y');
    EXPECT_EQ(out->Bytes()[4 + 1000], 0);
}

TEST(StringStreamTest, RoundTripsBackToBack)
{
    const wchar* texts[] = {u"first", u"", u"\u00e9t\u00e9 \u263A", u"x"};
    auto stream = TAVOpenByteStream();
    for (const wchar* t : texts) TAVString(t).ToFile(stream.get());
    TAVString(u"ascii").ToAsciiFile(stream.get(), 1);
    stream->Seek(0, TAVStream::SEEK_FROM_START);
    for (const wchar* t : texts) {
        // Starting from stale text shows that FromFile replaces the content rather than appending
        // to it.
        TAVString s(u"stale");
        s.FromFile(stream.get());
        EXPECT_EQ(u16string(s.c_str()), u16string(t));
        EXPECT_EQ(s.Length(), TAVTextUtil::Strlen(t));
    }
    TAVString ascii;
    ascii.FromAsciiFile(stream.get());
    EXPECT_EQ(u16string(ascii.c_str()), u"ascii");
    // The reads must end exactly at the end of the data written.
    EXPECT_EQ(size_t(stream->Tell()), stream->Bytes().size());
}

TEST(StringStreamTest, RoundTripThroughAMemoryFile)
{
    // A memory file counts bytes where a file counts items; both must read the same.
    auto backing = TAVOpenByteStream();
    TAVString(u"through memory").ToFile(backing.get());
    TAVString(u"bytes").ToAsciiFile(backing.get(), 1);
    backing->Seek(0, TAVStream::SEEK_FROM_START);
    TAVMemFile* mem = TAVMemFile::CreateFile(backing.get(), 0);
    ASSERT_NE(mem, nullptr);
    TAVString wide, narrow;
    wide.FromFile(mem);
    narrow.FromAsciiFile(mem);
    mem->Close();
    EXPECT_EQ(u16string(wide.c_str()), u"through memory");
    EXPECT_EQ(u16string(narrow.c_str()), u"bytes");
}

TEST(StringStreamTest, AsciiBytesAreSignExtended)
{
    // The three text bytes are read as signed, so 0x80 becomes 0xFF80 and 0xFF becomes 0xFFFF.
    // count is 4: three units plus the terminator.
    auto in = TAVOpenByteStream(string("\3\0\0\0A\x80\xFF\0", 8));
    TAVString s;
    s.FromAsciiFile(in.get());
    ASSERT_EQ(s.Length(), 3);
    EXPECT_EQ(s[0], u'A');
    EXPECT_EQ(s[1], 0xFF80);
    EXPECT_EQ(s[2], 0xFFFF);
    EXPECT_EQ(s.count, 4);
}

TEST(StringStreamTest, StoredTerminatorIsNotTrusted)
{
    // The stored terminator is X; the reader puts its own 0 after the stated length instead of
    // keeping it.
    auto wide = TAVOpenByteStream(string("\2\0\0\0a\0b\0X\0", 10));
    TAVString s;
    s.FromFile(wide.get());
    EXPECT_EQ(u16string(s.c_str()), u"ab");
    EXPECT_EQ(s[2], 0);

    auto narrow = TAVOpenByteStream(string("\2\0\0\0abX", 7));
    s.FromAsciiFile(narrow.get());
    EXPECT_EQ(u16string(s.c_str()), u"ab");
    EXPECT_EQ(s[2], 0);
}

TEST(StringStreamTest, CorruptLengthsLeaveTheStringEmpty)
{
    struct Case {
        const char* what;
        string bytes;
    };
    // Both readers reject each case. For example, a stored length of 4 with only abcd after it
    // leaves no room for the terminator in either encoding.
    const Case cases[] = {
        {"zero length", string("\0\0\0\0abc", 7)},
        {"negative length", string("\xFF\xFF\xFF\xFF" "abcd", 8)},
        {"huge length", string("\xFF\xFF\xFF\x7F" "abcd", 8)},
        {"length just past the data", string("\4\0\0\0abcd", 8)},
        {"length field cut short", string("\3\0", 2)},
        {"no data at all", ""},
    };
    for (const Case& c : cases) {
        for (bool ascii : {false, true}) {
            auto in = TAVOpenByteStream(c.bytes);
            // The previous text must be discarded even though the read fails.
            TAVString s(u"previous");
            if (ascii)
                s.FromAsciiFile(in.get());
            else
                s.FromFile(in.get());
            EXPECT_EQ(s.count, 0) << c.what << (ascii ? " (ascii)" : " (utf-16)");
            EXPECT_EQ(s.data, nullptr) << c.what;
        }
    }
}

TEST(StringStreamTest, AsciiLengthCountsBytesNotUnits)
{
    // Four bytes of text and a terminator are enough for a stored length of 4 in the
    // 8-bit encoding, though not in the UTF-16 one.
    string bytes("\4\0\0\0abcd\0", 9);
    auto narrow = TAVOpenByteStream(bytes);
    TAVString s;
    s.FromAsciiFile(narrow.get());
    EXPECT_EQ(u16string(s.c_str()), u"abcd");
    auto wide = TAVOpenByteStream(bytes);
    s.FromFile(wide.get());
    // The UTF-16 reader needs 8 bytes of text plus a 2-byte terminator after the length, but only
    // 5 bytes remain.
    EXPECT_EQ(s.count, 0);
}

TEST(StringStreamTest, NullStreamIsIgnored)
{
    TAVString s(u"kept");
    // Writes to a null stream do nothing, while reading from one empties the string.
    s.ToFile(nullptr);
    s.ToAsciiFile(nullptr, 1);
    EXPECT_EQ(u16string(s.c_str()), u"kept");
    s.FromFile(nullptr);
    EXPECT_EQ(s.count, 0);
}

}  // namespace
