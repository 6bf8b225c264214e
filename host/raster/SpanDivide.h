// Truncating division by span widths and row counts through a table of reciprocals: the
// fillers divide once per span and value (and once per edge and value), and a hardware
// integer divide costs more than the few pixels of a short span.
//
// For 1 <= n < kReciprocalCount, kReciprocals[n] is 1/n in double precision raised by a
// relative 2^-50. With the three roundings, a * kReciprocals[n] lies above a / n in
// magnitude by a relative amount between 2^-50 - 3 * 2^-53 and 2^-49: an exact quotient q
// comes out a little above q, never below, and a quotient, which is at least 1/n short of
// the next integer when it is not one, stays short of it as long as
// (|a| + n) * 2^-49 < 1. Truncating the product therefore gives a / n truncated toward
// zero exactly for |a| < 2^48.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavraster {

constexpr int kReciprocalCount = 16384 + 1;

// The factor 1 + 2^-50 each reciprocal is raised by.
constexpr double kReciprocalRaise = 1.0 + 1.0 / double(uint64_t(1) << 50);

extern const std::array<double, kReciprocalCount> kReciprocals;

// a / n truncated toward zero, for |a| < 2^48 and n >= 1 (n past the table divides).
inline int64_t DivideBySpan(int64_t a, int64_t n) {
    if (n >= kReciprocalCount) return a / n;
    return int64_t(double(a) * kReciprocals[std::size_t(n)]);
}

} // namespace tavraster
