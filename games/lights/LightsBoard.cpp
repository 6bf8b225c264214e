#include "LightsBoard.h"

namespace lights {

void LightsBoard::NewPuzzle(uint32_t seed)
{
    lamps_.fill(false);
    moves_ = 0;
    cursorX_ = cursorY_ = SIZE / 2;
    // A small linear congruential sequence: enough to scatter the presses, and the same
    // on every machine.
    uint32_t state = seed ? seed : 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    for (int i = 0; i < 6 || Solved(); ++i) Toggle(int(next() % SIZE), int(next() % SIZE));
}

void LightsBoard::Toggle(int x, int y)
{
    static constexpr int kOffsets[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& o : kOffsets) {
        int nx = x + o[0], ny = y + o[1];
        if (nx >= 0 && nx < SIZE && ny >= 0 && ny < SIZE) lamps_[ny * SIZE + nx] = !lamps_[ny * SIZE + nx];
    }
}

bool LightsBoard::Flip(int x, int y)
{
    if (x < 0 || x >= SIZE || y < 0 || y >= SIZE) return false;
    Toggle(x, y);
    ++moves_;
    cursorX_ = x;
    cursorY_ = y;
    return true;
}

void LightsBoard::MoveCursor(int dx, int dy)
{
    // The cursor wraps around the edges, so every lamp is a few presses away.
    cursorX_ = (cursorX_ + dx + SIZE) % SIZE;
    cursorY_ = (cursorY_ + dy + SIZE) % SIZE;
}

bool LightsBoard::Solved() const
{
    for (bool lit : lamps_)
        if (lit) return false;
    return true;
}

}  // namespace lights
