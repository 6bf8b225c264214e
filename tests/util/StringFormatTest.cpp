// The two layouts of the formatting engine: TAVString::Format (the system's own rules) and
// TAVTextUtil::Sprintf/Snprintf (the C library's rules).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "TAVString.h"

namespace {

using std::u16string;

// Runs TAVString::Format and returns a copy of the result, so each case compares plain u16string
// values.
template <class... Args>
u16string Format(const wchar* fmt, Args... args)
{
    TAVString s;
    s.Format(fmt, args...);
    return u16string(s.c_str());
}

// Also checks that the count Sprintf returns equals the length of the terminated text it wrote.
template <class... Args>
u16string Sprintf(const wchar* fmt, Args... args)
{
    wchar buf[TAVTextUtil::SPRINTF_MAX];
    int written = TAVTextUtil::Sprintf(buf, fmt, args...);
    EXPECT_EQ(written, TAVTextUtil::Strlen(buf));
    return u16string(buf);
}

// Narrows each UTF-16 unit to a char for failure messages; the formats passed here are ASCII, so
// the text reads the same.
std::string Narrow(const wchar* s)
{
    return std::string(s, s + TAVTextUtil::Strlen(s));
}

template <class T>
struct Case {
    const wchar* fmt;
    T value;
    u16string expected;
};

// ---- System layout -------------------------------------------------------------------

TEST(FormatTest, SignedIntegersPadAfterByDefault)
{
    // In this layout '-' means the reverse of the C flag: without it the padding follows the text,
    // and with it the padding comes first. For example, %5d on 42 gives 42 and then three spaces.
    const Case<int> cases[] = {
        {u"%d", 42, u"42"},
        {u"%5d|", 42, u"42   |"},   // default: spaces after the text
        {u"%-5d|", 42, u"   42|"},  // "-": spaces before
        {u"%05d", 42, u"00042"},
        {u"%05d", -42, u"00-42"},   // zeros go in front of the sign
        {u"%-05d", 42, u"00042"},   // "0" wins over "-"
        {u"%2d", 12345, u"12345"},  // never truncated
        {u"%+d", 5, u"+5"},
        {u"%+d", -5, u"-5"},
        {u"%+4d|", 0, u"+0  |"},
        {u"% d", 5, u"5"},  // " " and "#" are accepted without effect
        {u"%#d", 5, u"5"},
        {u"%.3d", 5, u"5"},  // precision does not apply to integers
        {u"%d", INT_MIN, u"-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
    EXPECT_EQ(Format(u"%i %D %I", 1, -2, 3), u"1 -2 3");
}

TEST(FormatTest, UnsignedConversions)
{
    // %b writes binary, and the upper-case letters convert like their lower-case forms; among the
    // digit-writing conversions only %X changes the digit case.
    const Case<uint32_t> cases[] = {
        {u"%u", 4294967295u, u"4294967295"},
        {u"%U", 0, u"0"},
        {u"%+u", 5, u"5"},  // "+" is only for signed conversions
        {u"%o", 8, u"10"},
        {u"%O", 511, u"777"},
        {u"%b", 5, u"101"},
        {u"%B", 0, u"0"},
        {u"%x", 0xBEEF, u"beef"},
        {u"%X", 0xBEEF, u"BEEF"},
        {u"%02X", 10, u"0A"},
        {u"%8b|", 6, u"110     |"},
        {u"%-6x|", 255, u"    ff|"},
        {u"%x", 0xFFFFFFFFu, u"ffffffff"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
}

TEST(FormatTest, FixedNotationTruncatesAndDropsTrailingZeros)
{
    // Decimals are cut, not rounded, and trailing zeros are then removed. %.0f on 0.125 uses six
    // decimals, 0.125000, which drops to 0.125. 1e25 prints as the exact value of the nearest
    // double, not as the decimal literal.
    const Case<double> cases[] = {
        {u"%f", 10.0, u"10."},  // the "." stays when every decimal is gone
        {u"%f", 2.5, u"2.5"},
        {u"%f", 0.1, u"0.1"},
        {u"%f", 0.0, u"0."},
        {u"%f", -1.25, u"-1.25"},
        {u"%F", -0.0, u"0."},
        {u"%.2f", 2.999, u"2.99"},  // truncated, not rounded
        {u"%.0f", 0.125, u"0.125"},  // precision below 1 means 6
        {u"%f", 1.0000001, u"1."},   // six zeros, all dropped
        {u"%g", 1.5, u"1.5"},
        {u"%G", 1.5, u"1.5"},
        {u"%+f", 1.5, u"+1.5"},
        {u"%8f|", 1.5, u"1.5     |"},
        {u"%-8f|", 1.5, u"     1.5|"},
        {u"%08f", -1.5, u"0000-1.5"},
        {u"%f", 1e20, u"100000000000000000000."},
        {u"%f", 1e25, u"10000000000000000905969664."},  // beyond 64 bits, still exact
        {u"%f", INFINITY, u"inf"},
        {u"%f", -INFINITY, u"-inf"},
        {u"%f", NAN, u"nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
}

TEST(FormatTest, ExponentNotationHasThreeExponentDigits)
{
    // The mantissa keeps at most six decimals, cut rather than rounded. 2^1000 is
    // 1.0715086071e+301, so rounding would give 1.071508 then 1.071509, yet the expected text is
    // 1.071508. Trailing zeros drop as in %f, which leaves 5.e-001 for 0.5.
    const Case<double> cases[] = {
        {u"%e", 0.5, u"5.e-001"},
        {u"%E", 0.5, u"5.E-001"},
        {u"%e", 12345.0, u"1.2345e+004"},
        {u"%e", -2.5, u"-2.5e+000"},
        {u"%e", 100.0, u"1.e+002"},  // the mantissa is brought below 10
        {u"%e", 10.0, u"1.e+001"},
        {u"%e", 0x1p-1000, u"9.332636e-302"},  // 2^-1000 = 9.3326361850e-302
        {u"%e", 0x1p+1000, u"1.071508e+301"},  // 2^1000 = 1.0715086071e+301
        {u"%e", 0.0, u"0.e+000"},
        {u"%e", INFINITY, u"inf"},
        {u"%e", -INFINITY, u"-inf"},
        {u"%E", NAN, u"NAN"},
        {u"%12e|", 0.5, u"5.e-001     |"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
}

TEST(FormatTest, StringsAndCharactersAreNeverPadded)
{
    // Width and precision are both ignored for %s, and %S changes only the letters a to z.
    const Case<const wchar*> strings[] = {
        {u"%s", u"abc", u"abc"},
        {u"%5s|", u"abc", u"abc|"},
        {u"%-5s|", u"abc", u"abc|"},
        {u"%S", u"abc\u00e9", u"ABC\u00e9"},  // ASCII letters only
        {u"%s", nullptr, u"(null)"},
        {u"%S", nullptr, u"(null)"},
        {u"%.1s", u"abc", u"abc"},
    };
    for (const auto& c : strings) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
    // The argument is an int holding one UTF-16 unit. %C uppercases it, and a width has no effect.
    const Case<int> chars[] = {
        {u"%c", 'x', u"x"},
        {u"%C", 'x', u"X"},
        {u"%3c|", 'x', u"x|"},
        {u"%c", 0x263A, u"\u263A"},
    };
    for (const auto& c : chars) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << Narrow(c.fmt);
}

TEST(FormatTest, PointersAreUpperHexWithAtLeastEightDigits)
{
    // Zeros fill %p to eight digits. A width, with or without '-', is ignored, as the %-12p case
    // shows.
    EXPECT_EQ(Format(u"%p", reinterpret_cast<void*>(0x1F)), u"0000001F");
    EXPECT_EQ(Format(u"%P", reinterpret_cast<void*>(0xABCDEF12)), u"ABCDEF12");
    EXPECT_EQ(Format(u"%-12p|", reinterpret_cast<void*>(0x1F)), u"0000001F|");
    // Runs only where pointers are 64 bits wide, since the value does not fit in 32 bits.
    if (sizeof(void*) == 8) {
        // A 64-bit address is written whole, not cut to its low 32 bits.
        EXPECT_EQ(Format(u"%p", reinterpret_cast<void*>(uintptr_t(0x123456789ABCull))),
                  u"123456789ABC");
    }
}

TEST(FormatTest, ArgumentsStayInStep)
{
    // "%n" consumes its argument and writes nothing.
    EXPECT_EQ(Format(u"%n%d", 7, 8), u"8");
    // An unknown conversion writes nothing and leaves the argument for the next field.
    EXPECT_EQ(Format(u"[%y%d]", 5), u"[5]");
    // The * takes the precision 2 from the list before the double is read, so 1.239 is cut to 1.23
    // and the next %d still reads 4.
    EXPECT_EQ(Format(u"%.*f|%d", 2, 1.239, 4), u"1.23|4");
    // A width taken by * follows the same rule as a written one, so the padding goes after the 7.
    EXPECT_EQ(Format(u"%*d|", 4, 7), u"7   |");
    EXPECT_EQ(Format(u"%s=%d (%x)", u"key", -3, 255u), u"key=-3 (ff)");
}

TEST(FormatTest, LiteralTextAndPercentSigns)
{
    EXPECT_EQ(Format(u"plain text"), u"plain text");
    EXPECT_EQ(Format(u"100%%"), u"100%");
    EXPECT_EQ(Format(u"cut %5"), u"cut ");  // a field left open at the end writes nothing
    EXPECT_EQ(Format(u"\u00e9\u263a"), u"\u00e9\u263a");
}

TEST(FormatTest, SizesTheStringExactly)
{
    // Format replaces the old, longer content and allocates just enough. 12-ab is five units, so
    // count and capacity are both 6 with the terminator.
    TAVString s(u"previous content that is longer");
    s.Format(u"%d-%s", 12, u"ab");
    EXPECT_EQ(u16string(s.c_str()), u"12-ab");
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.capacity, 6);

    // An empty result releases the storage and leaves count at 0, while c_str still returns empty
    // text.
    s.Format(u"%s", u"");
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(u16string(s.c_str()), u"");
}

TEST(FormatTest, ArgumentsMayPointIntoTheStringItself)
{
    TAVString s(u"abc");
    // Both arguments point into s's own storage, so they must still read abc while the new text is
    // built.
    s.Format(u"%s/%s", s.c_str(), s.c_str());
    EXPECT_EQ(u16string(s.c_str()), u"abc/abc");

    TAVString f(u"<%d>");
    // Here the format string itself lives in the storage being replaced.
    f.Format(f.c_str(), 9);
    EXPECT_EQ(u16string(f.c_str()), u"<9>");
}

TEST(FormatTest, HugeWidthsAreCapped)
{
    TAVString s;
    // The width is too large for an int. The output stops at 65535 units, with the digit first
    // because the padding goes after it.
    s.Format(u"%99999999999d", 1);
    EXPECT_EQ(s.Length(), 65535);
    EXPECT_EQ(s.c_str()[0], u'1');
}

// ---- C library layout ----------------------------------------------------------------

TEST(SprintfTest, IntegersFollowCConventions)
{
    // These are the C rules: text is right-justified by default, zeros go after the sign,
    // precision is a minimum digit count, and %.0d on zero writes no digits.
    const Case<int> cases[] = {
        {u"%5d|", 42, u"   42|"},  // right-justified
        {u"%-5d|", 42, u"42   |"},
        {u"%05d", -42, u"-0042"},  // zeros after the sign
        {u"%-05d|", 42, u"42   |"},
        {u"%.3d", 5, u"005"},
        {u"%6.3d|", -5, u"  -005|"},
        {u"%.0d|", 0, u"|"},
        {u"%+d", 5, u"+5"},
        {u"% d", 5, u" 5"},
        {u"%ld", -7, u"-7"},  // length modifiers are accepted
        {u"%d", INT_MIN, u"-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sprintf(c.fmt, c.value), c.expected) << Narrow(c.fmt);
    // The # prefix is left off for zero, and %#o gives 010 for 8 by adding one leading zero.
    const Case<uint32_t> unsignedCases[] = {
        {u"%#x", 255, u"0xff"},
        {u"%#X", 255, u"0XFF"},
        {u"%#x", 0, u"0"},
        {u"%#o", 8, u"010"},
        {u"%08X", 0xBEEF, u"0000BEEF"},
        {u"%b", 5, u"101"},
        {u"%hu", 65535, u"65535"},
    };
    for (const auto& c : unsignedCases)
        EXPECT_EQ(Sprintf(c.fmt, c.value), c.expected) << Narrow(c.fmt);
}

TEST(SprintfTest, FloatsAreRounded)
{
    // Unlike the system layout, these round. %.1f on 0.96 carries into the units digit and gives
    // 1.0, and %f keeps all six decimals.
    const Case<double> cases[] = {
        {u"%f", 10.0, u"10.000000"},
        {u"%.1f", 0.96, u"1.0"},
        {u"%.2f", 3.14159, u"3.14"},
        {u"%8.3f|", -1.5, u"  -1.500|"},
        {u"%-8.1f|", 1.5, u"1.5     |"},
        {u"%08.2f", -1.5, u"-0001.50"},
        {u"%e", 12345.678, u"1.234568e+04"},
        {u"%g", 0.0001, u"0.0001"},
        {u"%f", INFINITY, u"inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sprintf(c.fmt, c.value), c.expected) << Narrow(c.fmt);
    // A field longer than any small scratch buffer.
    EXPECT_EQ(Sprintf(u"%f", 1e200).size(), size_t(std::snprintf(nullptr, 0, "%f", 1e200)));
}

TEST(SprintfTest, StringsAndCharactersArePadded)
{
    // Width pads before the text unless '-' is given, and precision cuts the string, so %.2s on
    // abc gives ab.
    const Case<const wchar*> strings[] = {
        {u"%s", u"abc", u"abc"},       {u"%5s|", u"abc", u"  abc|"},
        {u"%-5s|", u"abc", u"abc  |"}, {u"%.2s", u"abc", u"ab"},
        {u"%ls", u"wide", u"wide"},    {u"%s", nullptr, u"(null)"},
        {u"%S", u"abc", u"ABC"},
    };
    for (const auto& c : strings) EXPECT_EQ(Sprintf(c.fmt, c.value), c.expected) << Narrow(c.fmt);
    EXPECT_EQ(Sprintf(u"%3c|%-3c|", 'x', 'y'), u"  x|y  |");
    EXPECT_EQ(Sprintf(u"%10p|", reinterpret_cast<void*>(0x1F)), u"  0000001F|");
}

TEST(SprintfTest, PrecisionBoundsAnUnterminatedString)
{
    // The precision must stop reading after three units, because the array has no terminator to
    // stop at.
    const wchar letters[3] = {u'a', u'b', u'c'};  // no terminator
    EXPECT_EQ(Sprintf(u"%.3s", letters), u"abc");
}

TEST(SprintfTest, SharesTheConversionTable)
{
    // %n, unknown conversions and %% behave as they do in the system layout.
    EXPECT_EQ(Sprintf(u"%n%d", 7, 8), u"8");
    EXPECT_EQ(Sprintf(u"[%y%d]", 5), u"[5]");
    EXPECT_EQ(Sprintf(u"100%%"), u"100%");
    EXPECT_EQ(Sprintf(u"%*d|%-*d|", 4, 7, 3, 1), u"   7|1  |");
    EXPECT_EQ(Sprintf(u"%*d|", -4, 7), u"7   |");  // a negative width left-justifies
}

TEST(SprintfTest, TruncatesToTheBufferAndAlwaysTerminates)
{
    // size is the buffer length in units passed to Snprintf, written is the count it must return,
    // and text is what the buffer must hold.
    struct TruncCase {
        int size;
        int written;
        u16string text;
    };
    // Each result is the number of units stored, not the length of the full text. A size of 4
    // keeps abc plus a terminator and returns 3, although abcdefgh is 8 long; a size of 1 holds
    // only the terminator.
    const TruncCase cases[] = {
        {1, 0, u""}, {4, 3, u"abc"}, {9, 8, u"abcdefgh"}, {20, 8, u"abcdefgh"},
    };
    for (const TruncCase& c : cases) {
        wchar buf[32];
        // The # fill shows whether any unit at or past the given size was written.
        for (wchar& w : buf) w = u'#';
        EXPECT_EQ(TAVTextUtil::Snprintf(buf, c.size, u"%s", u"abcdefgh"), c.written);
        EXPECT_EQ(u16string(buf), c.text);
        EXPECT_EQ(buf[c.size], u'#') << "wrote past the given size " << c.size;
    }
    wchar untouched[2] = {u'#', u'#'};
    // A size of 0 writes nothing at all, not even a terminator.
    EXPECT_EQ(TAVTextUtil::Snprintf(untouched, 0, u"abc"), 0);
    EXPECT_EQ(untouched[0], u'#');
}

TEST(SprintfTest, SprintfStopsAtItsFixedLimit)
{
    // The eight spare units past SPRINTF_MAX expose any write beyond the limit.
    wchar buf[TAVTextUtil::SPRINTF_MAX + 8];
    for (wchar& w : buf) w = u'#';
    // A width of 2000 exceeds the limit, so the text stops at SPRINTF_MAX - 1 units and the
    // terminator takes the last slot.
    int written = TAVTextUtil::Sprintf(buf, u"%2000d", 1);
    EXPECT_EQ(written, TAVTextUtil::SPRINTF_MAX - 1);
    EXPECT_EQ(buf[TAVTextUtil::SPRINTF_MAX - 1], 0);
    EXPECT_EQ(buf[TAVTextUtil::SPRINTF_MAX], u'#');
}

// Builds a real va_list from its variadic arguments, so Vsnprintf is tested the way a forwarding
// caller would use it.
int ForwardToVsnprintf(wchar* buf, int size, const wchar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int written = TAVTextUtil::Vsnprintf(buf, size, fmt, args);
    va_end(args);
    return written;
}

TEST(SprintfTest, VsnprintfTakesAForwardedList)
{
    wchar buf[32];
    EXPECT_EQ(ForwardToVsnprintf(buf, 32, u"%s:%d", u"line", 12), 7);
    EXPECT_EQ(u16string(buf), u"line:12");
}

}  // namespace
