// The rules of Star Catch, apart from drawing and sound: a ship flies over the field,
// steered by the direction buttons or towards the point the stylus tapped, and collects
// gems for points. Everything advances one step per frame.
#pragma once

#include <array>
#include <optional>

#include "DemoLayout.h"
#include "Random.h"
#include "StarField.h"

namespace starcatch {

enum class Direction { Up, Down, Left, Right };

struct Sparkle {
    TAVPoint centre;
    int framesLeft;  // 0: not shown
};

// What one step did, for the sounds the game plays.
struct StepResult {
    int collected = 0;  // gems collected this step
};

class World {
public:
    explicit World(uint32_t seed);

    // Direction buttons and boost steer while held; any direction cancels a stylus target.
    void SetHeld(Direction d, bool held);
    void SetBoost(bool on) { boost_ = on; }
    void TogglePause() { paused_ = !paused_; }

    // The ship flies towards canvas point (x, y) (its centre stops there, or as close as
    // the field allows). Ignored while paused; returns whether the tap was taken.
    bool Tap(int x, int y);
    // The stylus moved while pressed: the target follows it.
    void Drag(int x, int y);

    // One frame: stars drift, the ship moves, touched gems are collected and respawn.
    StepResult Step();

    TAVPoint Ship() const { return ship_; }
    const std::array<TAVPoint, GEM_COUNT>& Gems() const { return gems_; }
    const std::array<Sparkle, GEM_COUNT>& Sparkles() const { return sparkles_; }
    const std::optional<TAVPoint>& Target() const { return target_; }
    const StarField& Stars() const { return stars_; }
    int Score() const { return score_; }
    bool Paused() const { return paused_; }

private:
    // The centre the ship can reach that is nearest to (x, y).
    static TAVPoint ReachableCentre(int x, int y);
    void MoveShip();
    void CollectGems(StepResult& result);
    TAVPoint RandomGemPlace();

    Random random_;
    StarField stars_;
    TAVPoint ship_ = SHIP_START;
    std::array<TAVPoint, GEM_COUNT> gems_;
    std::array<Sparkle, GEM_COUNT> sparkles_{};
    std::optional<TAVPoint> target_;
    std::array<bool, 4> held_{};
    bool boost_ = false;
    bool paused_ = false;
    int score_ = 0;
};

}  // namespace starcatch
