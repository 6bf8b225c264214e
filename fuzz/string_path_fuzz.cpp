// Arbitrary text through the path functions, the path operators and Format. Each input byte
// becomes one unit, so separators ("\", "/", "@", ".", ":") turn up often; a zero byte
// splits the input into a path and a base folder, and the last eight bytes also serve as
// two integers for Format. Besides crashes and sanitizer reports it checks the identities
// the path functions promise and that Format and Snprintf agree on lengths.
#include <cstdint>
#include <cstring>
#include <string>

#include "TAVString.h"

namespace {

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

// A terminated string whose length matches its count and holds no zero before the end.
void CheckWellFormed(const TAVString& s)
{
    Check(s.count == 0 || (s.count <= s.capacity && s.Data()[s.count - 1] == 0));
    Check(TAVTextUtil::Strlen(s.c_str()) == s.Length());
}

void CheckPathParts(TAVString& path)
{
    TAVString name = path.GetFileName();
    TAVString folder = path.GetFilePath();
    TAVString noExt = path.GetFileNameNoExt();
    TAVString ext = path.GetFileExt();
    TAVString first = path.GetFirstFolder();
    TAVString rest = path.SubFirstFolder();
    for (const TAVString* s : {&name, &folder, &noExt, &ext, &first, &rest}) CheckWellFormed(*s);

    Check(folder + name == path);
    Check(noExt.Length() <= name.Length() && name.Left(noExt.Length()) == noExt);
    Check(ext.Length() < path.Length() || path.Length() == 0);
    if (rest != path) Check(first.Length() + 1 + rest.Length() == path.Length());
}

void CheckFormat(const TAVString& text, int a, uint32_t b)
{
    static const wchar* const formats[] = {
        u"%d|%u", u"%05d%-7X", u"%+12d %b", u"%-3i%o", u"%x%08o",
    };
    for (const wchar* fmt : formats) {
        TAVString formatted;
        formatted.Format(fmt, a, b);
        CheckWellFormed(formatted);
        Check(formatted.count == formatted.capacity);
    }
    TAVString withText;
    withText.Format(u"[%s|%S|%5d|%e|%f]", text.c_str(), text.c_str(), a, double(a) / 7.0,
                    double(b) * 1e-3);
    CheckWellFormed(withText);

    // The C layout truncates to the buffer and agrees with a generous buffer on the prefix.
    wchar full[TAVTextUtil::SPRINTF_MAX];
    wchar small[16];
    int fullLength = TAVTextUtil::Sprintf(full, u"%s:%-9d:%#x:%.3s", text.c_str(), a, b,
                                          text.c_str());
    int smallLength = TAVTextUtil::Snprintf(small, int(sizeof(small) / sizeof(wchar)),
                                            u"%s:%-9d:%#x:%.3s", text.c_str(), a, b,
                                            text.c_str());
    Check(fullLength < TAVTextUtil::SPRINTF_MAX && full[fullLength] == 0);
    Check(smallLength == (fullLength < 15 ? fullLength : 15) && small[smallLength] == 0);
    Check(std::memcmp(full, small, size_t(smallLength) * sizeof(wchar)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units(data, data + size);
    size_t split = units.find(u'\0');
    std::u16string first = units.substr(0, split);
    std::u16string second = split == std::u16string::npos ? u"" : units.substr(split + 1);
    second = second.substr(0, second.find(u'\0'));

    TAVString path(first.c_str());
    TAVString base(second.c_str());
    CheckWellFormed(path);
    CheckPathParts(path);
    CheckPathParts(base);

    TAVString relative = path / base;
    CheckWellFormed(relative);
    TAVString joined(path);
    joined *= base.c_str();
    CheckWellFormed(joined);
    TAVString rejoined(base);
    rejoined *= relative.c_str();
    CheckWellFormed(rejoined);

    int a = 0;
    uint32_t b = 0;
    if (size >= 8) {
        std::memcpy(&a, data + size - 8, 4);
        std::memcpy(&b, data + size - 4, 4);
    }
    CheckFormat(path, a, b);
    return 0;
}
