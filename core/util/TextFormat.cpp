#include "TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tavtext {
namespace {

// Width and precision are capped so that a corrupt or hostile format cannot ask for
// gigabytes of padding; no real field comes near this.
constexpr int MAX_FIELD = 65535;
// A double's fraction has at most 1074 binary digits, so no decimal digit beyond this
// many can be non-zero; the system's float fields stop there.
constexpr int MAX_FRACTION_DIGITS = 1100;
// Exponent notation appends "e", a sign and three digits.
constexpr int EXPONENT_UNITS = 5;
// Enough for a sign and the longest fixed or exponent text of the system convention.
constexpr int FLOAT_BUFFER = 1 + MAX_INTEGER_DIGITS + 1 + MAX_FRACTION_DIGITS + EXPONENT_UNITS;
// A 64-bit value in base 2, the longest integer text.
constexpr int INTEGER_BUFFER = 64;
// Pointers are written with at least the 8 hex digits of a 32-bit address, as the
// system's text always had them; 64-bit addresses grow to 16 digits rather than being cut,
// so two different pointers never print the same.
constexpr int MIN_POINTER_DIGITS = 8;

wchar UpperAscii(wchar c)
{
    return (c >= u'a' && c <= u'z') ? wchar(c - u'a' + u'A') : c;
}

// Receives the formatted units: stores those that fit and counts all of them, so one code
// path both measures and writes.
class Sink {
public:
    Sink(wchar* out, int64_t capacity) : out_(out), capacity_(out ? capacity : 0) {}

    void Put(wchar c)
    {
        if (total_ < capacity_) out_[total_] = c;
        ++total_;
    }
    void Put(const wchar* s, int64_t n, bool upper = false)
    {
        for (int64_t i = 0; i < n; ++i) Put(upper ? UpperAscii(s[i]) : s[i]);
    }
    void PutAscii(const char* s, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i) Put(wchar(static_cast<unsigned char>(s[i])));
    }
    void Repeat(wchar c, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i) Put(c);
    }
    int64_t Total() const { return total_; }

private:
    wchar* out_;
    int64_t capacity_;
    int64_t total_ = 0;
};

// One "%" field as parsed from the format.
struct FieldSpec {
    bool minus = false;
    bool plus = false;
    bool zero = false;
    bool alternate = false;
    bool space = false;
    int width = 0;
    int precision = -1;  // -1: none given
    wchar conversion = 0;
};

// An integer argument, split into sign and magnitude so that the most negative int and
// 64-bit pointers need no special case.
struct IntegerField {
    bool isSigned = false;
    bool negative = false;
    uint64_t magnitude = 0;
    int base = 10;
    bool upper = false;
};

int WriteDigits(wchar* out, uint64_t v, int base, bool upper)
{
    const char* digitSet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    wchar reversed[INTEGER_BUFFER];
    int n = 0;
    do {
        reversed[n++] = wchar(digitSet[v % unsigned(base)]);
        v /= unsigned(base);
    } while (v != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

int64_t PadCount(const FieldSpec& conv, int64_t length)
{
    return conv.width > length ? conv.width - length : 0;
}

int WriteNonFinite(wchar* out, double v)
{
    const char* text = std::isnan(v) ? "nan" : "inf";
    for (int i = 0; i < 3; ++i) out[i] = wchar(text[i]);
    return 3;
}

// Exponent notation of a non-negative magnitude: the mantissa brought into [1, 10) and
// written like a fixed field, then "e", the sign of the power and three power digits.
int WriteExponent(wchar* out, double magnitude, int decimals)
{
    int power = 0;
    if (magnitude != 0) {
        // Division by 10 keeps the mantissa closer to the true value than multiplying by
        // 0.1 would; the loops end because the magnitude is finite and non-zero.
        while (magnitude >= 10) {
            magnitude /= 10;
            ++power;
        }
        while (magnitude < 1) {
            magnitude *= 10;
            --power;
        }
    }
    int n = WriteTruncatedFixed(out, magnitude, decimals, true);
    out[n++] = u'e';
    out[n++] = power < 0 ? u'-' : u'+';
    int absPower = power < 0 ? -power : power;
    out[n++] = wchar(u'0' + absPower / 100 % 10);
    out[n++] = wchar(u'0' + absPower / 10 % 10);
    out[n++] = wchar(u'0' + absPower % 10);
    return n;
}

// The string class's own layout rules.
struct SystemConvention {
    static constexpr bool LENGTH_MODIFIERS = false;

    // Padding goes after the text unless "0" (zeros before) or "-" (spaces before).
    template <class Body>
    static void Pad(Sink& sink, const FieldSpec& conv, int64_t length, Body writeBody)
    {
        int64_t pad = PadCount(conv, length);
        if (conv.zero)
            sink.Repeat(u'0', pad);
        else if (conv.minus)
            sink.Repeat(u' ', pad);
        writeBody();
        if (!conv.zero && !conv.minus) sink.Repeat(u' ', pad);
    }

    static void Integer(Sink& sink, const FieldSpec& conv, const IntegerField& field)
    {
        wchar digits[INTEGER_BUFFER];
        int n = WriteDigits(digits, field.magnitude, field.base, field.upper);
        wchar sign = 0;
        if (field.negative)
            sign = u'-';
        else if (field.isSigned && conv.plus)
            sign = u'+';
        Pad(sink, conv, n + (sign ? 1 : 0), [&] {
            if (sign) sink.Put(sign);
            sink.Put(digits, n);
        });
    }

    static void Pointer(Sink& sink, const FieldSpec&, uintptr_t v)
    {
        wchar digits[INTEGER_BUFFER];
        int n = WriteDigits(digits, v, 16, true);
        sink.Repeat(u'0', MIN_POINTER_DIGITS - n);
        sink.Put(digits, n);
    }

    static void Float(Sink& sink, const FieldSpec& conv, double v)
    {
        wchar text[FLOAT_BUFFER];
        int n = 0;
        if (std::signbit(v) && !std::isnan(v) && v != 0)
            text[n++] = u'-';
        else if (conv.plus && !std::isnan(v))
            text[n++] = u'+';
        int decimals = conv.precision < 1 ? 6 : std::min(conv.precision, MAX_FRACTION_DIGITS);
        double magnitude = std::fabs(v);
        bool exponent = conv.conversion == u'e' || conv.conversion == u'E';
        if (!std::isfinite(v))
            n += WriteNonFinite(text + n, v);
        else if (exponent)
            n += WriteExponent(text + n, magnitude, decimals);
        else
            n += WriteTruncatedFixed(text + n, magnitude, decimals, true);
        bool upper = conv.conversion == u'E';
        Pad(sink, conv, n, [&] { sink.Put(text, n, upper); });
    }

    static void String(Sink& sink, const FieldSpec&, const wchar* s, bool upper)
    {
        while (*s) sink.Put(upper ? UpperAscii(*s++) : *s++);
    }

    static void Char(Sink& sink, const FieldSpec&, wchar c) { sink.Put(c); }
};

// The C library's layout rules.
struct CLibraryConvention {
    // "%ld", "%hd" and "%ls" are common in C-style callers; every integer of the system
    // is 32-bit and every string is wchar, so these modifiers change nothing.
    static constexpr bool LENGTH_MODIFIERS = true;

    template <class Body>
    static void Pad(Sink& sink, const FieldSpec& conv, int64_t length, Body writeBody)
    {
        int64_t pad = PadCount(conv, length);
        if (!conv.minus) sink.Repeat(u' ', pad);
        writeBody();
        if (conv.minus) sink.Repeat(u' ', pad);
    }

    static void Integer(Sink& sink, const FieldSpec& conv, const IntegerField& field)
    {
        wchar digits[INTEGER_BUFFER];
        // Precision 0 with the value 0 writes no digits at all.
        int n = (conv.precision == 0 && field.magnitude == 0)
                    ? 0
                    : WriteDigits(digits, field.magnitude, field.base, field.upper);
        int64_t precisionZeros = conv.precision > n ? conv.precision - n : 0;

        char prefix[3] = {};
        int prefixLength = 0;
        if (field.negative)
            prefix[prefixLength++] = '-';
        else if (field.isSigned && conv.plus)
            prefix[prefixLength++] = '+';
        else if (field.isSigned && conv.space)
            prefix[prefixLength++] = ' ';
        if (conv.alternate && field.base == 8 && precisionZeros == 0 &&
            (n == 0 || digits[0] != u'0')) {
            precisionZeros = 1;  // "#o" guarantees a leading zero
        } else if (conv.alternate && field.base == 16 && field.magnitude != 0) {
            prefix[prefixLength++] = '0';
            prefix[prefixLength++] = field.upper ? 'X' : 'x';
        }

        int64_t length = prefixLength + precisionZeros + n;
        // "0" pads between the prefix and the digits, unless the field is left-justified
        // or a precision fixes the digit count.
        if (conv.zero && !conv.minus && conv.precision < 0) {
            precisionZeros += PadCount(conv, length);
            length = prefixLength + precisionZeros + n;
        }
        Pad(sink, conv, length, [&] {
            sink.PutAscii(prefix, prefixLength);
            sink.Repeat(u'0', precisionZeros);
            sink.Put(digits, n);
        });
    }

    static void Pointer(Sink& sink, const FieldSpec& conv, uintptr_t v)
    {
        wchar digits[INTEGER_BUFFER];
        int n = WriteDigits(digits, v, 16, true);
        int64_t zeros = n < MIN_POINTER_DIGITS ? MIN_POINTER_DIGITS - n : 0;
        Pad(sink, conv, zeros + n, [&] {
            sink.Repeat(u'0', zeros);
            sink.Put(digits, n);
        });
    }

    // Floats go through the C library itself so rounding, "%g" and "%e" match it exactly;
    // the narrow result is widened unit by unit.
    static void Float(Sink& sink, const FieldSpec& conv, double v)
    {
        char format[32];
        int f = 0;
        format[f++] = '%';
        if (conv.minus) format[f++] = '-';
        if (conv.plus) format[f++] = '+';
        if (conv.space) format[f++] = ' ';
        if (conv.zero) format[f++] = '0';
        if (conv.alternate) format[f++] = '#';
        if (conv.width > 0)
            f += std::snprintf(format + f, sizeof(format) - size_t(f), "%d", conv.width);
        if (conv.precision >= 0)
            f += std::snprintf(format + f, sizeof(format) - size_t(f), ".%d", conv.precision);
        format[f++] = char(conv.conversion);
        format[f] = 0;

        char small[128];
        int n = std::snprintf(small, sizeof(small), format, v);
        if (n < 0) return;
        if (n < int(sizeof(small))) {
            sink.PutAscii(small, n);
            return;
        }
        std::string large(size_t(n) + 1, '\0');
        std::snprintf(large.data(), large.size(), format, v);
        sink.PutAscii(large.data(), n);
    }

    static void String(Sink& sink, const FieldSpec& conv, const wchar* s, bool upper)
    {
        // With a precision the text need not be terminated within that many units.
        int64_t n = 0;
        while ((conv.precision < 0 || n < conv.precision) && s[n]) ++n;
        Pad(sink, conv, n, [&] { sink.Put(s, n, upper); });
    }

    static void Char(Sink& sink, const FieldSpec& conv, wchar c)
    {
        Pad(sink, conv, 1, [&] { sink.Put(c); });
    }
};

// Carries the argument list by reference through the helpers: a va_list parameter may be
// an array type, which cannot be passed on and advanced portably.
struct Arguments {
    va_list list;
};

bool IsDigit(wchar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads decimal digits, saturating at MAX_FIELD.
const wchar* ParseNumber(const wchar* p, int& value)
{
    value = 0;
    for (; IsDigit(*p); ++p) value = std::min(value * 10 + (*p - u'0'), MAX_FIELD);
    return p;
}

// Parses flags, width and precision after the "%"; returns the conversion character's
// position.
template <class Convention>
const wchar* ParseField(const wchar* p, FieldSpec& conv, Arguments& args)
{
    for (;; ++p) {
        if (*p == u'-')
            conv.minus = true;
        else if (*p == u'+')
            conv.plus = true;
        else if (*p == u'0')
            conv.zero = true;
        else if (*p == u'#')
            conv.alternate = true;
        else if (*p == u' ')
            conv.space = true;
        else
            break;
    }
    if (*p == u'*') {
        // A width taken from the arguments; negative means left-justified, as in C.
        int width = va_arg(args.list, int);
        if (width < 0) {
            conv.minus = true;
            width = width == INT32_MIN ? MAX_FIELD : -width;
        }
        conv.width = std::min(width, MAX_FIELD);
        ++p;
    } else {
        p = ParseNumber(p, conv.width);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            int precision = va_arg(args.list, int);
            conv.precision = precision < 0 ? -1 : std::min(precision, MAX_FIELD);
            ++p;
        } else {
            p = ParseNumber(p, conv.precision);
        }
    }
    if constexpr (Convention::LENGTH_MODIFIERS) {
        while (*p == u'l' || *p == u'h' || *p == u'w') ++p;
    }
    return p;
}

IntegerField UnsignedField(uint32_t v, int base, bool upper)
{
    IntegerField field;
    field.magnitude = v;
    field.base = base;
    field.upper = upper;
    return field;
}

// Fetches the argument of one conversion and hands it to the convention. A conversion
// outside the table writes nothing and consumes no argument.
template <class Convention>
void Convert(Sink& sink, const FieldSpec& conv, Arguments& args)
{
    switch (conv.conversion) {
    case u'd':
    case u'D':
    case u'i':
    case u'I': {
        int v = va_arg(args.list, int);
        IntegerField field;
        field.isSigned = true;
        field.negative = v < 0;
        // Through unsigned arithmetic so that the most negative int has a magnitude.
        field.magnitude = v < 0 ? uint64_t(0u - uint32_t(v)) : uint64_t(v);
        Convention::Integer(sink, conv, field);
        break;
    }
    case u'u':
    case u'U':
        Convention::Integer(sink, conv, UnsignedField(va_arg(args.list, uint32_t), 10, false));
        break;
    case u'o':
    case u'O':
        Convention::Integer(sink, conv, UnsignedField(va_arg(args.list, uint32_t), 8, false));
        break;
    case u'b':
    case u'B':
        Convention::Integer(sink, conv, UnsignedField(va_arg(args.list, uint32_t), 2, false));
        break;
    case u'x':
    case u'X':
        Convention::Integer(sink, conv,
                            UnsignedField(va_arg(args.list, uint32_t), 16, conv.conversion == u'X'));
        break;
    case u'p':
    case u'P':
        Convention::Pointer(sink, conv, reinterpret_cast<uintptr_t>(va_arg(args.list, void*)));
        break;
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'e':
    case u'E':
        Convention::Float(sink, conv, va_arg(args.list, double));
        break;
    case u's':
    case u'S': {
        // A null pointer is written as "(null)" by both conversions, never upper-cased.
        const wchar* s = va_arg(args.list, const wchar*);
        Convention::String(sink, conv, s ? s : u"(null)", s && conv.conversion == u'S');
        break;
    }
    case u'c':
    case u'C': {
        wchar c = wchar(va_arg(args.list, int));
        Convention::Char(sink, conv, conv.conversion == u'C' ? UpperAscii(c) : c);
        break;
    }
    case u'n':
    case u'N':
        // Consumed so that the following fields line up; nothing is written anywhere.
        (void)va_arg(args.list, uint32_t);
        break;
    default:
        break;
    }
}

template <class Convention>
void Walk(Sink& sink, const wchar* fmt, Arguments& args)
{
    const wchar* p = fmt;
    while (*p) {
        if (*p != u'%') {
            sink.Put(*p++);
            continue;
        }
        ++p;
        // "%%" is a literal percent sign; without this rule it would be an unknown
        // conversion and vanish.
        if (*p == u'%') {
            sink.Put(*p++);
            continue;
        }
        FieldSpec conv;
        p = ParseField<Convention>(p, conv, args);
        if (!*p) break;  // the format ended inside a field
        conv.conversion = *p++;
        Convert<Convention>(sink, conv, args);
    }
}

}  // namespace

int WriteTruncatedFixed(wchar* out, double magnitude, int decimals, bool stopWhenExact)
{
    double integerPart = std::trunc(magnitude);
    int n = 0;
    if (integerPart < 18446744073709551616.0) {  // 2^64
        n = WriteDigits(out, uint64_t(integerPart), 10, false);
    } else {
        // Beyond 64 bits the C library still prints an integral double exactly, and the
        // text is only digits.
        char digits[MAX_INTEGER_DIGITS + 2];
        int count = std::snprintf(digits, sizeof(digits), "%.0f", integerPart);
        for (int i = 0; i < count; ++i) out[n++] = wchar(digits[i]);
    }
    out[n++] = u'.';
    double fraction = magnitude - integerPart;
    for (int i = 0; i < decimals; ++i) {
        if (stopWhenExact && fraction <= 0) break;
        fraction *= 10;
        int digit = int(fraction);
        out[n++] = wchar(u'0' + digit);
        fraction -= digit;
    }
    if (stopWhenExact) {
        while (out[n - 1] == u'0') --n;
    }
    return n;
}

int64_t FormatText(FormatConvention convention, wchar* out, int64_t capacity,
                   const wchar* fmt, va_list args)
{
    Sink sink(out, capacity);
    if (!fmt) return 0;
    Arguments copy;
    va_copy(copy.list, args);
    if (convention == FormatConvention::System)
        Walk<SystemConvention>(sink, fmt, copy);
    else
        Walk<CLibraryConvention>(sink, fmt, copy);
    va_end(copy.list);
    return sink.Total();
}

}  // namespace tavtext
