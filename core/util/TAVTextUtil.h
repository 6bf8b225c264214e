// C-string functions on zero-terminated UTF-16 buffers.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "TAVExport.h"
#include "TAVTypes.h"

class TAV_API TAVTextUtil {
public:
    // Sprintf never writes more than this many units (terminator included); callers that
    // know their buffer size use Snprintf.
    static constexpr int SPRINTF_MAX = 1024;

    static int Strlen(const wchar* s);
    static wchar* Strcpy(wchar* d, const wchar* s);
    static wchar* Strcat(wchar* d, const wchar* s);
    static wchar* Strncpy(wchar* d, const wchar* s, int n);
    static wchar* Strstr(const wchar* h, const wchar* n);
    static wchar* Strchr(const wchar* s, wchar c);
    static wchar* Strrchr(const wchar* s, wchar c);
    static int Strcmp(const wchar* a, const wchar* b);
    // ASCII-folding compare; the sign is that of (b - a) at the first difference.
    static int Stricmp(const wchar* a, const wchar* b);
    static wchar ToUpper(wchar c);
    static wchar ToLower(wchar c);
    static int Atoi(const wchar* s);
    static uint32_t Atou(const wchar* s);
    static float Atof(const wchar* s);
    static wchar* StrFromInt(wchar* buf, int v);
    static wchar* StrFromUInt(wchar* buf, uint32_t v);
    static wchar* StrFromFloat(wchar* buf, double v, int decimals);
    // printf-style formatting with the C library's conventions (right-justified fields,
    // "%s" takes a wchar*), truncated to SPRINTF_MAX units. Returns the units written.
    static int Sprintf(wchar* buf, const wchar* fmt, ...);
    static int Snprintf(wchar* buf, int size, const wchar* fmt, ...);
    static int Vsnprintf(wchar* buf, int size, const wchar* fmt, va_list args);
};
