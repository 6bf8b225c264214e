#include "TAVTextUtil.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "TextFormat.h"

int TAVTextUtil::Strlen(const wchar* s)
{
    int n = 0;
    while (s[n]) ++n;
    return n;
}

wchar* TAVTextUtil::Strcpy(wchar* d, const wchar* s)
{
    wchar* out = d;
    while ((*out++ = *s++)) {
    }
    return d;
}

wchar* TAVTextUtil::Strcat(wchar* d, const wchar* s)
{
    Strcpy(d + Strlen(d), s);
    return d;
}

wchar* TAVTextUtil::Strncpy(wchar* d, const wchar* s, int n)
{
    int i = 0;
    for (; i < n && s[i]; ++i) d[i] = s[i];
    // Like C strncpy: the rest of the n units are zeroed, and a source of n or more units
    // leaves the destination unterminated.
    for (; i < n; ++i) d[i] = 0;
    return d;
}

wchar* TAVTextUtil::Strstr(const wchar* h, const wchar* n)
{
    if (!*n) return const_cast<wchar*>(h);
    for (; *h; ++h) {
        int k = 0;
        while (n[k] && h[k] == n[k]) ++k;
        if (!n[k]) return const_cast<wchar*>(h);
    }
    return nullptr;
}

wchar* TAVTextUtil::Strchr(const wchar* s, wchar c)
{
    for (;; ++s) {
        if (*s == c) return const_cast<wchar*>(s);
        if (!*s) return nullptr;
    }
}

wchar* TAVTextUtil::Strrchr(const wchar* s, wchar c)
{
    const wchar* last = nullptr;
    for (;; ++s) {
        if (*s == c) last = s;
        if (!*s) return const_cast<wchar*>(last);
    }
}

int TAVTextUtil::Strcmp(const wchar* a, const wchar* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // char16_t is unsigned, so units compare as unsigned 16-bit values.
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int TAVTextUtil::Stricmp(const wchar* a, const wchar* b)
{
    for (;; ++a, ++b) {
        wchar fa = ToLower(*a);
        wchar fb = ToLower(*b);
        // The system's callers expect b - a, the reverse of Strcmp's sign.
        if (fa != fb) return int(fb) - int(fa);
        if (!fa) return 0;
    }
}

wchar TAVTextUtil::ToUpper(wchar c)
{
    return (c >= u'a' && c <= u'z') ? wchar(c - u'a' + u'A') : c;
}

wchar TAVTextUtil::ToLower(wchar c)
{
    return (c >= u'A' && c <= u'Z') ? wchar(c - u'A' + u'a') : c;
}

uint32_t TAVTextUtil::Atou(const wchar* s)
{
    while (*s == u' ') ++s;
    bool negative = false;
    if (*s == u'+' || *s == u'-') negative = *s++ == u'-';
    // Unsigned arithmetic wraps on overflow instead of being undefined; the system does not
    // check for overflow.
    uint32_t v = 0;
    for (; *s >= u'0' && *s <= u'9'; ++s) v = v * 10 + uint32_t(*s - u'0');
    return negative ? 0u - v : v;
}

int TAVTextUtil::Atoi(const wchar* s)
{
    return int(Atou(s));
}

float TAVTextUtil::Atof(const wchar* s)
{
    while (*s == u' ' || (*s >= u'\t' && *s <= u'\r')) ++s;
    // Narrow the part that can belong to a number; anything else ends the parse anyway.
    std::string text;
    for (; *s < 128 && (std::isalnum(int(*s)) || *s == u'+' || *s == u'-' || *s == u'.'); ++s)
        text.push_back(char(*s));
    // Parsed in the "C" locale so that "." is the decimal point whatever the process set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtof_l(text.c_str(), nullptr, cLocale);
}

wchar* TAVTextUtil::StrFromUInt(wchar* buf, uint32_t v)
{
    wchar reversed[10];
    int n = 0;
    do {
        reversed[n++] = wchar(u'0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i) buf[i] = reversed[n - 1 - i];
    buf[n] = 0;
    return buf;
}

wchar* TAVTextUtil::StrFromInt(wchar* buf, int v)
{
    if (v >= 0) return StrFromUInt(buf, uint32_t(v));
    buf[0] = u'-';
    // The magnitude through unsigned arithmetic, so the most negative int works too.
    StrFromUInt(buf + 1, 0u - uint32_t(v));
    return buf;
}

wchar* TAVTextUtil::StrFromFloat(wchar* buf, double v, int decimals)
{
    int n = 0;
    if (!std::isfinite(v)) {
        const char* text = std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
        while (*text) buf[n++] = wchar(*text++);
        buf[n] = 0;
        return buf;
    }
    // The sign is written for every negative value, including those above -1 whose
    // integer part is zero.
    if (v < 0) buf[n++] = u'-';
    n += tavtext::WriteTruncatedFixed(buf + n, std::fabs(v), decimals < 0 ? 0 : decimals, false);
    buf[n] = 0;
    return buf;
}

int TAVTextUtil::Vsnprintf(wchar* buf, int size, const wchar* fmt, va_list args)
{
    if (!buf || size <= 0) return 0;
    int64_t total = tavtext::FormatText(tavtext::FormatConvention::CLibrary, buf, size - 1, fmt,
                                        args);
    int written = total < size - 1 ? int(total) : size - 1;
    buf[written] = 0;
    return written;
}

int TAVTextUtil::Snprintf(wchar* buf, int size, const wchar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int written = Vsnprintf(buf, size, fmt, args);
    va_end(args);
    return written;
}

int TAVTextUtil::Sprintf(wchar* buf, const wchar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int written = Vsnprintf(buf, SPRINTF_MAX, fmt, args);
    va_end(args);
    return written;
}
