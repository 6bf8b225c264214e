// Reading INI text into a TAVIniFile.
//
// The text is 8-bit and read one byte at a time. A line ends at a newline byte, which
// nothing can escape. Leading blanks are skipped; ";" starts a comment; "\" makes the
// next byte literal. Only printable ASCII is kept unless escaped, so carriage returns
// (CRLF files), tabs inside a line and bytes 0x80..0xFF vanish. An escaped byte is widened
// as a signed char (0xE9 becomes the unit 0xFFE9); the saver writes its low byte back
// escaped, so such bytes survive a load and a save.
#include "IniNameIndex.h"
#include "TAVIniFile.h"
#include "TAVMemFile.h"

namespace {

constexpr unsigned char NEWLINE = 10;

bool IsBlank(wchar c)
{
    return c == u' ' || c == u'\t';
}

bool IsPrintable(unsigned char c)
{
    return c >= 32 && c <= 126;
}

// The text without leading and trailing spaces and tabs.
TAVString TrimBlanks(const TAVString& s)
{
    const wchar* p = s.c_str();
    int first = 0;
    int end = s.Length();
    while (first < end && IsBlank(p[first])) ++first;
    while (end > first && IsBlank(p[end - 1])) --end;
    return s.Mid(first, end - first);
}

// Appends one unit to a line. The line grows by the array's amortised steps, so a long
// line costs linear time.
void AppendUnit(TAVString& s, wchar c)
{
    const wchar unit[2] = {c, 0};
    s += unit;
}

}  // namespace

int TAVIniFile::LoadDataFromStream(TAVStream* s)
{
    if (!s) return -1;
    TAVMemFile* text = TAVMemFile::CreateFile(s, 0);
    if (!text) return -1;

    tavio::IniNameIndex index(keys);
    nameIndex = &index;
    stream = text;
    section = u"";
    int r;
    do {
        r = ReadLine();
        if (r != -1) DealWithLine();
    } while (r == 0);

    // Closing leaves the given stream just after the bytes consumed.
    stream->Close();
    stream = nullptr;
    nameIndex = nullptr;
    line = u"";
    return 0;
}

int TAVIniFile::ReadLine()
{
    if (!stream) return -1;
    line = u"";

    unsigned char c = 0;
    auto next = [&] { return stream->Read(&c, 1, 1) == 1; };

    do {
        if (!next()) return 1;
        if (c == NEWLINE) return 0;
    } while (c == ' ' || c == '\t');

    bool escaped = false;
    bool inComment = false;
    int result = 1;
    do {
        if (c == NEWLINE) {
            result = 0;
            break;
        }
        if (escaped) {
            // A string cannot hold a zero unit in its text, so an escaped zero byte is
            // dropped like an unescaped one.
            if (c != 0) AppendUnit(line, wchar(int16_t(static_cast<signed char>(c))));
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == ';') {
            inComment = true;
        } else if (!inComment && IsPrintable(c)) {
            AppendUnit(line, wchar(c));
        }
    } while (next());

    int end = line.Length();
    while (end > 0 && IsBlank(line.c_str()[end - 1])) --end;
    if (end < line.Length()) line = line.Left(end);
    return result;
}

int TAVIniFile::DealWithLine()
{
    const wchar* text = line.c_str();
    if (text[0] == u'<') {
        int close = line.Find(u">");
        if (close < 0) return -1;
        section = TrimBlanks(line.Mid(1, close - 1));
        return 0;
    }

    // Only the first "=" splits, so values may contain "=" themselves.
    int equals = line.Find(u"=");
    if (equals < 1) return -1;
    TAVString key = TrimBlanks(line.Left(equals));
    TAVString value = TrimBlanks(line.Mid(equals + 1));
    return CreateKey(section + u"\\" + key, value);
}
