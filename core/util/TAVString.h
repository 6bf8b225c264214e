// TAVString: the system's one string value, UTF-16 units with a terminating zero held in
// a growable array. `count` includes the terminator and is 0 for the empty string, which
// normally owns no storage.
#pragma once

#include "TAVArray.h"
#include "TAVExport.h"
#include "TAVTextUtil.h"

class TAVStream;

class TAV_API TAVString : public TAVTArray<wchar> {
public:
    // The zero unit every accessor returns for an empty string, never null.
    static const wchar emptyText[1];

    // Inline members: every module that uses them carries its own copy.
    TAVString() = default;
    TAVString(const wchar* s) { Assign(s, s ? TAVTextUtil::Strlen(s) : 0); }
    TAVString(const TAVString& s) : TAVTArray<wchar>() { Assign(s.c_str(), s.Length()); }
    // n + 1 units: at most n copied from p (stopping at its terminator), terminator forced.
    TAVString(const wchar* p, int n)
    {
        if (n < 0) n = 0;
        SetSize(n + 1);
        int i = 0;
        for (; i < n && p && p[i]; ++i) Data()[i] = p[i];
        for (; i <= n; ++i) Data()[i] = 0;
    }

    // Decimal text left-padded with "0" to `width` (in front of any sign).
    TAVString(unsigned char v, int width);
    TAVString(char v, int width);
    TAVString(unsigned short v, int width);
    TAVString(short v, int width);
    TAVString(int v, int width);
    TAVString(uint32_t v, int width);
    // Six decimals, no rounding; the last two arguments have no effect.
    TAVString(float v, int width, int, bool);
    TAVString(double v, int width, int, bool);

    TAVString& operator=(const wchar* s)
    {
        if (s != Data() || !s) Assign(s, s ? TAVTextUtil::Strlen(s) : 0);
        return *this;
    }
    TAVString& operator=(const TAVString& s)
    {
        if (&s != this) Assign(s.c_str(), s.Length());
        return *this;
    }

    static TAVString* Create();
    static TAVString* Create(const wchar* s);
    static TAVString* Create(const TAVString& s);
    // Frees a string made by Create.
    void Release();

    int Length() const { return count > 0 ? count - 1 : 0; }
    const wchar* c_str() const { return count > 0 ? Data() : emptyText; }
    operator const wchar*() const { return c_str(); }

    TAVString& operator+=(const wchar* s)
    {
        int n = s ? TAVTextUtil::Strlen(s) : 0;
        if (n == 0) return *this;
        if (count > 0) {
            int at = count - 1;
            // The appended text may live inside this string: copy it before growing.
            if (s >= Data() && s < Data() + count) {
                TAVString copy(s);
                return *this += copy.c_str();
            }
            Grow(n);
            TAVMem::Copy(Data() + at, s, (n + 1) * int(sizeof(wchar)));
        } else {
            Grow(n + 1);
            TAVMem::Copy(Data(), s, (n + 1) * int(sizeof(wchar)));
        }
        return *this;
    }
    TAVString& operator+=(const TAVString& s)
    {
        if (&s == this) {
            TAVString copy(s);
            return *this += copy.c_str();
        }
        return *this += s.c_str();
    }
    TAVString operator+(const wchar* s) const
    {
        TAVString r(*this);
        r += s;
        return r;
    }
    TAVString operator+(const TAVString& s) const
    {
        TAVString r(*this);
        r += s;
        return r;
    }

    bool operator==(const wchar* s) const { return TAVTextUtil::Strcmp(c_str(), s ? s : emptyText) == 0; }
    bool operator==(const TAVString& s) const { return TAVTextUtil::Strcmp(c_str(), s.c_str()) == 0; }
    bool operator!=(const wchar* s) const { return !(*this == s); }
    bool operator!=(const TAVString& s) const { return !(*this == s); }

    TAVString Left(int n) const { return Mid(0, n); }
    TAVString Right(int n) const
    {
        int len = Length();
        n = Clamp(n, 0, len);
        return Mid(len - n, n);
    }
    TAVString Mid(int start, int n) const
    {
        int len = Length();
        start = Clamp(start, 0, len);
        n = Clamp(n, 0, len - start);
        if (n == 0) return TAVString();
        return TAVString(c_str() + start, n);
    }
    TAVString Mid(int start) const { return Mid(start, Length()); }

    int Find(const wchar* s) const
    {
        const wchar* hit = TAVTextUtil::Strstr(c_str(), s ? s : emptyText);
        return hit ? int(hit - c_str()) : -1;
    }
    // Last position where s matches, or -1 (also for an empty s).
    int ReverseFind(const wchar* s) const
    {
        int n = s ? TAVTextUtil::Strlen(s) : 0;
        if (n == 0) return -1;
        for (int i = Length() - n; i >= 0; --i) {
            int k = 0;
            while (k < n && c_str()[i + k] == s[k]) ++k;
            if (k == n) return i;
        }
        return -1;
    }
    TAVString Upper() const
    {
        TAVString r(*this);
        for (int i = 0; i < r.Length(); ++i) r.Data()[i] = TAVTextUtil::ToUpper(r.Data()[i]);
        return r;
    }

    // Replaces the content with formatted text (the system's own printf grammar).
    void Format(const wchar* fmt, ...);

    // The first n characters when n is below the length, else empty.
    TAVString LeftPad(int n);
    // The last n characters when n is below the length, else empty.
    TAVString RightPad(int n);
    static TAVString Chr(wchar c);

    // Path functions: "\" and "@" both end a folder (or a package) name.
    TAVString GetFileName();
    TAVString GetFileNameNoExt();
    TAVString GetFilePath();
    TAVString GetFileExt();
    TAVString GetFirstFolder();
    TAVString SubFirstFolder();
    // Joins a relative path ("..\" climbs, "\x" or "c:..." replaces).
    TAVString& operator*=(const wchar* rel);
    // This path expressed relative to the folder `base`.
    TAVString operator/(const TAVString& base);

    // Stream encodings: UTF-16 with length, and 8-bit text with optional length.
    void ToFile(TAVStream* s);
    void FromFile(TAVStream* s);
    void ToAsciiFile(TAVStream* s, int withLength);
    void FromAsciiFile(TAVStream* s);

private:
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // Exact-size assignment: length + 1 units, no storage for "".
    void Assign(const wchar* s, int n)
    {
        if (n <= 0) {
            Clear();
            return;
        }
        if (s >= Data() && s < Data() + count) {  // assigning a part of ourselves
            TAVString copy(s, n);
            *this = copy;
            return;
        }
        SetSize(n + 1);
        TAVMem::Copy(Data(), s, n * int(sizeof(wchar)));
        Data()[n] = 0;
    }
};
