// Basic types shared by the engine, the host and application modules.
//
// The system's text is UTF-16 and its integers are 32-bit on every platform, so the
// Windows-style names are fixed-width here: `unsigned long` and `DWORD` of the original
// interfaces are uint32_t, never the 64-bit Linux `unsigned long`.
#pragma once

#include <cstdint>

typedef char16_t wchar;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
