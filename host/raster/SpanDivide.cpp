/*
 * Builds kReciprocals at compile time (constinit), so no filler can read it unset: entry n is 1/n
 * times kReciprocalRaise, and entry 0 stays 0.
 */
#include "SpanDivide.h"

namespace tavraster {

namespace {

constexpr std::array<double, kReciprocalCount> Reciprocals() {
    std::array<double, kReciprocalCount> r{};
    for (int n = 1; n < kReciprocalCount; ++n)
        r[std::size_t(n)] = 1.0 / double(n) * kReciprocalRaise;
    return r;
}

} // namespace

constinit const std::array<double, kReciprocalCount> kReciprocals = Reciprocals();

} // namespace tavraster
