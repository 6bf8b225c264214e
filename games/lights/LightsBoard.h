// The Lights Out puzzle: a 5 x 5 board of lamps. Flipping a lamp also flips its four
// neighbours; the puzzle is solved when every lamp is dark. Boards are made by flipping
// random lamps of a dark board, so every board has a solution.
#pragma once

#include <array>
#include <cstdint>

namespace lights {

class LightsBoard {
public:
    static constexpr int SIZE = 5;

    // A new puzzle from `seed` (the same seed gives the same board).
    void NewPuzzle(uint32_t seed);
    // Flips the lamp at (x, y) and its neighbours; false (nothing flipped) outside the board.
    bool Flip(int x, int y);
    void MoveCursor(int dx, int dy);

    bool Lit(int x, int y) const { return lamps_[y * SIZE + x]; }
    bool Solved() const;
    int Moves() const { return moves_; }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }

private:
    void Toggle(int x, int y);

    std::array<bool, SIZE * SIZE> lamps_{};
    int moves_ = 0;
    int cursorX_ = SIZE / 2;
    int cursorY_ = SIZE / 2;
};

}  // namespace lights
