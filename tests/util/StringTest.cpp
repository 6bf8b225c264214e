/*
 * Tests TAVString's storage rules and text operations. count includes the terminator, and strings
 * built from empty or null text have count 0 and null data while c_str still returns readable
 * empty text. Assignment and the numeric constructors allocate exactly count units, whereas
 * appending grows capacity by a formula. The tests also cover arguments that point into the string
 * itself, index clamping in the substring methods, searching, and strings made with Create and
 * freed with Release.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TAVString.h"

namespace {

using std::u16string;

u16string Text(const TAVString& s)
{
    return u16string(s.c_str());
}

TEST(StringTest, EmptyStringOwnsNoStorageAndReadsAsEmptyText)
{
    TAVString fromEmpty(u"");
    TAVString fromNull(static_cast<const wchar*>(nullptr));
    TAVString assigned(u"abc");
    assigned = u"";
    // All three routes to empty text must end in the same state: no storage, yet a non-null c_str.
    for (const TAVString* s : {&fromEmpty, &fromNull, &assigned}) {
        EXPECT_EQ(s->count, 0);
        EXPECT_EQ(s->data, nullptr);
        EXPECT_EQ(s->Length(), 0);
        ASSERT_NE(s->c_str(), nullptr);
        EXPECT_EQ(s->c_str()[0], 0);
    }
}

TEST(StringTest, AssignmentAllocatesExactly)
{
    TAVString s(u"hello");
    // Five units plus the terminator, with capacity allocated to match.
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.capacity, 6);
    s = u"hi";
    EXPECT_EQ(s.capacity, 3);
    TAVString copy(s);
    EXPECT_NE(copy.data, s.data);  // copies never share storage
    EXPECT_EQ(Text(copy), u"hi");
    const TAVString& alias = s;
    s = alias;  // self-assignment keeps the text
    EXPECT_EQ(Text(s), u"hi");
    // Assigning the string's own buffer, or a part of it, must read the source before the old
    // storage goes.
    s = s.c_str();
    EXPECT_EQ(Text(s), u"hi");
    s = s.c_str() + 1;  // a part of itself
    EXPECT_EQ(Text(s), u"i");
}

TEST(StringTest, PointerAndCountConstructorStopsAtTerminator)
{
    TAVString part(u"abcdef", 3);
    EXPECT_EQ(Text(part), u"abc");
    TAVString shortSource(u"ab", 5);
    // The count is 6 even though the source ends after two units, because the copy stops at the
    // source's terminator.
    EXPECT_EQ(shortSource.count, 6);  // n + 1 units whatever the source holds
    EXPECT_EQ(Text(shortSource), u"ab");
}

TEST(StringTest, AppendGrowsByTheArrayRule)
{
    TAVString s;
    s += u"";
    // Appending empty text to an empty string allocates nothing.
    EXPECT_EQ(s.count, 0);
    s += u"ab";
    EXPECT_EQ(s.count, 3);
    // With count 3 the capacity becomes 3 + 3 * 3 / 8 + 32, which is 3 + 1 + 32 = 36 under integer
    // division.
    EXPECT_EQ(s.capacity, 3 + 3 * 3 / 8 + 32);
    s += TAVString(u"cd");
    EXPECT_EQ(Text(s), u"abcd");
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(Text(s + u"!" + TAVString(u"?")), u"abcd!?");
    EXPECT_EQ(Text(s), u"abcd");
}

TEST(StringTest, AppendingItselfOrAPartOfItself)
{
    TAVString s(u"ab");
    s += s;
    EXPECT_EQ(Text(s), u"abab");
    // Each pass appends the text after the first unit, so the length goes 4, 7, 13, 25, 49, 97,
    // outgrowing the capacity while the source still lies in the old buffer.
    for (int i = 0; i < 5; ++i) s += s.c_str() + 1;  // forces reallocations mid-append
    EXPECT_EQ(s.Length(), 4 + 3 + 6 + 12 + 24 + 48);
    EXPECT_EQ(Text(s.Left(7)), u"ababbab");
}

TEST(StringTest, Comparison)
{
    TAVString s(u"abc");
    EXPECT_TRUE(s == u"abc");
    EXPECT_TRUE(s != u"ABC");
    EXPECT_TRUE(s == TAVString(u"abc"));
    EXPECT_TRUE(TAVString() == u"");
    EXPECT_TRUE(TAVString() == static_cast<const wchar*>(nullptr));
}

TEST(StringTest, SubstringsClampEveryIndex)
{
    const TAVString s(u"abcdef");
    struct Case {
        TAVString value;
        u16string expected;
    };
    // Out-of-range arguments are clamped to the string. Mid(-5, 2) starts at 0 and gives ab,
    // Mid(4, 99) stops at the end, and a negative count gives empty text.
    const Case cases[] = {
        {s.Left(2), u"ab"},       {s.Left(0), u""},         {s.Left(-3), u""},
        {s.Left(99), u"abcdef"},  {s.Right(2), u"ef"},      {s.Right(0), u""},
        {s.Right(-1), u""},       {s.Right(99), u"abcdef"}, {s.Mid(2, 3), u"cde"},
        {s.Mid(4, 99), u"ef"},    {s.Mid(-5, 2), u"ab"},    {s.Mid(6, 1), u""},
        {s.Mid(99, 1), u""},      {s.Mid(1, -2), u""},      {s.Mid(3), u"def"},
        {s.Mid(-1), u"abcdef"},   {TAVString().Mid(0, 3), u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Text(cases[i].value), cases[i].expected) << "case " << i;
}

TEST(StringTest, FindAndReverseFind)
{
    struct Case {
        const wchar* text;
        const wchar* needle;
        int first, last;
    };
    // Overlapping matches count, so aa in aaa is found at 0 forwards and at 1 backwards; a needle
    // longer than the text is never found.
    const Case cases[] = {
        {u"a\\b\\c", u"\\", 1, 3},
        {u"abcabc", u"abc", 0, 3},
        {u"aaa", u"aa", 0, 1},
        {u"abc", u"x", -1, -1},
        {u"abc", u"abcd", -1, -1},
        {u"abc", u"", 0, -1},  // an empty needle: found at 0 forwards, never backwards
        {u"", u"a", -1, -1},
    };
    for (const Case& c : cases) {
        TAVString s(c.text);
        EXPECT_EQ(s.Find(c.needle), c.first);
        EXPECT_EQ(s.ReverseFind(c.needle), c.last);
    }
}

TEST(StringTest, UpperFoldsAsciiOnly)
{
    EXPECT_EQ(Text(TAVString(u"Title.rle \u00e9").Upper()), u"TITLE.RLE \u00e9");
    EXPECT_EQ(TAVString().Upper().count, 0);
}

TEST(StringTest, NumericConstructorsPadWithZerosInFront)
{
    struct Case {
        TAVString value;
        u16string expected;
    };
    // The second argument is a minimum width filled with zeros in front of any sign, so -5 with 4
    // gives 00-5, and 2.75 with 10 gives the ten units 002.750000.
    const Case cases[] = {
        {TAVString(7, 3), u"007"},
        {TAVString(-5, 4), u"00-5"},  // the zeros go before the sign
        {TAVString(12345, 3), u"12345"},
        {TAVString(0, 0), u"0"},
        {TAVString(INT_MIN, 0), u"-2147483648"},
        {TAVString(uint32_t(4000000000u), 12), u"004000000000"},
        {TAVString(static_cast<unsigned char>(200), 4), u"0200"},
        {TAVString(static_cast<char>(-3), 0), u"-3"},  // sign-extended on every host
        {TAVString(static_cast<unsigned short>(65535), 0), u"65535"},
        {TAVString(static_cast<short>(-32768), 0), u"-32768"},
        {TAVString(1.5f, 0, 0, false), u"1.500000"},
        {TAVString(2.75, 10, 3, true), u"002.750000"},
        {TAVString(-0.5, 0, 0, false), u"-0.500000"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Text(cases[i].value), cases[i].expected) << "case " << i;
        // Each constructor allocates exactly count units.
        EXPECT_EQ(cases[i].value.capacity, cases[i].value.count) << "case " << i;
    }
}

TEST(StringTest, LeftPadAndRightPadKeepOnlyShorterParts)
{
    TAVString s(u"abcd");
    struct Case {
        int n;
        u16string left, right;
    };
    // A part is kept only when n is positive and below the length: LeftPad(3) on abcd gives abc
    // and RightPad(3) gives bcd, while 4 or more gives empty text.
    const Case cases[] = {
        {2, u"ab", u"cd"}, {0, u"", u""}, {3, u"abc", u"bcd"},
        {4, u"", u""},  // n equal to the length gives the empty string
        {9, u"", u""},   {-1, u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(s.LeftPad(c.n)), c.left) << c.n;
        EXPECT_EQ(Text(s.RightPad(c.n)), c.right) << c.n;
    }
}

TEST(StringTest, ChrMakesAOneCharacterString)
{
    TAVString s = TAVString::Chr(u'\u263A');
    EXPECT_EQ(s.Length(), 1);
    EXPECT_EQ(Text(s), u"\u263A");
}

TEST(StringTest, CreateAndRelease)
{
    TAVString* empty = TAVString::Create();
    TAVString* fromText = TAVString::Create(u"entry");
    TAVString source(u"copy");
    TAVString* fromString = TAVString::Create(source);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(fromText, nullptr);
    ASSERT_NE(fromString, nullptr);
    EXPECT_EQ(empty->count, 0);
    EXPECT_EQ(Text(*fromText), u"entry");
    EXPECT_EQ(Text(*fromString), u"copy");
    // Create copies the source's text into new storage rather than sharing it.
    EXPECT_NE(fromString->data, source.data);
    empty->Release();
    fromText->Release();
    fromString->Release();  // leaks or double frees show up under the sanitizers
}

}  // namespace
