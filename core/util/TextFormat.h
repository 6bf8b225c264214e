// The printf-style formatting engine behind TAVString::Format and TAVTextUtil::Sprintf.
//
// One walker reads the format grammar ("%" flags width precision conversion) and fetches
// the arguments; a convention decides how each converted field is laid out. Two
// conventions exist because the system uses two:
//  - System: the string class's own rules. A field is padded AFTER its text by default,
//    "-" pads spaces before it and "0" pads zeros before it (in front of any sign);
//    strings and characters are never padded; floats are written by truncation (no
//    rounding) with trailing zeros removed; exponents have three digits.
//  - CLibrary: the C library's rules, for the C-string helpers and debug output. Fields
//    are right-justified, "-" left-justifies, "0" pads after the sign, precision sets the
//    minimum digits of integers, the maximum length of strings and the rounded decimals
//    of floats.
// Both read the same conversion table; "%s" and "%S" always take a const wchar*.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "TAVTypes.h"

namespace tavtext {

enum class FormatConvention { System, CLibrary };

// Formats `fmt` with `args`. When `out` is non-null, writes at most `capacity` units into
// it (no terminator is added). Returns the number of units the whole text needs, which may
// exceed `capacity`; callers run a counting pass with a null `out` to size their buffer.
// `args` is left untouched (the engine works on its own copy), so one va_list can serve
// both passes.
int64_t FormatText(FormatConvention convention, wchar* out, int64_t capacity,
                   const wchar* fmt, va_list args);

// Most units the integer part of a finite double can take (DBL_MAX has 309 digits).
constexpr int MAX_INTEGER_DIGITS = 309;

// Writes a finite, non-negative `magnitude` as its exact integer part, ".", then up to
// `decimals` fraction digits taken by truncation (no rounding). With `stopWhenExact` the
// digits stop once the remaining fraction is zero and trailing zeros are dropped (the "."
// stays); otherwise exactly `decimals` digits are written. `out` needs room for
// MAX_INTEGER_DIGITS + 1 + decimals units; no terminator is written. Returns the units
// written.
int WriteTruncatedFixed(wchar* out, double magnitude, int decimals, bool stopWhenExact);

}  // namespace tavtext
