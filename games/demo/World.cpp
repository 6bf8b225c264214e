/*
 * Keeps the game state and advances it in Step. Stars scroll, then the ship moves towards a stylus
 * target or along the held directions, and every gem it overlaps adds points, starts a sparkle in
 * the gem's slot and moves to a new random place. The star field and gem placement draw from one
 * random sequence, so the order of these calls fixes the game.
 */
#include "World.h"

#include <algorithm>

namespace starcatch {

namespace {

constexpr int SHIP_MIN_X = 0;
constexpr int SHIP_MAX_X = CANVAS_WIDTH - SHIP_SIZE;
constexpr int SHIP_MIN_Y = FIELD_TOP;
// The largest top-left row that keeps the whole ship inside the field, whose bottom row is
// inclusive.
constexpr int SHIP_MAX_Y = FIELD_BOTTOM + 1 - SHIP_SIZE;

bool Overlap(TAVPoint a, int aSize, TAVPoint b, int bSize)
{
    // The boxes are half-open, so two boxes that only touch at an edge do not overlap.
    return a.x < b.x + bSize && b.x < a.x + aSize && a.y < b.y + bSize && b.y < a.y + aSize;
}

}  // namespace

// random_ is declared before stars_, so it is seeded before the star field draws from it.
World::World(uint32_t seed) : random_(seed), stars_(random_)
{
    std::copy(std::begin(GEM_START), std::end(GEM_START), gems_.begin());
}

void World::SetHeld(Direction d, bool held)
{
    held_[int(d)] = held;
    // Pressing any direction drops the stylus target; releasing one leaves it alone.
    if (held) target_.reset();
}

TAVPoint World::ReachableCentre(int x, int y)
{
    constexpr int half = SHIP_SIZE / 2;
    return {std::clamp(x, SHIP_MIN_X + half, SHIP_MAX_X + half),
            std::clamp(y, SHIP_MIN_Y + half, SHIP_MAX_Y + half)};
}

bool World::Tap(int x, int y)
{
    if (paused_) return false;
    target_ = ReachableCentre(x, y);
    return true;
}

void World::Drag(int x, int y)
{
    if (!paused_ && target_) target_ = ReachableCentre(x, y);
}

StepResult World::Step()
{
    StepResult result;
    // A paused step scrolls nothing and reports no gems.
    if (paused_) return result;
    stars_.Scroll();
    MoveShip();
    CollectGems(result);
    for (Sparkle& s : sparkles_)
        if (s.framesLeft > 0) --s.framesLeft;
    return result;
}

void World::MoveShip()
{
    const int speed = boost_ ? SHIP_BOOST_SPEED : SHIP_SPEED;
    int dx = 0, dy = 0;
    if (target_) {
        constexpr int half = SHIP_SIZE / 2;
        // Each axis is clamped on its own, so the ship closes the last gap exactly: 10 pixels away
        // at speed 3 gives a move of 3, and 2 pixels away gives 2.
        dx = std::clamp(target_->x - (ship_.x + half), -speed, speed);
        dy = std::clamp(target_->y - (ship_.y + half), -speed, speed);
    } else {
        // The bools subtract to -1, 0 or 1, so opposite directions held together cancel out.
        dx = (held_[int(Direction::Right)] - held_[int(Direction::Left)]) * speed;
        dy = (held_[int(Direction::Down)] - held_[int(Direction::Up)]) * speed;
    }
    ship_.x = std::clamp(ship_.x + dx, SHIP_MIN_X, SHIP_MAX_X);
    ship_.y = std::clamp(ship_.y + dy, SHIP_MIN_Y, SHIP_MAX_Y);
    // Targets come from ReachableCentre, so the centre can land exactly on one, and the target is
    // then dropped.
    if (target_ && ship_.x + SHIP_SIZE / 2 == target_->x && ship_.y + SHIP_SIZE / 2 == target_->y)
        target_.reset();
}

void World::CollectGems(StepResult& result)
{
    for (int i = 0; i < GEM_COUNT; ++i) {
        if (!Overlap(ship_, SHIP_SIZE, gems_[i], GEM_SIZE)) continue;
        score_ += GEM_POINTS;
        ++result.collected;
        // A gem's sparkle uses the gem's own slot and is centred on where the gem was.
        sparkles_[i] = {{gems_[i].x + GEM_SIZE / 2, gems_[i].y + GEM_SIZE / 2}, SPARK_FRAMES};
        gems_[i] = RandomGemPlace();
    }
}

TAVPoint World::RandomGemPlace()
{
    // A place clear of the ship and a margin around it, so a gem is not collected the
    // moment it appears. The field is so much larger than the ship that a few tries find
    // one; should they all miss, the gem is simply collected again.
    TAVPoint p{};
    for (int tries = 0; tries < 16; ++tries) {
        p = {random_.Below(CANVAS_WIDTH - GEM_SIZE + 1),
             FIELD_TOP + random_.Below(FIELD_BOTTOM + 1 - FIELD_TOP - GEM_SIZE + 1)};
        if (!Overlap(p, GEM_SIZE, {ship_.x - 8, ship_.y - 8}, SHIP_SIZE + 16)) break;
    }
    return p;
}

}  // namespace starcatch
