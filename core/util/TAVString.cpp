// TAVString: numeric constructors, heap objects, formatting and substrings by length.
#include "TAVString.h"

#include <cstdarg>
#include <new>

#include "TextFormat.h"

const wchar TAVString::emptyText[1] = {0};

namespace {

// Room for any 32-bit decimal with its sign and terminator.
constexpr int INTEGER_TEXT = 12;
// Room for any double with 6 decimals: sign, integer digits, ".", decimals, terminator.
constexpr int FLOAT_TEXT = 1 + tavtext::MAX_INTEGER_DIGITS + 1 + 6 + 1;

// Sets s to text with "0" units in front until it is at least `width` long. The zeros go
// before any sign ("-5" at width 4 is "00-5"), as the system has always written them.
void AssignZeroPadded(TAVString& s, const wchar* text, int width)
{
    int length = TAVTextUtil::Strlen(text);
    int zeros = width > length ? width - length : 0;
    s.SetSize(zeros + length + 1);
    wchar* out = s.Data();
    for (int i = 0; i < zeros; ++i) out[i] = u'0';
    TAVTextUtil::Strcpy(out + zeros, text);
}

void AssignInt(TAVString& s, int v, int width)
{
    wchar text[INTEGER_TEXT];
    AssignZeroPadded(s, TAVTextUtil::StrFromInt(text, v), width);
}

void AssignFloat(TAVString& s, double v, int width)
{
    wchar text[FLOAT_TEXT];
    AssignZeroPadded(s, TAVTextUtil::StrFromFloat(text, v, 6), width);
}

// Hands from's storage to `to` (whose own storage is freed) and leaves `from` empty.
void TakeStorage(TAVString& to, TAVString& from)
{
    to.Clear();
    to.data = from.data;
    to.count = from.count;
    to.capacity = from.capacity;
    from.data = nullptr;
    from.count = 0;
    from.capacity = 0;
}

}  // namespace

// `char` is signed for the system whatever the host compiler's default, so the value is
// sign-extended explicitly.
TAVString::TAVString(char v, int width)
{
    AssignInt(*this, static_cast<signed char>(v), width);
}

TAVString::TAVString(unsigned char v, int width)
{
    AssignInt(*this, v, width);
}

TAVString::TAVString(short v, int width)
{
    AssignInt(*this, v, width);
}

TAVString::TAVString(unsigned short v, int width)
{
    AssignInt(*this, v, width);
}

TAVString::TAVString(int v, int width)
{
    AssignInt(*this, v, width);
}

TAVString::TAVString(uint32_t v, int width)
{
    wchar text[INTEGER_TEXT];
    AssignZeroPadded(*this, TAVTextUtil::StrFromUInt(text, v), width);
}

TAVString::TAVString(float v, int width, int, bool)
{
    AssignFloat(*this, v, width);
}

TAVString::TAVString(double v, int width, int, bool)
{
    AssignFloat(*this, v, width);
}

// String objects that cross module boundaries live in TAVMem blocks, so whichever module
// releases one frees it through the same heap.
TAVString* TAVString::Create()
{
    void* block = TAVMem::Alloc(int(sizeof(TAVString)));
    return block ? new (block) TAVString() : nullptr;
}

TAVString* TAVString::Create(const wchar* s)
{
    TAVString* string = Create();
    if (string) *string = s;
    return string;
}

TAVString* TAVString::Create(const TAVString& s)
{
    return Create(s.c_str());
}

void TAVString::Release()
{
    this->~TAVString();
    TAVMem::Free(this);
}

void TAVString::Format(const wchar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // Counting pass, then a write into a string of exactly that size. The text is built in
    // a separate string because the arguments (or the format) may point into this one.
    int64_t units = tavtext::FormatText(tavtext::FormatConvention::System, nullptr, 0, fmt, args);
    TAVString result;
    // The array sizes its storage in bytes as an int; longer text cannot be held.
    constexpr int64_t MAX_UNITS = INT32_MAX / int64_t(sizeof(wchar)) - 1;
    if (units > 0 && units <= MAX_UNITS) {
        result.SetSize(int(units) + 1);
        tavtext::FormatText(tavtext::FormatConvention::System, result.Data(), units, fmt, args);
        result.Data()[units] = 0;
    }
    va_end(args);
    TakeStorage(*this, result);
}

TAVString TAVString::LeftPad(int n)
{
    return n < Length() ? Left(n) : TAVString();
}

TAVString TAVString::RightPad(int n)
{
    return n < Length() ? Right(n) : TAVString();
}

TAVString TAVString::Chr(wchar c)
{
    return TAVString(&c, 1);
}
