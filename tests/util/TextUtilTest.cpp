/*
 * Checks TAVTextUtil's routines for wchar (UTF-16 unit) text against the C-library behaviour each
 * one mirrors: copying, searching, comparing, case mapping, number parsing and number formatting.
 * Most tests run a table of cases through one loop and stream the input as a label, so a failing
 * case names itself. The cases pin down edges a caller may rely on: units compare unsigned, only
 * ASCII letters fold, integer parsing wraps, and float formatting truncates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "TAVTextUtil.h"

namespace {

using std::u16string;

TEST(TextUtilTest, CopyAppendAndLength)
{
    // Sixteen units hold "abcde" and its terminator with room to spare; Strcpy and Strcat both
    // return their destination.
    wchar buf[16];
    EXPECT_EQ(TAVTextUtil::Strlen(u""), 0);
    EXPECT_EQ(TAVTextUtil::Strcpy(buf, u"abc"), buf);
    EXPECT_EQ(u16string(buf), u"abc");
    EXPECT_EQ(TAVTextUtil::Strcat(buf, u"de"), buf);
    EXPECT_EQ(u16string(buf), u"abcde");
    EXPECT_EQ(TAVTextUtil::Strlen(buf), 5);
}

TEST(TextUtilTest, StrncpyFollowsCRules)
{
    struct Case {
        const wchar* source;
        int n;
        u16string expected;  // all n units plus the untouched sentinel after them
    };
    const Case cases[] = {
        {u"ab", 5, u16string(u"ab\0\0\0#", 6)},  // the rest of the n units is zeroed
        {u"abcde", 5, u"abcde#"},                // no terminator when the source fills n
        {u"abcdefg", 3, u"abc#"},
        {u"", 2, u16string(u"\0\0#", 3)},
        {u"abc", 0, u"#"},
    };
    for (const Case& c : cases) {
        wchar buf[8];
        // Filling every unit with '#' makes any write past the n units visible, since Strncpy must
        // leave unit n untouched.
        for (wchar& w : buf) w = u'#';
        EXPECT_EQ(TAVTextUtil::Strncpy(buf, c.source, c.n), buf);
        // Compares n units plus one, so {u"ab", 5} must read a, b, three zeros and then the '#'
        // sentinel.
        EXPECT_EQ(u16string(buf, size_t(c.n) + 1), c.expected) << c.n;
    }
}

TEST(TextUtilTest, StrstrFindsFirstOccurrence)
{
    struct Case {
        const wchar* haystack;
        const wchar* needle;
        int expected;  // offset, or -1 for null
    };
    const Case cases[] = {
        {u"abcabc", u"bc", 1}, {u"abcabc", u"abc", 0}, {u"abcabc", u"cab", 2},
        {u"abc", u"", 0},      {u"", u"a", -1},        {u"abc", u"abcd", -1},
        {u"aab", u"ab", 1},    {u"abc", u"x", -1},
    };
    for (const Case& c : cases) {
        const wchar* hit = TAVTextUtil::Strstr(c.haystack, c.needle);
        // A null result maps to -1 and a match to its offset; an empty needle matches at 0, and a
        // needle longer than the haystack never matches.
        EXPECT_EQ(hit ? int(hit - c.haystack) : -1, c.expected)
            << std::string(c.haystack, c.haystack + TAVTextUtil::Strlen(c.haystack));
    }
}

TEST(TextUtilTest, StrchrAndStrrchr)
{
    const wchar* s = u"a.b.c";
    EXPECT_EQ(TAVTextUtil::Strchr(s, u'.'), s + 1);
    EXPECT_EQ(TAVTextUtil::Strrchr(s, u'.'), s + 3);
    EXPECT_EQ(TAVTextUtil::Strchr(s, u'x'), nullptr);
    EXPECT_EQ(TAVTextUtil::Strrchr(s, u'x'), nullptr);
    // Searching for the terminator finds it.
    EXPECT_EQ(TAVTextUtil::Strchr(s, 0), s + 5);
    // Strrchr also counts the terminator as part of the string, so both searches for 0 stop at s +
    // 5, the end of "a.b.c".
    EXPECT_EQ(TAVTextUtil::Strrchr(s, 0), s + 5);
}

TEST(TextUtilTest, CompareCaseSensitiveAndFolded)
{
    struct Case {
        const wchar* a;
        const wchar* b;
        int strcmp;   // -1, 0 or 1
        int stricmp;  // folded b - a
    };
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, 1},
        {u"abd", u"abc", 1, -1},
        {u"ab", u"abc", -1, 'c'},
        {u"ABC", u"abc", -1, 0},
        {u"Apple", u"banana", -1, 'b' - 'a'},
        {u"a", u"\xFFFF", -1, 0xFFFF - 'a'},  // units compare unsigned
        // Only A..Z fold: an accented capital stays different from its small letter.
        {u"\u00C9", u"\u00E9", -1, 0xE9 - 0xC9},
        {u"[", u"a", -1, 'a' - '['},  // "[" lies between the cases; no folding of it
    };
    for (const Case& c : cases) {
        // Strcmp yields only the sign, while Stricmp returns the difference of the folded units
        // taken as b minus a: "ab" against "abc" gives 'c' - 0 = 99.
        int cmp = TAVTextUtil::Strcmp(c.a, c.b);
        EXPECT_EQ(cmp, c.strcmp);
        EXPECT_EQ(TAVTextUtil::Stricmp(c.a, c.b), c.stricmp);
    }
}

TEST(TextUtilTest, CaseMappingIsAsciiOnly)
{
    // Only a..z and A..Z change; '{' and '@' sit just outside the letter ranges and é/É lie above
    // ASCII, so all of them stay as they are.
    EXPECT_EQ(TAVTextUtil::ToUpper(u'a'), u'A');
    EXPECT_EQ(TAVTextUtil::ToUpper(u'z'), u'Z');
    EXPECT_EQ(TAVTextUtil::ToUpper(u'A'), u'A');
    EXPECT_EQ(TAVTextUtil::ToUpper(u'{'), u'{');
    EXPECT_EQ(TAVTextUtil::ToUpper(u'\u00E9'), u'\u00E9');
    EXPECT_EQ(TAVTextUtil::ToLower(u'A'), u'a');
    EXPECT_EQ(TAVTextUtil::ToLower(u'Z'), u'z');
    EXPECT_EQ(TAVTextUtil::ToLower(u'@'), u'@');
    EXPECT_EQ(TAVTextUtil::ToLower(u'\u00C9'), u'\u00C9');
}

TEST(TextUtilTest, AtoiAndAtou)
{
    struct Case {
        const wchar* text;
        int atoi;
        uint32_t atou;
    };
    const Case cases[] = {
        {u"42", 42, 42},
        {u"   -17xyz", -17, uint32_t(-17)},  // "-" negates for Atou too
        {u"+8", 8, 8},
        {u"\t5", 0, 0},  // only code 32 is skipped
        {u"", 0, 0},
        {u"-", 0, 0},
        {u"abc", 0, 0},
        {u"12 34", 12, 12},
        {u"4294967295", -1, 4294967295u},
        {u"-2147483648", INT_MIN, 2147483648u},
        {u"4294967296", 0, 0},  // no overflow check: the value wraps
        {u"+-3", 0, 0},
    };
    // The label narrows each unit to a char for the failure message, and every text here is ASCII.
    // "4294967295" wraps to -1 through Atoi, and "4294967296" is 2^32, which wraps to 0 in both.
    for (const Case& c : cases) {
        std::string label(c.text, c.text + TAVTextUtil::Strlen(c.text));
        EXPECT_EQ(TAVTextUtil::Atoi(c.text), c.atoi) << label;
        EXPECT_EQ(TAVTextUtil::Atou(c.text), c.atou) << label;
    }
}

TEST(TextUtilTest, AtofParsesDecimalText)
{
    struct Case {
        const wchar* text;
        float expected;
    };
    const Case cases[] = {
        {u"1.5", 1.5f},    {u"  -0.25", -0.25f}, {u"+3", 3.0f},   {u"2e3", 2000.0f},
        {u"1.25E-2", 0.0125f}, {u".5x", 0.5f},   {u"abc", 0.0f},  {u"", 0.0f},
        {u"7.\u00E9", 7.0f},
    };
    // Parsing stops at the first unit that cannot continue the number, so ".5x" gives 0.5 and
    // "7.é" gives 7; text with no digits gives 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TAVTextUtil::Atof(c.text), c.expected);
    // 1e99 is beyond the float range, so Atof yields infinity rather than a clamped value.
    EXPECT_TRUE(std::isinf(TAVTextUtil::Atof(u"1e99")));
}

TEST(TextUtilTest, IntegerText)
{
    wchar buf[16];
    EXPECT_EQ(u16string(TAVTextUtil::StrFromInt(buf, 0)), u"0");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromInt(buf, -305)), u"-305");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromInt(buf, INT_MAX)), u"2147483647");
    // INT_MIN has no positive int counterpart, so this case checks that all its digits come out;
    // eleven units plus the terminator fit the 16-unit buffer.
    EXPECT_EQ(u16string(TAVTextUtil::StrFromInt(buf, INT_MIN)), u"-2147483648");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromUInt(buf, 0)), u"0");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromUInt(buf, 4294967295u)), u"4294967295");
}

TEST(TextUtilTest, FloatTextTruncatesWithoutRounding)
{
    struct Case {
        double value;
        int decimals;
        u16string expected;
    };
    const Case cases[] = {
        {2.5, 6, u"2.500000"},
        {0.999999999, 3, u"0.999"},  // truncated, never rounded up
        {-3.75, 2, u"-3.75"},
        {-0.25, 6, u"-0.250000"},  // the sign survives a zero integer part
        {7.0, 0, u"7."},
        {123456789012.5, 1, u"123456789012.5"},
        {1e20, 1, u"100000000000000000000.0"},
        {0.0, 2, u"0.00"},
    };
    // Each case truncates to `decimals` digits after the point: 0.999999999 with 3 gives "0.999",
    // and 0 decimals still ends with ".".
    for (const Case& c : cases) {
        wchar buf[64];
        EXPECT_EQ(u16string(TAVTextUtil::StrFromFloat(buf, c.value, c.decimals)), c.expected)
            << c.value;
    }
    wchar buf[16];
    EXPECT_EQ(u16string(TAVTextUtil::StrFromFloat(buf, INFINITY, 6)), u"inf");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromFloat(buf, -INFINITY, 6)), u"-inf");
    EXPECT_EQ(u16string(TAVTextUtil::StrFromFloat(buf, NAN, 6)), u"nan");
}

TEST(TextUtilTest, FloatTextOfTheLargestDoubleIsExact)
{
    wchar buf[400];
    u16string text = TAVTextUtil::StrFromFloat(buf, 1.7976931348623157e308, 0);
    // The largest double is about 1.8e308, so its integer part has 309 digits; with 0 decimals the
    // text is those digits and the point, which fits the 400-unit buffer.
    EXPECT_EQ(text.size(), 310u);  // 309 digits and "."
    EXPECT_EQ(text.substr(0, 17), u"17976931348623157");
    EXPECT_EQ(text.back(), u'.');
}

}  // namespace
