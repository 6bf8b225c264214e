/*
 * Scatters the stars at random over the field, spreads them over the layers by index, and scrolls
 * them in quarter pixels, wrapping at the bottom.
 */
#include "StarField.h"

namespace starcatch {

namespace {

constexpr int FIELD_ROWS4 = (FIELD_BOTTOM + 1 - FIELD_TOP) * 4;
// Quarter pixels per frame for each layer.
constexpr int LAYER_SPEED4[StarField::LAYERS] = {1, 2, 4};

}  // namespace

StarField::StarField(Random& random)
{
    for (int i = 0; i < STAR_COUNT; ++i)
        stars_[i] = {random.Below(CANVAS_WIDTH), FIELD_TOP * 4 + random.Below(FIELD_ROWS4), i % LAYERS};
}

void StarField::Scroll()
{
    for (Star& s : stars_) {
        s.y4 += LAYER_SPEED4[s.layer];
        // Subtracting the field height keeps the leftover fraction, so each layer's speed stays
        // even across the wrap.
        if (s.y4 >= FIELD_TOP * 4 + FIELD_ROWS4) s.y4 -= FIELD_ROWS4;
    }
}

}  // namespace starcatch
