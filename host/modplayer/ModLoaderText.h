// Names stored in module files: fixed-size 8-bit fields, padded with zeros or spaces.
#pragma once

#include <cstdint>

#include "TAVString.h"

// The field's text up to its first zero byte, trailing spaces dropped; bytes above 127
// are taken as Latin-1.
inline TAVString ModFieldText(const uint8_t* field, int size)
{
    int n = 0;
    while (n < size && field[n]) ++n;
    while (n > 0 && field[n - 1] == ' ') --n;
    wchar text[256];
    if (n > 255) n = 255;
    for (int i = 0; i < n; ++i) text[i] = wchar(field[i]);
    return TAVString(text, n);
}
