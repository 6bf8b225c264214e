#include "SpanDivide.h"

namespace tavraster {

namespace {

constexpr std::array<double, kReciprocalCount> Reciprocals() {
    std::array<double, kReciprocalCount> r{};
    constexpr double raise = 1.0 + 1.0 / double(uint64_t(1) << 50);
    for (int n = 1; n < kReciprocalCount; ++n)
        r[std::size_t(n)] = 1.0 / double(n) * raise;
    return r;
}

} // namespace

constinit const std::array<double, kReciprocalCount> kReciprocals = Reciprocals();

} // namespace tavraster
