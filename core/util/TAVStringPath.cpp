// TAVString's path functions. Device paths use "\" between folders and "@" between a
// package and an entry inside it ('data\pack.pak@img\title.rle').
#include "TAVString.h"

namespace {

// Index of the last unit equal to a or b, or -1.
int LastOf(const TAVString& s, wchar a, wchar b)
{
    for (int i = s.Length() - 1; i >= 0; --i) {
        if (s[i] == a || s[i] == b) return i;
    }
    return -1;
}

int LastOf(const TAVString& s, wchar a)
{
    return LastOf(s, a, a);
}

// Index of the separator that ends the first folder: the first "\", or failing that the
// first "/"; -1 when there is neither.
int FirstFolderEnd(const TAVString& s)
{
    int at = s.Find(u"\\");
    return at >= 0 ? at : s.Find(u"/");
}

bool StartsWith(const TAVString& s, const wchar* prefix)
{
    int n = TAVTextUtil::Strlen(prefix);
    return s.Length() >= n && s.Left(n) == prefix;
}

bool EndsWithBackslash(const TAVString& s)
{
    return s.Length() > 0 && s[s.Length() - 1] == u'\\';
}

// "x:" at the start.
bool HasDrive(const TAVString& s)
{
    return s.Length() >= 2 && s[1] == u':';
}

// The first folder below the drive's root: "c:\games\x" gives "games".
TAVString FolderAfterDrive(const TAVString& s)
{
    TAVString rest = s.Mid(2);
    if (StartsWith(rest, u"\\")) rest = rest.Mid(1);
    return rest.GetFirstFolder();
}

}  // namespace

TAVString TAVString::GetFileName()
{
    int at = LastOf(*this, u'\\', u'@');
    return at < 0 ? *this : Mid(at + 1);
}

TAVString TAVString::GetFileNameNoExt()
{
    TAVString name = GetFileName();
    int dot = LastOf(name, u'.');
    return dot < 0 ? name : name.Left(dot);
}

TAVString TAVString::GetFilePath()
{
    int at = LastOf(*this, u'\\', u'@');
    return at < 0 ? TAVString() : Left(at + 1);
}

// The extension of the whole string: separators are not looked at, so 'a.b\c' gives 'b\c'.
TAVString TAVString::GetFileExt()
{
    int dot = LastOf(*this, u'.');
    return dot < 0 ? TAVString() : Mid(dot + 1);
}

TAVString TAVString::GetFirstFolder()
{
    int at = FirstFolderEnd(*this);
    return at < 0 ? TAVString() : Left(at);
}

TAVString TAVString::SubFirstFolder()
{
    int at = FirstFolderEnd(*this);
    return at < 0 ? *this : Mid(at + 1);
}

TAVString& TAVString::operator*=(const wchar* relative)
{
    TAVString rel(relative);
    TAVString base = EndsWithBackslash(*this) ? Left(Length() - 1) : *this;
    if (StartsWith(rel, u"..\\")) {
        // Each "..\" climbs one folder; climbing past the first folder leaves what
        // remains of the relative path on its own.
        while (StartsWith(rel, u"..\\")) {
            rel = rel.Mid(3);
            int cut = LastOf(base, u'\\');
            if (cut < 0) {
                *this = rel;
                return *this;
            }
            base = base.Left(cut);
        }
    } else if (StartsWith(rel, u"\\") || HasDrive(rel)) {
        // An absolute path replaces the base.
        *this = rel;
        return *this;
    }
    if (base.Length() > 0) base += u"\\";
    base += rel;
    *this = base;
    return *this;
}

TAVString TAVString::operator/(const TAVString& folder)
{
    TAVString p(*this);
    TAVString b(folder);
    if (p.Length() == 0 || b.Length() == 0) return p;
    // The base names a folder. A one-unit base is either the root "\" or a one-letter
    // folder name, which needs its separator like any other.
    if (!EndsWithBackslash(b)) b += u"\\";

    if (HasDrive(p) && HasDrive(b) && p[0] != b[0]) return p;
    // A rooted path without a drive is taken to be on the drive of the other path.
    if (HasDrive(b) && !HasDrive(p) && StartsWith(p, u"\\"))
        p = b.Left(2) + p;
    else if (HasDrive(p) && !HasDrive(b) && StartsWith(b, u"\\"))
        b = p.Left(2) + b;

    bool pRooted = StartsWith(p, u"\\");
    bool bRooted = StartsWith(b, u"\\");
    if (pRooted != bRooted) return p;
    if (pRooted) {
        p = p.Mid(1);
        b = b.Mid(1);
    }
    // Different top folders on one drive: the path stays absolute.
    if (HasDrive(p) && HasDrive(b) && FolderAfterDrive(p) != FolderAfterDrive(b)) return p;

    for (;;) {
        TAVString first = b.GetFirstFolder();
        if (first.Length() == 0 || first != p.GetFirstFolder()) break;
        b = b.SubFirstFolder();
        p = p.SubFirstFolder();
    }

    TAVString result;
    for (;;) {
        int end = FirstFolderEnd(b);
        if (end < 0) break;
        // Empty names between doubled separators are not folders to climb out of.
        if (end > 0) result += u"..\\";
        b = b.Mid(end + 1);
    }
    result += p;
    return result;
}
