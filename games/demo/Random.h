// A small deterministic random sequence (linear congruential), so a game replays the same
// way from the same input: scripted runs give identical frames.
#pragma once

#include <cstdint>

namespace starcatch {

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}

    // A value in [0, n); n must be positive.
    int Below(int n)
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The high bits of the state are the well-mixed ones.
        return int((state_ >> 8) % uint32_t(n));
    }

private:
    uint32_t state_;
};

}  // namespace starcatch
