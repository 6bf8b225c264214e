// The background stars: three layers drifting down the play field at different speeds.
#pragma once

#include <array>
#include <cstdint>

#include "DemoLayout.h"
#include "Random.h"

namespace starcatch {

struct Star {
    int x;
    int y4;     // row in quarter pixels, so slow layers can move less than a pixel a frame
    int layer;  // 0 far (slow, dim) .. 2 near (fast, bright)
};

class StarField {
public:
    static constexpr int LAYERS = 3;

    explicit StarField(Random& random);

    // Moves every star down by its layer's speed; stars leaving the field re-enter at the top.
    void Scroll();

    const std::array<Star, STAR_COUNT>& Stars() const { return stars_; }
    static int Row(const Star& s) { return s.y4 / 4; }

private:
    std::array<Star, STAR_COUNT> stars_;
};

}  // namespace starcatch
